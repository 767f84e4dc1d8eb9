/*
 * Turns the choices made in a dialog into calls on an import session and redraws the widgets from
 * what the session then reports. The session holds the state (package, path, year, month,
 * matchings), and the lists are copies of it, refilled after a change by recomputing the session
 * first and drawing second. A run goes from choosing a file, through a proposed package and
 * loading, to matching, ignoring or unmatching ledgers, and ends in a series of questions, the
 * last of them asked over a preview when one can be made. Accepting only closes the dialog with
 * that result; the figures are not posted here. Anything that reaches outside the session, such as
 * adding an item or saving matchings, goes through optional hooks.
 */
#include "app/dialogs/cflowmereimporterdlg.h"

#include "import/importpreview.h"
#include "import/importsession.h"
#include "view/monthtexts.h"

#include "app/widgets/cmylistctrl.h"
#include "app/widgets/messages.h"
#include "app/widgets/screenroom.h"
#include "model/months.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace Dialog {

using Ui::FitRoom;
using Ui::Text;

namespace {

// Every column as wide as its widest text, over all rows: a tree view's own sizing looks only at
// the rows in view, so amounts further down the list were cut off.
void SizeColumnsToContents(QTreeWidget *list)
{
    // The cells are measured in the list's own font, so a change of that font needs another call
    // before the widths fit again.
    const QFontMetrics metrics(list->font());
    // Added once to the width of each cell. With a focus frame margin of 2 it is 2 * 2 + 12 = 16,
    // so a text 80 pixels wide with a 16 pixel icon needs 80 + 20 + 16 = 116.
    const int margin =
        2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 12;
    for (int c = 0; c < list->columnCount(); ++c) {
        // Starting from the heading's width keeps a heading readable above short cells, and gives
        // a list without rows usable columns.
        int width = list->header()->sectionSizeHint(c);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = list->topLevelItem(r);
            // A cell without an icon reserves no room for one; otherwise the icon takes its width
            // and a gap of 4 pixels.
            const int icon = item->icon(c).isNull() ? 0 : list->iconSize().width() + 4;
            width = std::max(width, metrics.horizontalAdvance(item->text(c)) + icon + margin);
        }
        list->setColumnWidth(c, width);
    }
}

// Draws a list's content: its columns and rows, or the single "Error" column of a message. The
// columns are made again only when they change (a message comes or goes).
void Fill(CMyListCtrl *list, const Import::ListContent &content)
{
    // The counts are compared first, because the loop below indexes content.columns by the list's
    // own column number and relies on both having the same length. Only headings are compared: a
    // column that changed nothing but its alignment would keep the old one.
    bool sameColumns = list->columnCount() == int(content.columns.size());
    for (int c = 0; sameColumns && c < list->columnCount(); ++c)
        sameColumns = list->headerItem()->text(c) == Text(content.columns[size_t(c)].heading);
    if (!sameColumns) {
        list->clearColumns();
        for (const Import::Column &column : content.columns)
            list->insertColumn(Text(column.heading),
                               column.rightAligned ? Qt::AlignRight : Qt::AlignLeft);
    }
    // The rows are replaced on each call, also when the columns stay, so what is shown cannot mix
    // old and new content.
    list->clearRows();
    for (const Import::Row &row : content.rows) {
        QStringList cells;
        for (const std::u16string &cell : row.cells)
            cells << Text(cell);
        list->addRow(cells, row.id, CFlowmereImporterDlg::image(row.image));
    }
    SizeColumnsToContents(list);
}

// The one selected row of a list that shows rows (not a message), or -1.
int SingleSelection(const CMyListCtrl *list, const Import::ListContent &content)
{
    // A message also occupies a row, and without this test its text could be taken for a ledger or
    // item name. Two or more selected rows give -1 as well, so a caller that gets 0 or more has
    // exactly one row to act on.
    if (content.IsMessage())
        return -1;
    const QList<int> selected = list->selectedRows();
    return selected.size() == 1 ? selected.constFirst() : -1;
}

