/*
 * Makes a tree widget work as a flat list with columns, addressed by row position. A caller's
 * value, a state image and sort keys travel with each row in its item's data roles, while column
 * alignments sit in a vector that must stay in step with the column count. Columns belong before
 * rows, because a new row is filled only for the columns that exist then. Sorting can move rows,
 * so a position is good only until the order changes; the caller's value finds the row again. In
 * full-row mode the rows are painted here instead of by Qt.
 */
#include "app/widgets/cmylistctrl.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The caller's value and the state image are kept on column 0 only; a sort key is kept for each
// column.
constexpr int DataRole = Qt::UserRole;
constexpr int StateImageRole = Qt::UserRole + 1;
constexpr int SortKeyRole = Qt::UserRole + 2;
constexpr int ImageSize = 16;
constexpr int FirstColumnInset = 2;
constexpr int ColumnInset = 6;

// Sorts by the cells' keys where both have one, otherwise by text as the user reads it.
class ListRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Keys let numbers sort by value: as texts "10" comes before "9", with the keys 10 and 9 it
    // comes after. A column should have keys in all its rows or in none, as a pair with one key
    // missing is compared by text and the order may become inconsistent.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, SortKeyRole);
        const QVariant theirs = other.data(column, SortKeyRole);
        if (mine.isValid() && theirs.isValid())
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        return QString::localeAwareCompare(text(column), other.text(column)) < 0;
    }
};

} // namespace

CMyListCtrl::CMyListCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(ImageSize, ImageSize));
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Also fires when the selection becomes empty, and then reports -1.
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            [this] { Q_EMIT selectedRowChanged(selectedRow()); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { Q_EMIT rowActivated(indexOfTopLevelItem(item)); });
}

// Appends the column at the right and returns its index. Rows already present get the alignment
// too, since makeItem sets it only when a row is made.
int CMyListCtrl::insertColumn(const QString &heading, Qt::Alignment alignment, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    m_alignments.push_back(alignment);
    QTreeWidgetItem *head = headerItem();
    head->setText(column, heading);
    head->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // A negative width means fit the heading: its text plus 2 * 6 + 4 = 16 pixels, so a 50-pixel
    // heading gives 66.
    if (width < 0)
        width = header()->fontMetrics().horizontalAdvance(heading) + 2 * ColumnInset + 4;
    header()->resizeSection(column, width);
    for (int position = 0; position < rowCount(); ++position)
        row(position)->setTextAlignment(column, alignment | Qt::AlignVCenter);
    return column;
}

Qt::Alignment CMyListCtrl::columnAlignment(int column) const
{
    if (column < 0 || column >= int(m_alignments.size()))
        return Qt::AlignLeft;
    return m_alignments[column];
}

QTreeWidgetItem *CMyListCtrl::makeItem(const QStringList &texts, const QVariant &data,
                                       const QIcon &icon)
{
    // The item belongs to no tree yet; insertRow hands it over once its texts and data are set.
    // The flags leave out editing, dragging and checking.
    auto *item = new ListRow;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    for (int column = 0; column < columnCount(); ++column) {
        // A short list of texts leaves the remaining cells blank; texts beyond the last column are
        // ignored.
        item->setText(column, column < texts.size() ? texts[column] : QString());
        item->setTextAlignment(column, columnAlignment(column) | Qt::AlignVCenter);
    }
    item->setData(0, DataRole, data);
    if (!icon.isNull())
        item->setIcon(0, icon);
    return item;
}

int CMyListCtrl::addRow(const QStringList &texts, const QVariant &data, const QIcon &icon)
{
    return insertRow(rowCount(), texts, data, icon);
}

int CMyListCtrl::insertRow(int position, const QStringList &texts, const QVariant &data,
                           const QIcon &icon)
{
    // A position outside the list appends: 9 in a list of 3 rows becomes 3. Callers should use the
    // returned position, not the one they asked for.
    if (position < 0 || position > rowCount())
        position = rowCount();
    QTreeWidgetItem *item = makeItem(texts, data, icon);
    insertTopLevelItem(position, item);
    // A sorted list keeps its order as rows arrive.
    return indexOfTopLevelItem(item);
}

void CMyListCtrl::removeRow(int position)
{
    // Taking the item out passes its ownership to this code. A position without a row gives null,
    // and deleting null does nothing.
    delete takeTopLevelItem(position);
}

void CMyListCtrl::clearRows()
{
    clear();
}

void CMyListCtrl::clearColumns()
{
    clear();
    setColumnCount(0);
    // Must go together with the columns: insertColumn appends to this vector, so leftovers would
    // give new columns the old alignments.
    m_alignments.clear();
}

QString CMyListCtrl::text(int position, int column) const
{
    const QTreeWidgetItem *item = row(position);
    return item ? item->text(column) : QString();
}

void CMyListCtrl::setText(int position, int column, const QString &text)
{
    if (QTreeWidgetItem *item = row(position))
        item->setText(column, text);
}

QVariant CMyListCtrl::rowData(int position) const
{
    const QTreeWidgetItem *item = row(position);
    return item ? item->data(0, DataRole) : QVariant();
}

void CMyListCtrl::setRowData(int position, const QVariant &data)
{
    if (QTreeWidgetItem *item = row(position))
        item->setData(0, DataRole, data);
}

void CMyListCtrl::setRowIcon(int position, const QIcon &icon)
{
    if (QTreeWidgetItem *item = row(position))
        item->setIcon(0, icon);
}

void CMyListCtrl::setRowStateImage(int position, const QIcon &image)
{
    if (QTreeWidgetItem *item = row(position))
        item->setData(0, StateImageRole, image);
}

