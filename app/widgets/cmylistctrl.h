#pragma once

#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <QVariant>

#include <vector>

// A report-style list whose selected row is highlighted across every column, right to the
// control's edge. Rows are addressed by their shown position (after any sort); each row can
// carry an icon, a state image and a value of the caller's (its row data), and every cell an
// optional sort key so that amounts sort by value rather than by text.
class CMyListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CMyListCtrl(QWidget *parent = nullptr);

    // Adds a column at the end; width -1 fits the heading. Returns its index.
    int insertColumn(const QString &heading, Qt::Alignment alignment = Qt::AlignLeft,
                     int width = -1);
    Qt::Alignment columnAlignment(int column) const;
    // Removes every row and every column, for a list whose columns change with its content.
    void clearColumns();

    // Appends a row with a text per column; returns its position.
    int addRow(const QStringList &texts, const QVariant &data = {}, const QIcon &icon = {});
    // Inserts a row before position row (at the end when row is out of range).
    int insertRow(int row, const QStringList &texts, const QVariant &data = {},
                  const QIcon &icon = {});
    void removeRow(int row);
    void clearRows();
    int rowCount() const { return topLevelItemCount(); }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant &data);
    void setRowIcon(int row, const QIcon &icon);
    void setRowStateImage(int row, const QIcon &image);
    // Sorting compares these keys when both cells have one, else the texts.
    void setSortKey(int row, int column, const QVariant &key);
    // The first row whose data equals data, or -1.
    int findRow(const QVariant &data) const;

    // The current selected row, or -1; with several selected, the current one when it is
    // selected, else the first.
    int selectedRow() const;
    QList<int> selectedRows() const; // ascending
    // Selects row alone and makes it current (scrolled into view); -1 clears the selection.
    void setSelectedRow(int row);
    void setMultiSelection(bool on);

    // Clicking a heading sorts by that column.
    void setSortable(bool on);
    void sortRows(int column, Qt::SortOrder order = Qt::AscendingOrder);

    // On: the control paints whole rows itself. Off: the platform's own painting.
    void setFullRowSelect(bool on);
    bool fullRowSelect() const { return m_fullRow; }
    // Keep the highlight while another control has the focus.
    void setShowSelectionAlways(bool on);
    bool showSelectionAlways() const { return m_showSelectionAlways; }

Q_SIGNALS:
    void selectedRowChanged(int row);
    void rowActivated(int row); // double click or Enter

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidgetItem *makeItem(const QStringList &texts, const QVariant &data, const QIcon &icon);
    QTreeWidgetItem *row(int position) const { return topLevelItem(position); }

    std::vector<Qt::Alignment> m_alignments;
    bool m_fullRow = true;
    bool m_showSelectionAlways = true;
};