// Paints the 16 by 16 picture for an image index from the three shapes below. An index without a
// case of its own gets the plain warning triangle rather than an empty picture.
QPixmap Picture(int index)
{
    // A new pixmap has undefined pixels, so it must be filled before painting; transparent lets
    // the row's background show around the shape.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    auto page = [&p](QRectF r) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(QColor(90, 90, 160));
        // Text lines every 3 pixels, kept clear of the lower edge. For a page with top 1.5 and
        // height 13 the bottom is 14.5, so lines fall at 4.5, 7.5 and 10.5, and 13.5 is already
        // out.
        for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 3)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    // The two strokes of the head run back from the tip, against the arrow's direction. From (8,
    // 8) to (15, 8) dir is -1, and they end at (12, 5) and (12, 11). The arrow is meant for
    // horizontal lines: only the x values decide the direction.
    auto arrow = [&p](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(from, to);
        const qreal dir = to.x() > from.x() ? -1 : 1;
        p.drawLine(to, to + QPointF(dir * 3, -3));
        p.drawLine(to, to + QPointF(dir * 3, 3));
    };
    // The stroke of the exclamation mark is placed in proportion to the height, so that one shape
    // serves both sizes used below. In the 8 pixel square at (8, 8) it runs from 10.8 to 13.6.
    auto warning = [&p](QRectF r) {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top());
        triangle.lineTo(r.right(), r.bottom());
        triangle.lineTo(r.left(), r.bottom());
        triangle.closeSubpath();
        p.setPen(QColor(120, 90, 0));
        p.setBrush(QColor(250, 200, 0));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.35),
                   QPointF(r.center().x(), r.bottom() - r.height() * 0.3));
    };
    // Shapes painted later cover earlier ones, so the page comes before the warning or line that
    // overlaps it.
    switch (index) {
    case Import::kImageError:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
        break;
    case Import::kImageMatchedLedger:
        page(QRectF(0.5, 1.5, 8, 13));
        arrow(QPointF(8, 8), QPointF(15, 8));
        break;
    case Import::kImageItem:
        page(QRectF(7.5, 1.5, 8, 13));
        arrow(QPointF(0, 8), QPointF(7, 8));
        break;
    case Import::kImageMatching:
        page(QRectF(0.5, 1.5, 6, 13));
        page(QRectF(9.5, 1.5, 6, 13));
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(QPointF(6, 8), QPointF(10, 8));
        break;
    case Import::kImageUnmatchedLedger:
        page(QRectF(0.5, 0.5, 11, 14));
        warning(QRectF(8, 8, 8, 8));
        break;
    case Import::kImagePlain:
        page(QRectF(2.5, 0.5, 11, 14));
        break;
    default:
        warning(QRectF(1, 1, 14, 14));
        break;
    }
    return pixmap;
}

// The file dialog starts with the first filter of the list, so the order within each string
// decides which files are visible at first. Each list ends with all files, which keeps a report
// with an unusual extension within reach.
const char *Filters(FlowmereImportLib::ImportFormat format)
{
    using F = FlowmereImportLib::ImportFormat;
    switch (format) {
    case F::BankLink:
    case F::ReckonOnlineCashbook:
        return QT_TRANSLATE_NOOP(
            "CFlowmereImporterDlg",
            "Comma Separated Files (*.csv);;Text Files (*.txt);;All Files (*.*)");
    case F::Xero:
        return QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "XML Files (*.xml);;All Files (*.*)");
    case F::XeroExcel:
    case F::Spreadsheet:
        return QT_TRANSLATE_NOOP("CFlowmereImporterDlg",
                                 "Excel Workbooks (*.xlsx);;All Files (*.*)");
    case F::QuickBooksOnline:
        return QT_TRANSLATE_NOOP(
            "CFlowmereImporterDlg",
            "Comma Separated Files (*.csv);;Excel Workbooks (*.xlsx);;All Files (*.*)");
    case F::MYOBAccountantsOffice:
        return QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "Text Files (*.rtf);;All Files (*.*)");
    default:
        return QT_TRANSLATE_NOOP(
            "CFlowmereImporterDlg",
            "Text Files (*.txt);;Comma Separated Files (*.csv);;All Files (*.*)");
    }
}

