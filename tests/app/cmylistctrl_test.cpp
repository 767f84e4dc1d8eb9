/*
 * Drives a list control through mouse clicks, key presses and direct calls, then checks the
 * outcome by row number, by signal and by pixel colour. Each test builds its own list and fills it
 * with the same three rows, so no state passes from one test to the next. Tests that click, type
 * or grab pixels first show the list and wait until it is exposed, since they rely on the geometry
 * of a laid-out window.
 */
#include "app/widgets/cmylistctrl.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Three rows whose text order and value order differ ("9.00" sorts after "10.00" as text).
void FillAmounts(CMyListCtrl &list)
{
    list.insertColumn(QStringLiteral("Ledger"));
    list.insertColumn(QStringLiteral("Amount"), Qt::AlignRight, 80);
    const struct
    {
        const char *name;
        const char *amount;
        double value;
    } rows[] = {{"Sales", "9.00", 9.0}, {"Rent", "10.00", 10.0}, {"Power", "-2.50", -2.5}};
    for (const auto &row : rows) {
        // The third argument is the row's data. It repeats the name, so the tests can recognise a
        // row after sorting or removal has changed its number.
        const int position =
            list.addRow({QString::fromLatin1(row.name), QString::fromLatin1(row.amount)},
                        QString::fromLatin1(row.name));
        // Only column 1 gets sort keys; column 0 has none and so shows how sorting by text
        // behaves.
        list.setSortKey(position, 1, row.value);
    }
}

QStringList Column(const CMyListCtrl &list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.text(row, column);
    return texts;
}

// Only y comes from the row; x passes through unchanged and may lie to the right of the last
// column. The row must exist, as its item is used without a check.
QPoint RowPoint(const CMyListCtrl &list, int row, int x)
{
    return QPoint(x, list.visualItemRect(list.topLevelItem(row)).center().y());
}

} // namespace

class ListCtrlTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headingClickSortsAndRowDataFollowsItsRow()
    {
        CMyListCtrl list;
        FillAmounts(list);
        list.setSortable(true);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const int amountLeft = list.header()->sectionViewportPosition(1);
        // Ten pixels into the 80-pixel section keeps the click away from the section's edge, where
        // a header starts a resize instead.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(amountLeft + 10, list.header()->height() / 2));
        // By value, not by text.
        const QStringList ascending{QStringLiteral("-2.50"), QStringLiteral("9.00"),
                                    QStringLiteral("10.00")};
        QCOMPARE(Column(list, 1), ascending);
        // Rent has the largest amount, so it moves from row 1 to row 2, and its data must move
        // with it.
        QCOMPARE(list.rowData(2).toString(), QStringLiteral("Rent"));

        list.sortRows(0, Qt::AscendingOrder); // no keys: by text
        QCOMPARE(Column(list, 0),
                 (QStringList{QStringLiteral("Power"), QStringLiteral("Rent"),
                              QStringLiteral("Sales")}));
        // Sales was added as row 0, went to row 1 in the sort by amount and to row 2 in the sort
        // by name.
        QCOMPARE(list.findRow(QStringLiteral("Sales")), 2);
        QCOMPARE(list.columnAlignment(1), Qt::AlignRight);
    }

    void selectionIsSetAndReadByRow()
    {
        CMyListCtrl list;
        FillAmounts(list);
        QSignalSpy changed(&list, &CMyListCtrl::selectedRowChanged);
        QCOMPARE(list.selectedRow(), -1);
        list.setSelectedRow(1);
        QCOMPARE(list.selectedRow(), 1);
        // Only the last signal is checked, so the test does not fix how many are sent.
        QCOMPARE(changed.last().at(0).toInt(), 1);
        // -1 stands for no row, both when setting and when reading.
        list.setSelectedRow(-1);
        QCOMPARE(list.selectedRow(), -1);
        QVERIFY(list.selectedRows().isEmpty());

        list.setMultiSelection(true);
        list.setSelectedRow(2);
        // Selecting through the item adds row 0 to the selection but leaves row 2 current, which
        // is why the two getters differ below.
        list.topLevelItem(0)->setSelected(true);
        QCOMPARE(list.selectedRows(), (QList<int>{0, 2}));
        QCOMPARE(list.selectedRow(), 2); // the current row

        list.removeRow(0);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowData(0).toString(), QStringLiteral("Rent"));
        list.clearRows();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.columnCount(), 2); // the columns stay
    }

    void doubleClickAndEnterActivateTheRow()
    {
        CMyListCtrl list;
        FillAmounts(list);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy activated(&list, &CMyListCtrl::rowActivated);
        const QPoint point = RowPoint(list, 1, 20);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
        // One activation after both gestures: the single click must not count, and the double
        // click must count once.
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.last().at(0).toInt(), 1);
        list.setFocus();
        // Down moves from the double-clicked row 1 to row 2, so Return must report 2.
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.last().at(0).toInt(), 2);
    }

    // The highlight runs across every column and on past the last one to the control's edge;
    // without the focus it shows only when the list always shows its selection.
    void selectedRowIsHighlightedToTheRightEdge()
    {
        CMyListCtrl list;
        FillAmounts(list);
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setSelectedRow(1);
        const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
        const QColor base = list.palette().color(QPalette::Active, QPalette::Base);
        // With equal colours the pixel checks below would prove nothing.
        QVERIFY(highlight != base);
        const int pastLastColumn =
            list.header()->sectionViewportPosition(1) + list.header()->sectionSize(1) + 20;
        // The sampled point must lie inside the viewport, or there would be no pixel to read.
        QVERIFY(pastLastColumn < list.viewport()->width() - 2);

        // Grabs a new image on each call, so it sees the state at that moment.
        auto pixel = [&](int row, int x) {
            const QImage image = list.viewport()->grab().toImage();
            return image.pixelColor(RowPoint(list, row, x).x(), RowPoint(list, row, x).y() - 2);
        };
        QCOMPARE(pixel(1, pastLastColumn), highlight);
        QCOMPARE(pixel(1, 1), highlight);
        QCOMPARE(pixel(0, pastLastColumn), base);

        list.setShowSelectionAlways(false);
        list.clearFocus();
        QVERIFY(!list.hasFocus());
        QCOMPARE(pixel(1, pastLastColumn), base);
    }
};

QObject *MakeListCtrlTest()
{
    return new ListCtrlTest;
}

#include "cmylistctrl_test.moc"
