/*
 * Drives the editing of cells in the statement view as a user would, with mouse clicks and key
 * presses, and checks the model, the shown statement, the undo text and the saved file. A small
 * workbook is built in memory, written to a temporary file and opened in the frame; tests then
 * click a cell by line label and month and type. Columns are calendar months from 0 for January,
 * with 12 for the total, while the year here runs from April to March. Figures are whole cents and
 * percentages hundredths. Figures written straight into the model must be recorded in the document
 * before the view is used.
 */
#include "app/frame/cflowmerestdframe.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "storage/newdocument.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

namespace {

using Cell = CFlowmereStdView::Cell;

// Sales and Fees (income), Rent, Power and Wages (expenses, Rent's August a percentage of income),
// one year from April, no tax; opened from its file in the program's frame.
struct Desk : FrameDesk
{
    Desk()
    {
        Storage::Document document;
        Storage::NewDocument(document, 9, {2026, 3, 15});
        Database::CPERT &root = *document.root;
        // The texts expected on the clipboard depend on these two settings: "1,234.56" shows cents
        // and "(50.00)" shows a negative in brackets.
        root.showCents = 1;
        root.showBrackets = 1;
        root.ForEachCompany([](Database::CCompany &company) {
            // Month 3 is April, so the first column of the year is 3 and the last is 2, March.
            company.GetYear(0).startMonth = 3;
            company.GetYear(0).monthCount = 12;
        });
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(u"Fees", Item::kIncome);
        root.AddItem(u"Rent", Item::kExpense);
        root.AddItem(u"Power", Item::kExpense);
        root.AddItem(u"Wages", Item::kExpense);
        auto &rent = Ordinary(root, Item::kExpense, 0);
        // August takes a percentage instead of an amount: 1000 is 10.00 %.
        rent.basis[7] = 1;
        rent.percentage[7] = 1000;
        path = data.path() + QStringLiteral("/cells.cfs");
        // The workbook goes through a real file, so the frame opens it as a user's file and a
        // later save has a path to write to.
        const std::vector<uint8_t> bytes = Storage::StoreDocument(document);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        file.close();
        frame.resize(1400, 900);
        frame.show();
        frame.openDocument(path);
        frame.activateWindow();
        // Keys go to the widget with the focus, which depends on the window being active.
        if (!QTest::qWaitForWindowActive(&frame))
            qWarning("the frame did not become active");
        view()->setFocus();
        // repaint() paints at once, where update() would wait for the event loop. Line positions
        // and derived figures are then ready for the first click.
        view()->repaint();
    }
    // Static, so it also serves a document loaded back from disk. An item of another type makes
    // the cast throw.
    static Item::CItem &Ordinary(Database::CPERT &root, int kind, int index)
    {
        return dynamic_cast<Item::CItem &>(
            root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(kind, index));
    }
    Item::CItem &item(int kind, int index) { return Ordinary(root(), kind, index); }
    CFlowmereStdView *view() { return frame.view(); }
    // Clicks the month (or Total) of the line labelled label.
    Cell click(std::u16string_view label, int column, Qt::KeyboardModifiers keys = {})
    {
        // Painted first, so that the line number and rectangle belong to the statement as it is
        // after the last edit.
        view()->repaint();
        const Cell cell{view()->lineOf(label), column};
        const QRect rect = view()->cellRect(cell);
        if (rect.isEmpty())
            qWarning("no cell to click");
        QTest::mouseClick(view(), Qt::LeftButton, keys, rect.center());
        return cell;
    }
    // Gives the figure in plain cents, without the view's formatting, and an empty string when the
    // line is not there. Column 12 reads the total, which is kept apart from the twelve months.
    QString shown(std::u16string_view label, int column)
    {
        view()->repaint();
        const Statement::CashFlowStatement *statement = view()->shownStatement();
        const int line = view()->lineOf(label);
        if (!statement || line < 0)
            return {};
        const auto &figures = statement->lines[size_t(line)];
        return QString::number(column == 12 ? figures.total : figures.monthly[size_t(column)]);
    }
    // Types as the user does: each key to the window's focus widget.
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            // The focus is looked up anew for each character: the first one typed on a cell opens
            // the editor, and the rest must go there.
            QWidget *focus = frame.focusWidget();
            QTest::keyClick(focus ? focus : view(), c.toLatin1());
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = frame.focusWidget();
        QTest::keyClick(focus ? focus : view(), key, modifiers);
    }
    QString undoText()
    {
        // The action's text is only as fresh as the last updateCommands, so it is refreshed before
        // being read.
        frame.updateCommands();
        return frame.undoAction()->text();
    }

    // The workbook's file on disk, which tests read back after saving.
    QString path;
};

} // namespace

class CellEditTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Typed into a month, the figure is the statement's at once and the saved file's.
    void typingIntoAMonthChangesTheStatementAndTheFile()
    {
        Desk d;
        d.click(u"Sales", 4);
        // 1234.5 is stored as 123450 cents. The first digit opens the editor and is kept as part
        // of the number.
        d.type(QStringLiteral("1234.5"));
        QVERIFY(d.view()->cellEditor() && d.view()->cellEditor()->isVisible());
        d.key(Qt::Key_Return);
        QVERIFY(!d.view()->cellEditor()->isVisible());
        QCOMPARE(d.item(Item::kIncome, 0).expected[4], int64_t(123450));
        QCOMPARE(d.shown(u"Sales", 4), QStringLiteral("123450"));
        // Fees is still empty in this month, so the total equals Sales alone.
        QCOMPARE(d.shown(u"Total Income", 4), QStringLiteral("123450"));
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Edit Sales"));
        // Enter moved down to Fees.
        QCOMPARE(d.view()->cellCursor(), (Cell{d.view()->lineOf(u"Fees"), 4}));

        // A calculation, as the number field takes it.
        d.type(QStringLiteral("=100*3"));
        // Tab stores the entry just as Enter does and differs in where the cursor goes next; 100*3
        // is 300.00, or 30000 cents.
        d.key(Qt::Key_Tab);
        QCOMPARE(d.item(Item::kIncome, 1).expected[4], int64_t(30000));
        QCOMPARE(d.view()->cellCursor(), (Cell{d.view()->lineOf(u"Fees"), 5})); // Tab goes right

        // The file is loaded into a separate document, so the figure checked is the one that
        // reached the disk.
        QVERIFY(d.frame.fileSave());
        const Storage::Document saved = Storage::LoadDocumentFile(d.path.toStdString());
        QCOMPARE(Desk::Ordinary(*saved.root, Item::kIncome, 0).expected[4], int64_t(123450));
    }

    void f2AndEnterOpenTheFigureAndEscapeKeepsIt()
    {
        Desk d;
        d.item(Item::kExpense, 1).expected[6] = 98765;
        // The figure was set behind the view's back; recording it makes an undo step and lets the
        // view know. That step's name is used below to show that Escape added none of its own.
        d.document.record(QStringLiteral("Figures"));
        d.click(u"Power", 6);
        d.key(Qt::Key_F2);
        QLineEdit *editor = d.view()->cellEditor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("987.65"));
        // An unfinished change has to be pending, or Escape would have nothing to discard.
        d.type(QStringLiteral("5"));
        d.key(Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(d.item(Item::kExpense, 1).expected[6], int64_t(98765));
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Figures"));

        d.key(Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("987.65"));
        // Letters are refused as the number field refuses them; Enter then stores the figure.
        d.type(QStringLiteral("x"));
        QCOMPARE(editor->text(), QStringLiteral("987.65"));
        // The whole text is set in one go, so it is Enter that has to refuse it, not the check on
        // single keys.
        editor->setText(QStringLiteral("12-3"));
        d.key(Qt::Key_Return);
        QVERIFY(editor->isVisible()); // not a number: the editor stays
        QCOMPARE(d.frame.statusBar()->currentMessage(), QStringLiteral("Enter a number."));
        d.key(Qt::Key_Escape);
        QCOMPARE(d.item(Item::kExpense, 1).expected[6], int64_t(98765));
    }

    void aPercentageMonthShowsAndTakesItsPercentage()
    {
        Desk d;
        d.click(u"Rent", 7);
        d.key(Qt::Key_F2);
        QCOMPARE(d.view()->cellEditor()->text(), QStringLiteral("10.00"));
        QVERIFY(d.frame.statusBar()->currentMessage().contains(QStringLiteral("percentage")));
        // F2 keeps the existing text, so it is selected for the typing to replace it.
        d.view()->cellEditor()->selectAll();
        d.type(QStringLiteral("12.5"));
        d.key(Qt::Key_Return);
        // 12.5 % is stored as 1250, and the month stays on its percentage basis instead of turning
        // into an amount.
        QCOMPARE(d.item(Item::kExpense, 0).percentage[7], int64_t(1250));
        QCOMPARE(d.item(Item::kExpense, 0).basis[7], 1);
    }

    void aWorkedOutCellRefusesWithAHint()
    {
        Desk d;
        const auto before = d.bytes();
        d.click(u"Total Expenses", 4);
        d.type(QStringLiteral("5"));
        // The editor may not have been created yet, so a null pointer counts as closed.
        QVERIFY(!d.view()->cellEditor() || !d.view()->cellEditor()->isVisible());
        QCOMPARE(d.frame.statusBar()->currentMessage(), QString::fromLatin1(Edit::kWorkedOutCell));
        // Sales can be edited by month, but its total is worked out and must refuse as well.
        d.click(u"Sales", 12);
        d.key(Qt::Key_F2);
        QVERIFY(!d.view()->cellEditor() || !d.view()->cellEditor()->isVisible());
        QVERIFY(d.bytes() == before);
    }

    // Twelve months of three items from a spreadsheet, and one undo takes them all back.
    void aPastedBlockIsOneStepToUndo()
    {
        Desk d;
        QString text;
        for (int row = 0; row < 3; ++row) {
            // Row r and month m hold (r + 1) * 100 + m, so each cell is recognisable. There is no
            // tab after the twelfth, as that would add a thirteenth, empty cell.
            for (int m = 0; m < 12; ++m)
                text += QString::number((row + 1) * 100 + m)
                    + (m < 11 ? QStringLiteral("\t") : QString());
            text += QStringLiteral("\r\n");
        }
        QApplication::clipboard()->setText(text);
        d.click(u"Rent", 3); // April, the year's first month
        const auto before = d.bytes(); // recalculated by the paint
        d.key(Qt::Key_V, Qt::ControlModifier);
        // The block starts in April and follows the year, not the calendar: the twelfth value,
        // 111, lands in March at index 2.
        QCOMPARE(d.item(Item::kExpense, 0).expected[3], int64_t(10000));
        QCOMPARE(d.item(Item::kExpense, 0).expected[2], int64_t(11100)); // March, the last
        QCOMPARE(d.item(Item::kExpense, 1).expected[3], int64_t(20000));
        // The third row's eighth value is 307, and seven months after April is November, index 10.
        QCOMPARE(d.item(Item::kExpense, 2).expected[10], int64_t(30700));
        // August is the fifth month from April, so it gets 104. As the month is on a percentage
        // basis, this is stored as 104.00 %, not as an amount.
        QCOMPARE(d.item(Item::kExpense, 0).percentage[7], int64_t(10400)); // August's percentage
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Paste"));

        // From Power the third row lands on Total Expenses: refused whole, with one message.
        d.click(u"Power", 3);
        QString message;
        ModalScript script;
        // The answer to the message box is prepared before the key is sent, because the box is
        // modal and the key press does not return until it is closed.
        script.then(Press(QMessageBox::Ok, nullptr, &message));
        const auto pasted = d.bytes();
        d.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(script.remaining(), 0);
        QVERIFY(message.contains(QStringLiteral("Total Expenses, Apr")));
        // Two of the three rows would have fitted, but nothing of a refused block may be stored.
        QVERIFY(d.bytes() == pasted);

        // One undo leads back to the start, which also shows that the refused paste left no step
        // behind.
        d.frame.undoAction()->trigger();
        d.view()->repaint(); // the paint brings the derived figures up to date
        QVERIFY(d.bytes() == before);
    }

    void aCopiedBlockReachesTheClipboardAsShownAndAsPlainFigures()
    {
        Desk d;
        d.item(Item::kIncome, 0).expected[3] = 123456;
        d.item(Item::kIncome, 1).expected[4] = -5000;
        d.document.record(QStringLiteral("Figures")); // as an edit tells the view
        d.click(u"Sales", 3);
        // Shift extends the selection to a block of two lines by two months, April and May, of
        // which two cells are empty.
        d.click(u"Fees", 4, Qt::ShiftModifier);
        d.key(Qt::Key_C, Qt::ControlModifier);
        // The clipboard owns this object, so it must not be deleted, and it is read before the
        // next copy can replace it.
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        // As text, an empty month is a dash and a negative has brackets; the second format gives
        // the same cells with a minus sign and no thousands separator.
        QCOMPARE(data->text(), QStringLiteral("1,234.56\t-\n-\t(50.00)\n"));
        QCOMPARE(QString::fromUtf8(data->data(CFlowmereStdView::plainFiguresMimeType())),
                 QStringLiteral("1234.56\t0.00\n0.00\t-50.00\n"));

        // Pasted onto the expenses, the plain figures go in unchanged.
        d.click(u"Power", 3);
        d.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.item(Item::kExpense, 1).expected[3], int64_t(123456));
        QCOMPARE(d.item(Item::kExpense, 2).expected[4], int64_t(-5000));
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Paste"));
    }

    void fillRightAndDownCopyTheFirstCells()
    {
        Desk d;
        d.item(Item::kExpense, 1).expected[3] = 4200;
        d.document.record(QStringLiteral("Figures"));
        d.click(u"Power", 3);
        // Two steps with Shift select April to June. July, index 6, is checked below to show that
        // the fill stops at the edge of the selection.
        d.key(Qt::Key_Right, Qt::ShiftModifier);
        d.key(Qt::Key_Right, Qt::ShiftModifier);
        d.key(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(d.item(Item::kExpense, 1).expected[4], int64_t(4200));
        QCOMPARE(d.item(Item::kExpense, 1).expected[5], int64_t(4200));
        QCOMPARE(d.item(Item::kExpense, 1).expected[6], int64_t(0));
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Fill Right"));

        d.click(u"Sales", 3);
        d.key(Qt::Key_Down, Qt::ShiftModifier);
        // The figure changes after the block was selected, so the fill must copy the current
        // value, and the selection must survive the recorded edit.
        d.item(Item::kIncome, 0).expected[3] = 900;
        d.document.record(QStringLiteral("Figures"));
        d.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(d.item(Item::kIncome, 1).expected[3], int64_t(900));

        // May holds 4200 from the fill above, so the deletion has something to clear.
        d.click(u"Power", 4);
        d.key(Qt::Key_Delete);
        QCOMPARE(d.item(Item::kExpense, 1).expected[4], int64_t(0));
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Clear"));
    }

    void theCursorWalksTheStatementAndADragSelectsABlock()
    {
        Desk d;
        CFlowmereStdView *view = d.view();
        const Cell start = d.click(u"Sales", 3);
        QCOMPARE(view->cellCursor(), start);
        QCOMPARE(view->SelectedItemKind(), int(Item::kIncome)); // the line is selected too
        d.key(Qt::Key_End);
        QCOMPARE(view->cellCursor().column, 12);
        d.key(Qt::Key_Home);
        // Home goes to the first month of the year, April at index 3, not to January.
        QCOMPARE(view->cellCursor().column, 3);
        d.key(Qt::Key_Backtab);
        QCOMPARE(view->cellCursor().column, 3); // stops at the first month
        d.key(Qt::Key_Down);
        d.key(Qt::Key_Down);
        // From Sales past Fees: the cursor also stops on worked-out lines, although they cannot be
        // edited.
        QCOMPARE(view->cellCursor().line, view->lineOf(u"Total Income"));

        view->repaint();
        // Both rectangles are taken after the repaint and before the press, so the drag uses
        // positions from one layout.
        const QRect from = view->cellRect({view->lineOf(u"Sales"), 4});
        const QRect to = view->cellRect({view->lineOf(u"Fees"), 6});
        QTest::mousePress(view, Qt::LeftButton, {}, from.center());
        QTest::mouseMove(view, to.center());
        QTest::mouseRelease(view, Qt::LeftButton, {}, to.center());
        // The anchor stays where the button went down and the cursor follows to where it came up.
        QCOMPARE(view->cellAnchor(), (Cell{view->lineOf(u"Sales"), 4}));
        QCOMPARE(view->cellCursor(), (Cell{view->lineOf(u"Fees"), 6}));
        QVERIFY(!d.document.canUndo()); // a drag over figures moves no line

        d.key(Qt::Key_Escape);
        QVERIFY(!view->cellCursor().valid());
    }

    // File > Export Statement (CSV)... writes what flowmere-cli statement --format csv does.
    void theExportedStatementIsTheCommandLineOne()
    {
        Desk d;
        d.click(u"Sales", 5);
        d.type(QStringLiteral("2500"));
        d.key(Qt::Key_Return);
        // The command line tool reads the file from disk, so the typed figure must be saved before
        // the two outputs can agree.
        QVERIFY(d.frame.fileSave());
        const QString exported = d.data.filePath(QStringLiteral("statement.csv"));
        ModalScript script;
        // Answers the save dialog, which blocks the trigger below until it is closed.
        script.then(SaveAs(exported));
        QAction *entry = d.menuEntry(QStringLiteral("&File"), QStringLiteral("Export Statement"));
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(script.remaining(), 0);
        QFile file(exported);
        // Opened without the text flag, so line endings are compared as they were written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Checks that the export really holds the edited line, so two equally empty outputs could
        // not pass.
        QVERIFY(written.contains("Sales,"));
        QVERIFY(written.contains("2,500.00"));

        QProcess cli;
        cli.start(QStringLiteral(FLOWMERE_CLI),
                  {QStringLiteral("statement"), d.path, QStringLiteral("--format"),
                   QStringLiteral("csv")});
        // Waits up to a minute for the tool; its exit code and output are read after it has
        // finished.
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(written, cli.readAllStandardOutput());
    }
};

QObject *MakeCellEditTest()
{
    return new CellEditTest;
}

#include "celledit_test.moc"