// The button is made without a parent; the layout it is added to gives it one, and with that an
// owner.
QPushButton *Button(const char *text, const char *name)
{
    auto *button = new QPushButton(QCoreApplication::translate("CFlowmereImporterDlg", text));
    button->setObjectName(QString::fromUtf8(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the path
    // field would then press one of them.
    button->setAutoDefault(false);
    return button;
}

// Made without a parent, like the buttons. The icon size equals the size Picture paints at, so the
// pictures are not scaled.
CMyListCtrl *List(const char *name)
{
    auto *list = new CMyListCtrl;
    list->setObjectName(QString::fromUtf8(name));
    list->setIconSize(QSize(16, 16));
    return list;
}

} // namespace

// Each call paints a new picture; nothing is cached, so Fill paints one for every row it adds.
QIcon CFlowmereImporterDlg::image(int index)
{
    return QIcon(Picture(index));
}

// The session is moved to the heap and m_session refers to it there, so m_sessionPtr has to be
// initialised before m_session and must not be reset or replaced while the dialog lives. The body
// builds the widgets, fills them from the session and only then connects their change signals.
CFlowmereImporterDlg::CFlowmereImporterDlg(Import::ImportSession session, Hooks hooks,
                                           QWidget *parent)
    : QDialog(parent)
    , m_sessionPtr(std::make_unique<Import::ImportSession>(std::move(session)))
    , m_session(*m_sessionPtr)
    , m_hooks(std::move(hooks))
{
    setWindowTitle(tr("Flowmere Importer"));
    setWindowIcon(image(Import::kImageMatching));
    setSizeGripEnabled(true);
    buildLayout();
    // No larger than a small or magnified screen; the lists give up their height first.
    const QSize room = FitRoom(*this);
    // boundedTo takes the smaller value for width and height separately. With room for 800 by 480,
    // the minimum becomes 575 by 480 and the starting size 760 by 480.
    setMinimumSize(QSize(575, 510).boundedTo(room));
    resize(QSize(760, 640).boundedTo(room));

    // The position in the list is the entry number that SelectFormat, SelectedFormat and
    // DetectEntries use, so the list must not be sorted or given extra lines.
    for (int entry = 0; entry < int(Import::ImportSession::FormatEntries().size()); ++entry)
        m_package->addItem(Text(Import::ImportSession::FormatText(entry)));
    // -1 leaves the list without a choice, the widget's form of the session's empty optional.
    m_package->setCurrentIndex(m_session.SelectedFormat().value_or(-1));
    m_path->setText(Text(m_session.Path()));
    for (const std::u16string &year : m_session.YearTexts())
        m_year->addItem(Text(year));
    m_year->setCurrentIndex(m_session.SelectedYear());
    fillMonths();
    syncTaxButtons();

    // Connected after the lists have been filled, so that setting their first values neither
    // writes back to the session nor calls the yearChosen hook.
    connect(m_package, &QComboBox::currentIndexChanged, this,
            [this](int entry) { formatChosen(entry); });
    // Switching between the two radio buttons emits toggled from both. Only the one that goes on
    // sets the choice; the one that goes off is ignored.
    connect(m_inclusive, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session.SetTaxChoice(Import::TaxChoice::Inclusive);
    });
    connect(m_exclusive, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session.SetTaxChoice(Import::TaxChoice::Exclusive);
    });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this](int year) { yearChosen(year); });
    // Only a change by the user, or one made outside fillMonths, arrives here, because fillMonths
    // blocks the list's signals while it refills it.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int position) {
        m_session.SelectMonth(position >= 0 ? std::optional<int>(position) : std::nullopt);
    });
    connect(m_showAll, &QCheckBox::toggled, this, [this](bool on) {
        m_session.SetShowAll(on);
        refreshAll();
    });
    connect(m_hideZeros, &QCheckBox::toggled, this, [this](bool on) {
        m_session.SetHideZeros(on);
        refreshAll();
    });
    for (CMyListCtrl *list : {m_ledgers, m_items, m_matchings})
        connect(list, &CMyListCtrl::selectedRowChanged, this, [this] { updateButtons(); });
    // While the list shows a message its heading belongs to the message, and the column number
    // would mean nothing to the session. Otherwise the session does the sorting and the list is
    // redrawn in its order.
    connect(m_matchings->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_session.MatchingList().IsMessage())
            return;
        m_session.SortMatchingsBy(column);
        refreshAll();
    });

    // The button states below must come after this call, because updateButtons at its end sets all
    // of them except Import.
    refreshAll();
    m_ignore->setEnabled(false);
    m_match->setEnabled(false);
    m_unmatch->setEnabled(false);
    m_save->setEnabled(false);
    // refreshAll leaves the Import button alone; it is set here and in load only.
    m_import->setEnabled(m_session.CanImport());
}