void CMyListCtrl::setSortKey(int position, int column, const QVariant &key)
{
    if (QTreeWidgetItem *item = row(position))
        item->setData(column, SortKeyRole, key);
}

// Searches from the top and returns the first match, so when several rows carry equal data the
// later ones are not found; -1 means none.
int CMyListCtrl::findRow(const QVariant &data) const
{
    for (int position = 0; position < rowCount(); ++position) {
        if (rowData(position) == data)
            return position;
    }
    return -1;
}

int CMyListCtrl::selectedRow() const
{
    // With several rows selected the current one wins: rows 1 and 4 selected with 4 current gives
    // 4. If the current row is not itself selected, the topmost selected row is returned, or -1
    // without any.
    QTreeWidgetItem *current = currentItem();
    if (current && current->isSelected())
        return indexOfTopLevelItem(current);
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

QList<int> CMyListCtrl::selectedRows() const
{
    QList<int> rows;
    const QList<QTreeWidgetItem *> items = selectedItems();
    for (QTreeWidgetItem *item : items)
        rows << indexOfTopLevelItem(item);
    // selectedItems() promises no list order. With ascending positions, a caller that removes rows
    // can go from the back without shifting those still to come.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CMyListCtrl::setSelectedRow(int position)
{
    QTreeWidgetItem *item = row(position);
    // A position for which there is no item clears the selection instead of leaving the old one.
    if (!item) {
        clearSelection();
        return;
    }
    // The flags are spelled out so that in multi-selection mode, too, this row replaces whatever
    // was selected.
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item);
}

void CMyListCtrl::setMultiSelection(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

void CMyListCtrl::setSortable(bool on)
{
    setSortingEnabled(on);
}

void CMyListCtrl::sortRows(int column, Qt::SortOrder order)
{
    sortItems(column, order);
}

void CMyListCtrl::setFullRowSelect(bool on)
{
    m_fullRow = on;
    // drawRow reads the flag, so visible rows change only when they are painted again.
    viewport()->update();
}

void CMyListCtrl::setShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

// Paints background, images, texts and focus frame itself in full-row mode. Otherwise Qt draws the
// row, and state images do not appear, because their role is known only here.
void CMyListCtrl::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    if (!m_fullRow) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    const QTreeWidgetItem *item = itemFromIndex(index);
    if (!item)
        return;
    // Without the focus a selected row looks like any other unless m_showSelectionAlways is set.
    // The selection itself is not changed.
    const bool highlighted = item->isSelected() && (hasFocus() || m_showSelectionAlways);
    // Uses the active colours even without the focus, so a selection that stays visible keeps its
    // full highlight.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor back = palette().color(group, highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor fore =
        palette().color(group, highlighted ? QPalette::HighlightedText : QPalette::Text);

    // The option's rectangle spans the viewport, so the fill reaches past the last column.
    const QRect line(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->save();
    painter->fillRect(line, back);
    painter->setPen(fore);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    // Goes through the columns as they stand on screen and turns each into the logical index under
    // which texts and alignments are stored.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column))
            continue;
        QRect cell(header()->sectionViewportPosition(column), line.top(),
                   header()->sectionSize(column), line.height());
        // Columns scrolled wholly out of view are skipped.
        if (cell.right() < 0 || cell.left() > line.right())
            continue;
        painter->save();
        // Keeps images and text from running into the next column when this one is narrow.
        painter->setClipRect(cell);
        int left = cell.left();
        if (column == 0) {
            // The state image comes first, then the icon. Each one present moves left by 16 + 2 =
            // 18 pixels; a missing one takes no room.
            for (const QIcon &image :
                 {item->data(0, StateImageRole).value<QIcon>(), item->icon(0)}) {
                if (image.isNull())
                    continue;
                const QRect place(left + 1, cell.top() + (cell.height() - ImageSize) / 2, ImageSize,
                                  ImageSize);
                image.paint(painter, place, Qt::AlignCenter,
                            highlighted ? QIcon::Selected : QIcon::Normal);
                left += ImageSize + 2;
            }
        }
        const int inset = column == 0 ? FirstColumnInset : ColumnInset;
        // The + 1 is there because QRect::right() is the last pixel inside. In a first column 100
        // wide at 0 with both images, text starts at 36 + 2 = 38 and has 100 - 2 - 36 - 2 = 60
        // pixels.
        QRect textArea(left + inset, cell.top(), cell.right() + 1 - inset - left - inset,
                       cell.height());
        // Images and insets can use up a narrow column, and then no text is drawn.
        if (textArea.width() > 0) {
            const QString shown =
                metrics.elidedText(item->text(column), Qt::ElideRight, textArea.width());
            const Qt::Alignment horizontal = columnAlignment(column) & Qt::AlignHorizontal_Mask;
            painter->drawText(textArea, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                              shown);
        }
        painter->restore();
    }
    // The frame marks the current row, which need not be a selected one.
    if (hasFocus() && currentIndex().row() == index.row() && !index.parent().isValid()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = line.adjusted(0, 0, -1, -1);
        focus.backgroundColor = back;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

void CMyListCtrl::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // The highlight and the focus frame depend on hasFocus(), so the rows are repainted whenever
    // the focus comes, and likewise below when it goes.
    viewport()->update();
}

void CMyListCtrl::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void CMyListCtrl::keyPressEvent(QKeyEvent *event)
{
    // Enter activates the selected row just as a double click does. The event is accepted and ends
    // here, so it does not travel on to the parent; with no row selected it takes Qt's normal
    // path.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() >= 0) {
        Q_EMIT rowActivated(selectedRow());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