// Defined here, where ImportSession is a complete type, which the unique_ptr needs in order to
// delete it.
CFlowmereImporterDlg::~CFlowmereImporterDlg() = default;

// Creates the widgets and connects the buttons. It must run before the rest of the constructor,
// which fills the lists through the members set here. The session has to exist already, since the
// company name is read from it.
void CFlowmereImporterDlg::buildLayout()
{
    auto *importBox = new QGroupBox(tr("Import"));
    importBox->setObjectName(QStringLiteral("importBox"));
    m_package = new QComboBox;
    m_package->setObjectName(QStringLiteral("package"));
    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("path"));
    QPushButton *selectButton =
        Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Select File"), "selectFile");
    QPushButton *loadButton = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Load"), "load");
    m_inclusive = new QRadioButton(tr("Tax Inclusive"));
    m_inclusive->setObjectName(QStringLiteral("taxInclusive"));
    m_exclusive = new QRadioButton(tr("Tax Exclusive"));
    m_exclusive->setObjectName(QStringLiteral("taxExclusive"));
    // The name is written once and cannot be edited, so no member is kept for this field.
    auto *company = new QLineEdit(Text(m_session.CompanyName()));
    company->setObjectName(QStringLiteral("company"));
    company->setReadOnly(true);
    m_year = new QComboBox;
    m_year->setObjectName(QStringLiteral("year"));
    m_month = new QComboBox;
    m_month->setObjectName(QStringLiteral("month"));

    auto *file = new QGridLayout(importBox);
    file->addWidget(m_package, 0, 0);
    file->addWidget(m_path, 0, 1, 1, 3);
    file->addWidget(selectButton, 0, 4);
    file->addWidget(m_inclusive, 1, 0);
    file->addWidget(m_exclusive, 1, 1);
    file->addWidget(loadButton, 1, 4);
    auto *where = new QHBoxLayout;
    where->addWidget(new QLabel(tr("Company")));
    where->addWidget(company, 2);
    where->addWidget(new QLabel(tr("Year")));
    where->addWidget(m_year, 1);
    where->addWidget(new QLabel(tr("Month")));
    where->addWidget(m_month, 1);
    file->addLayout(where, 2, 0, 1, 5);
    // Stays empty until proposePackage has something to say about a selected file.
    m_detected = new QLabel;
    m_detected->setObjectName(QStringLiteral("detected"));
    m_detected->setWordWrap(true);
    file->addWidget(m_detected, 3, 0, 1, 5);
    file->setColumnStretch(1, 1);
    file->setColumnStretch(2, 1);

    auto *ledgerBox = new QGroupBox(tr("Ledgers"));
    m_ledgers = List("ledgers");
    m_items = List("items");
    m_ignore = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Ignore"), "ignore");
    m_match = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Match"), "match");
    QPushButton *addItemButton =
        Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "Add Item"), "addItem");
    m_showAll = new QCheckBox(tr("&Show All"));
    m_showAll->setObjectName(QStringLiteral("showAll"));
    m_hideZeros = new QCheckBox(tr("&Hide Zeros"));
    m_hideZeros->setObjectName(QStringLiteral("hideZeros"));
    auto *ledgerGrid = new QGridLayout(ledgerBox);
    ledgerGrid->addWidget(m_ledgers, 0, 0, 1, 3);
    ledgerGrid->addWidget(m_items, 0, 3, 1, 2);
    ledgerGrid->addWidget(m_ignore, 1, 0);
    ledgerGrid->addWidget(m_showAll, 1, 1);
    ledgerGrid->addWidget(m_hideZeros, 1, 2);
    ledgerGrid->addWidget(addItemButton, 1, 3);
    ledgerGrid->addWidget(m_match, 1, 4);

    auto *matchingBox = new QGroupBox(tr("Matching"));
    m_matchings = List("matchings");
    m_unmatch = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&UnMatch"), "unmatch");
    auto *matchingLayout = new QVBoxLayout(matchingBox);
    matchingLayout->addWidget(m_matchings);
    auto *unmatchRow = new QHBoxLayout;
    unmatchRow->addStretch();
    unmatchRow->addWidget(m_unmatch);
    matchingLayout->addLayout(unmatchRow);

    m_import = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Import"), "import");
    m_save = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Save Matchings"), "saveMatchings");
    QPushButton *cancel = Button(QT_TRANSLATE_NOOP("CFlowmereImporterDlg", "&Cancel"), "cancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(importBox);
    // The two lists' boxes share the height the window gives them.
    layout->addWidget(ledgerBox, 2);
    layout->addWidget(matchingBox, 1);
    layout->addLayout(buttons);

    connect(selectButton, &QPushButton::clicked, this, [this] { selectFile(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { ignore(); });
    connect(m_match, &QPushButton::clicked, this, [this] { match(); });
    connect(addItemButton, &QPushButton::clicked, this, [this] { addItem(); });
    connect(m_unmatch, &QPushButton::clicked, this, [this] { unmatch(); });
    connect(m_import, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveMatchings(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The tax choice and whether it can be changed are read again after the session has taken the
// format, since they can depend on it. Position -1 clears the format.
void CFlowmereImporterDlg::formatChosen(int entry)
{
    m_session.SelectFormat(entry >= 0 ? std::optional<int>(entry) : std::nullopt);
    syncTaxButtons();
}

void CFlowmereImporterDlg::syncTaxButtons()
{
    // Without the blockers setChecked would emit toggled, and the handlers would write the choice
    // being displayed back to the session.
    const QSignalBlocker blockInclusive(m_inclusive);
    const QSignalBlocker blockExclusive(m_exclusive);
    m_inclusive->setChecked(m_session.GetTaxChoice() == Import::TaxChoice::Inclusive);
    m_exclusive->setChecked(m_session.GetTaxChoice() == Import::TaxChoice::Exclusive);
    m_inclusive->setEnabled(m_session.TaxChoiceEnabled());
    m_exclusive->setEnabled(m_session.TaxChoiceEnabled());
}

void CFlowmereImporterDlg::selectFile()
{
    // Without a chosen package the filters of the generic format are used, so a file can be
    // selected first and the package proposed from it.
    const std::optional<int> entry = m_session.SelectedFormat();
    const FlowmereImportLib::ImportFormat format = entry
        ? Import::ImportSession::FormatEntries()[size_t(*entry)]
        : FlowmereImportLib::ImportFormat::Generic;
    // The text in the path field is where the dialog starts, so selecting again begins at the last
    // file.
    QFileDialog dialog(this, tr("Select Import File"), m_path->text(), tr(Filters(format)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The order matters: proposePackage reads the path from the field and may change the session's
    // format, and load then reads the file with that format.
    m_path->setText(dialog.selectedFiles().constFirst());
    proposePackage();
    load();
}

void CFlowmereImporterDlg::proposePackage()
{
    // A file that cannot be opened leaves the package as it is and only clears the hint; load,
    // which follows, deals with the path itself. The limit is 64 * 1048576 = 67108864 bytes,
    // checked before the content is read into memory.
    QFile file(m_path->text());
    // Reports are small; a file too large to be one is left to the chosen package to refuse.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (64 << 20)) {
        m_detected->clear();
        return;
    }
    const QByteArray bytes = file.readAll();
    // The string_view does not own the data, so bytes has to stay alive and unchanged during the
    // call.
    const std::vector<int> entries = Import::ImportSession::DetectEntries(
        std::string_view(bytes.constData(), size_t(bytes.size())));
    QStringList names;
    for (int entry : entries)
        names << Text(Import::ImportSession::FormatText(entry));
    // Read before the list is changed below: setCurrentIndex runs formatChosen, after which the
    // session would report the proposed package instead of the user's.
    const std::optional<int> chosen = m_session.SelectedFormat();
    // A chosen package that can read the file is kept, even when it is not the first one detected.
    // With entries 2 and 5, a choice of 5 stays, while a choice of 1, or none, is replaced by 2.
    const bool chosenReads =
        chosen && std::find(entries.begin(), entries.end(), *chosen) != entries.end();
    if (!entries.empty() && !chosenReads)
        m_package->setCurrentIndex(entries.front()); // a proposal: the list can be changed again
    // Several candidates are listed even if the user's choice is among them, because another might
    // fit better. A single candidate is mentioned only when it replaced the choice; if it was
    // chosen already, or nothing was detected, the hint is cleared.
    if (entries.size() > 1)
        m_detected->setText(
            tr("More than one package reads this file: %1").arg(names.join(QStringLiteral(", "))));
    else if (entries.size() == 1 && !chosenReads)
        m_detected->setText(tr("Package proposed from the file: %1").arg(names.front()));
    else
        m_detected->clear();
}

// Reads the file named in the path field, whether it was typed or selected. Import is switched off
// first and on again only after a successful load, so a failed one leaves it off.
void CFlowmereImporterDlg::load()
{
    // Override cursors are stacked, so this needs exactly one restoreOverrideCursor; a return
    // added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_import->setEnabled(false);
    m_session.SetPath(m_path->text().toStdU16String());
    const bool loaded = m_session.Load();
    // Runs after a failed load too, so that the lists show the session's present state.
    refreshAll();
    if (loaded) {
        m_import->setEnabled(true);
        // Has to follow refreshAll, which sets both buttons from the selection.
        m_ignore->setEnabled(false);
        m_match->setEnabled(false);
    }
    QApplication::restoreOverrideCursor();
}

// The common end of the actions that change what the lists show. Recompute comes first because the
// three lists are read from its result, and updateButtons last because it looks at the rows just
// filled in.
void CFlowmereImporterDlg::refreshAll()
{
    m_session.Recompute();
    Fill(m_ledgers, m_session.LedgerList());
    Fill(m_items, m_session.ItemList());
    // The key column is there to be read, not seen.
    if (!m_session.ItemList().IsMessage())
        m_items->setColumnWidth(3, 1);
    Fill(m_matchings, m_session.MatchingList());
    updateButtons();
}

// Derives the buttons from the selections and the session. Match needs one row in both upper
// lists, while Ignore needs only the ledger. Import is left out because it depends on loading, not
// on a selection.
void CFlowmereImporterDlg::updateButtons()
{
    const bool ledgerRow = SingleSelection(m_ledgers, m_session.LedgerList()) >= 0;
    const bool itemRow = SingleSelection(m_items, m_session.ItemList()) >= 0;
    const bool matchingRow = SingleSelection(m_matchings, m_session.MatchingList()) >= 0;
    m_ignore->setEnabled(ledgerRow);
    m_match->setEnabled(ledgerRow && itemRow);
    m_unmatch->setEnabled(matchingRow);
    m_save->setEnabled(m_session.SaveMatchingsEnabled());
}

// Joins the selected ledger to the selected item. The selections are checked here as well, so a
// call without two usable rows does nothing.
void CFlowmereImporterDlg::match()
{
    const int ledger = SingleSelection(m_ledgers, m_session.LedgerList());
    const int item = SingleSelection(m_items, m_session.ItemList());
    if (ledger < 0 || item < 0)
        return;
    // The ledger is identified by the text shown in column 0 and the item by its key in column 3.
    // Changing what those columns hold, or their order, would change what is matched.
    const BaseStruct::String name = Import::Narrow(m_ledgers->text(ledger, 0).toStdU16String());
    // When the session declines the match the lists and the selection stay as they are.
    if (!m_session.Match(name, m_items->text(item, 3).toStdString()))
        return;
    refreshAll();
    m_ignore->setEnabled(false);
    m_match->setEnabled(false);
}

// The ledger is named by column 0, as in match. Whether it then disappears from the list is up to
// the session, which refreshAll asks.
void CFlowmereImporterDlg::ignore()
{
    const int ledger = SingleSelection(m_ledgers, m_session.LedgerList());
    if (ledger < 0)
        return;
    m_session.Ignore(Import::Narrow(m_ledgers->text(ledger, 0).toStdU16String()));
    refreshAll();
}

void CFlowmereImporterDlg::unmatch()
{
    const int row = SingleSelection(m_matchings, m_session.MatchingList());
    if (row < 0)
        return;
    // Switched off before the matching goes; updateButtons, at the end of refreshAll, decides
    // afresh from the new list.
    m_unmatch->setEnabled(false);
    m_session.UnMatch(Import::Narrow(m_matchings->text(row, 0).toStdU16String()));
    refreshAll();
}

// A list without a current entry reports -1, which leaves the session's year alone. The session
// takes the year before the hook is told, and the months are filled last because their texts come
// from the session's new state.
void CFlowmereImporterDlg::yearChosen(int year)
{
    if (year < 0)
        return;
    m_session.SelectYear(year);
    if (m_hooks.yearChosen)
        m_hooks.yearChosen(year);
    fillMonths();
}

void CFlowmereImporterDlg::fillMonths()
{
    // Clearing the list reports -1, and the first added entry then becomes current and reports 0.
    // Unblocked, those two signals would overwrite the session's month before it is read at the
    // end of this method.
    const QSignalBlocker block(m_month);
    m_month->clear();
    for (const std::u16string &month : m_session.MonthTexts())
        m_month->addItem(Text(month));
    m_month->setCurrentIndex(m_session.SelectedMonth().value_or(-1));
}

void CFlowmereImporterDlg::addItem()
{
    if (!m_hooks.addItem)
        return;
    // What the hook returns replaces the session's items as a whole, so it has to be the full list
    // and not just the new item.
    m_session.SetItems(m_hooks.addItem());
    refreshAll();
}

void CFlowmereImporterDlg::saveMatchings()
{
    // The hook gets the session itself. The lists and buttons are not refreshed afterwards.
    if (m_hooks.saveMatchings)
        m_hooks.saveMatchings(m_session);
}

// Goes through the session's prompts in order and accepts only when none of them stopped it. An
// error is shown and ends the attempt, and so does a refused question; the dialog stays open in
// both cases. With no prompts it accepts at once.
void CFlowmereImporterDlg::confirm()
{
    const std::vector<Import::Prompt> prompts = m_session.ImportPrompts();
    for (size_t i = 0; i < prompts.size(); ++i) {
        const Import::Prompt &prompt = prompts[i];
        if (prompt.kind == Import::Prompt::Kind::Error) {
            Ui::ShowMessage(this, QMessageBox::Critical, Text(prompt.caption), Text(prompt.text));
            return;
        }
        // The last question is asked over the preview, so that the answer is given knowing
        // what will change.
        const bool last = i + 1 == prompts.size();
        // Made only for the last prompt, after the earlier questions were agreed to. With two
        // questions the first is a plain message box and the second appears under the preview. If
        // there is no hook, or it returns nothing, the last one is a plain question too.
        std::optional<Import::ImportPreview> preview;
        if (last && m_hooks.preview)
            preview = m_hooks.preview(m_session);
        if (preview) {
            CImportPreviewDlg dialog(*preview, Text(prompt.text), this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            // The preview dialog has asked this question already, so the message box below must be
            // skipped.
            continue;
        }
        if (!Ui::AskYesNo(this, QMessageBox::Question, Text(prompt.caption), Text(prompt.text)))
            return;
    }
    accept();
}

// Everything is copied into widgets here and the preview is not kept, so it only has to outlive
// the constructor. The dialog's result is the answer to the question: Yes accepts and No rejects.
CImportPreviewDlg::CImportPreviewDlg(const Import::ImportPreview &preview, const QString &question,
                                     QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Import Preview"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("%1, %2, %3: the figures the import changes")
                       .arg(Text(preview.companyName), QString::number(preview.yearNumber),
                            View::MonthName(preview.calendarMonth))));

    // Columns from rightFrom on are right-aligned. With 3, the first three headings of the list of
    // changes stay left and the three amounts after them go right.
    auto table = [](const char *name, const QStringList &headings, int rightFrom) {
        auto *list = new CMyListCtrl;
        list->setObjectName(QString::fromUtf8(name));
        for (int c = 0; c < headings.size(); ++c)
            list->insertColumn(headings[c], c >= rightFrom ? Qt::AlignRight : Qt::AlignLeft);
        return list;
    };

    CMyListCtrl *changes = table(
        "changes",
        {tr("Scenario"), tr("Item"), tr("Figure"), tr("Current"), tr("Posted"), tr("Difference")},
        3);
    for (const Import::PreviewLine &line : preview.lines) {
        changes->addRow({Text(line.scenarioName), Text(line.itemName), Text(line.field),
                         Text(Import::PreviewCents(line.current)),
                         Text(Import::PreviewCents(line.posted)),
                         Text(Import::PreviewCents(line.Difference()))});
    }
    SizeColumnsToContents(changes);
    layout->addWidget(changes, 3);

    // One list for two kinds of leftovers, told apart by the second column: ledgers without a
    // match, and matchings whose item has gone.
    CMyListCtrl *left = table("notPosted", {tr("Not posted"), tr("Why"), tr("Amount")}, 2);
    for (const Import::ImportLedger &ledger : preview.unmatched) {
        left->addRow({Text(ledger.name.WideText()), tr("unmatched"),
                      Text(Import::PreviewLedgerAmount(ledger.amount.Get()))});
    }
    for (const Import::Matching &matching : preview.missingItems) {
        left->addRow(
            {Text(matching.ledgerName.WideText()),
             tr("item '%1' is no longer in the forecast").arg(Text(matching.itemName.WideText())),
             Text(Import::PreviewLedgerAmount(matching.amount.Get()))});
    }
    SizeColumnsToContents(left);
    layout->addWidget(left, 1);

    const Import::PreviewCheck &check = preview.check;
    // Only the text is put together at this point. Its label is added after the bank lines, so the
    // check appears below them.
    QString checkText = tr("Report net total %1; net to be posted %2; difference %3")
                            .arg(Text(Import::PreviewLedgerAmount(check.reportNet)),
                                 Text(Import::PreviewLedgerAmount(check.posted)),
                                 Text(Import::PreviewLedgerAmount(check.Difference())));
    QStringList parts;
    // Amounts that explain the difference, each with its reason. A zero amount is left out: with
    // 500 unmatched and the others 0, the brackets hold only the unmatched part, and with all four
    // at 0 there are no brackets.
    const std::pair<const char *, int64_t> reasons[] = {
        {QT_TR_NOOP("unmatched"), check.unmatched},
        {QT_TR_NOOP("ignored"), check.ignored},
        {QT_TR_NOOP("item no longer in the forecast"), check.missingItem},
        {QT_TR_NOOP("Other Income, which an import does not post"), check.otherIncome}};
    for (const auto &[reason, amount] : reasons) {
        if (amount != 0)
            parts << QStringLiteral("%1 %2").arg(tr(reason),
                                                 Text(Import::PreviewLedgerAmount(amount)));
    }
    if (!parts.isEmpty())
        checkText += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    for (const Import::BankAdjustmentParts &bank : preview.bank) {
        // A scenario is skipped only if its bank ledgers bring nothing and nothing is adjusted.
        // Bank ledgers of 100 against other figures that also move 100 give an adjustment of 0,
        // yet the line is shown, because it explains how the two cancel out.
        if (bank.Adjustment() == 0 && bank.fromLedgers == 0)
            continue;
        // The adjustment is what the bank ledgers bring less the cash the other figures move.
        auto *bankLine = new QLabel(
            tr("Bank adjustment in %1: %2 = bank ledgers %3, less income and costs "
               "posted %4, tax %5, investments and loans %6")
                .arg(Text(bank.scenarioName), Text(Import::PreviewCents(bank.Adjustment())),
                     Text(Import::PreviewCents(bank.fromLedgers)),
                     Text(Import::PreviewCents(bank.items)), Text(Import::PreviewCents(bank.tax)),
                     Text(Import::PreviewCents(bank.loans))));
        bankLine->setObjectName(QStringLiteral("bankParts"));
        // The sentence is long, and without wrapping it would force the dialog to at least its
        // full width.
        bankLine->setWordWrap(true);
        layout->addWidget(bankLine);
    }
    auto *checkLine = new QLabel(checkText);
    checkLine->setObjectName(QStringLiteral("check"));
    checkLine->setWordWrap(true);
    layout->addWidget(checkLine);
    for (const std::u16string &warning : preview.unhidden)
        layout->addWidget(new QLabel(Text(warning)));

    // Placed directly above the buttons, below the figures that the answer depends on.
    layout->addWidget(new QLabel(question));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // As in the importer dialog, the size is cut down to the room the screen gives.
    resize(QSize(720, 520).boundedTo(FitRoom(*this)));
}

} // namespace Dialog
