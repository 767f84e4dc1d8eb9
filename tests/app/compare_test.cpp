// View > Compare With... and Stop Comparing: the differences as drawn, on screen and on paper,
// and the lowest-balance line under the bank block and in the status bar.
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "model/citem.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "view/cflowmerestdview.h"
#include "view/viewcolours.h"

#include "../support/drawntext.h"
#include "pdfsupport.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

namespace {

// Months count from 0 for January, so November is 10 even though it is the second month of a year
// that starts in October.
constexpr int kNovember = 10;

// Searches one level below the menu bar and compares the whole text, including the ampersand of
// the shortcut and any dots. A missing entry ends the program through qFatal, so callers need not
// check for null.
QAction *MenuAction(const QMainWindow &frame, const QString &text)
{
    for (QAction *menu : frame.menuBar()->actions()) {
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    qFatal("no menu entry %s", qPrintable(text));
}

// A workbook without tax, October 2025 to September 2026, with Sales of `sales` in November and
// an overdraft of 300 from a November rent of 500.
Storage::Document Workbook(int64_t sales)
{
    Storage::Document document;
    // The 9 is October in the same count from 0, which makes the first year run from October 2025
    // to September 2026.
    Storage::NewDocument(document, 9, {2026, 3, 15});
    document.root->AddItem(u"Sales", Item::kIncome);
    document.root->AddItem(u"Rent", Item::kExpense);
    Database::CYear &year = document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
    // Amounts are in hundredths: 20000 is drawn as 200.00. The cast to a reference throws if the
    // item is of another type, so a wrong item cannot go unnoticed.
    dynamic_cast<Item::CItem &>(year.GetItem(Item::kIncome, 0)).expected[kNovember] = sales;
    dynamic_cast<Item::CItem &>(year.GetItem(Item::kExpense, 0)).expected[kNovember] = 50000;
    return document;
}

// Returns the first exact match or null. The pointer leads into the caller's vector and is good
// only until that vector is changed or destroyed.
const DrawnText *Find(const std::vector<DrawnText> &texts, const QString &text)
{
    for (const DrawnText &drawn : texts) {
        if (drawn.text == text)
            return &drawn;
    }
    return nullptr;
}

bool AnyStartsWith(const QStringList &texts, const QString &start)
{
    for (const QString &text : texts) {
        if (text.startsWith(start))
            return true;
    }
    return false;
}

// Sets up a window on a workbook with November sales of 200.00 and, on disk, a baseline that
// differs only in having 100.00. The frame is the last member because it takes the settings,
// document and recent list by reference and its view is given the workbook's address; being last,
// it is destroyed before them.
struct Fixture
{
    Fixture()
    {
        workbook.root->Recalculate(); // as the document keeps it
        frame.view()->setDocument(&workbook);
        frame.resize(1600, 1000);
        frame.show();
        Storage::Document baseline = Workbook(10000);
        Storage::SaveDocumentFile(baseline, budgetPath.toStdString());
        QFile budget(budgetPath);
        if (budget.open(QIODevice::ReadOnly))
            budgetBytes = budget.readAll();
    }

    QTemporaryDir dir;
    QString budgetPath = dir.filePath(QStringLiteral("budget.cfs"));
    QByteArray budgetBytes;
    TemporarySettings store;
    FakeDocument document;
    RecentFileList recent;
    Storage::Document workbook = Workbook(20000);
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

} // namespace

class CompareTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comparingShowsTheDifferencesAndStopComparingTheStatement()
    {
        Fixture f;
        CFlowmereStdView &view = *f.frame.view();
        QAction *compare = MenuAction(f.frame, QStringLiteral("Compare &With..."));
        QAction *stop = MenuAction(f.frame, QStringLiteral("Stop &Comparing"));
        QVERIFY(!stop->isEnabled());

        QStringList texts = DrawnTextRecorder::TextsOf(view);
        // A plain statement amount is drawn with a trailing space, and the search compares whole
        // strings, so the space belongs to the expected text.
        QVERIFY(texts.contains(QStringLiteral("200.00 ")));
        QVERIFY(!AnyStartsWith(texts, QStringLiteral("Compared with")));

        ModalScript script;
        // The answer is queued before the trigger, because the modal dialog holds up the call
        // until it is answered. Nothing remaining afterwards shows that the dialog did appear.
        script.then(SaveAs(f.budgetPath));
        compare->trigger();
        QCOMPARE(script.remaining(), 0);
        QVERIFY(view.comparing());
        QVERIFY(stop->isEnabled());

        // The full records are kept this time, since colour and position are checked as well as
        // text.
        std::vector<DrawnText> drawn = DrawnTextRecorder::Of(view);
        texts.clear();
        for (const DrawnText &t : drawn)
            texts << t.text;
        QVERIFY(AnyStartsWith(texts, QStringLiteral("Compared with budget.cfs (Last Modified:")));
        QVERIFY(texts.filter(QStringLiteral("differences, this workbook less the baseline")).size()
                == 1);
        QVERIFY(!texts.contains(QStringLiteral("200.00 ")));
        // More sales are better, and so is the bank balance they leave.
        const DrawnText *sales = Find(drawn, QStringLiteral("+100.00"));
        // 200.00 less 100.00 gives +100.00. The bank balance differs by the same sum, -300.00
        // against -400.00, so the text can occur more than once and Find takes the first; the
        // tooltip below confirms that it is the sales cell.
        QVERIFY(sales);
        QCOMPARE(sales->colour, View::kFavourable);
        QVERIFY(texts.contains(QStringLiteral("+100.00%")));
        QVERIFY(texts.contains(QStringLiteral("0")));

        // The tooltip of the November sales gives both figures.
        const QPoint cell = sales->position.toPoint() + QPoint(2, -2);
        // The recorded position is where the text starts, so the point is moved 2 right and 2 up
        // to fall on the text. Sending the event directly avoids waiting for a hover.
        QHelpEvent help(QEvent::ToolTip, cell, view.mapToGlobal(cell));
        QApplication::sendEvent(&view, &help);
        QCOMPARE(
            QToolTip::text(),
            QStringLiteral("Current: 200.00\nBaseline: 100.00\nDifference: +100.00 (+100.00%)"));
        QToolTip::hideText();

        // The comparison follows edits: less sales than the budget turn red.
        dynamic_cast<Item::CItem &>(
            f.workbook.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(
                Item::kIncome, 0))
            .expected[kNovember] = 7500;
        // The amount was written straight into the item, so the workbook has to be told of the
        // change here.
        f.workbook.root->MarkChanged(); // as the document's edit path does
        // This assignment replaces the records that `sales` points into; that pointer must not be
        // used from here on.
        drawn = DrawnTextRecorder::Of(view);
        // 75.00 less 100.00 is -25.00, and a negative difference is drawn in brackets.
        const DrawnText *lower = Find(drawn, QStringLiteral("(25.00)"));
        QVERIFY(lower);
        QCOMPARE(lower->colour, View::kUnfavourable);

        // Paper shows the comparison too.
        view.printSettings().cashflow = true;
        const QString pdf = f.dir.filePath(QStringLiteral("compared.pdf"));
        QVERIFY(f.frame.exportPdfTo(pdf));
        const QStringList pages = PdfPageTexts(pdf);
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.constFirst().contains(QStringLiteral("Compared with budget.cfs")));
        QVERIFY(pages.constFirst().contains(QStringLiteral("(25.00)")));
        // The compared year's sheets are followed by its Bridge page.
        const QString &bridge = pages.constLast();
        // The year is named 2026 after the calendar year in which it ends, and the bridge explains
        // the balance of its last month, September.
        QVERIFY2(bridge.startsWith(QStringLiteral("Bridge: Scenario 1 / Company 1 / 2026, closing "
                                                  "bank balance of Sep 2026")),
                 qPrintable(bridge));
        QVERIFY(bridge.contains(QStringLiteral("Opening Balance")));
        QVERIFY(bridge.contains(QStringLiteral("(25.00)")));

        stop->trigger();
        QVERIFY(!view.comparing());
        QVERIFY(!stop->isEnabled());
        texts = DrawnTextRecorder::TextsOf(view);
        QVERIFY(!AnyStartsWith(texts, QStringLiteral("Compared with")));
        // Stopping ends only the comparison: the statement shows the edited 75.00, not the
        // original 200.00.
        QVERIFY(texts.contains(QStringLiteral("75.00 ")));
        // The budget file is as it was.
        QFile budget(f.budgetPath);
        QVERIFY(budget.open(QIODevice::ReadOnly));
        // The bytes read when the fixture was built must still match after comparing, editing,
        // exporting and stopping.
        QCOMPARE(budget.readAll(), f.budgetBytes);
    }

    void aBaselineThatCannotBeReadIsRefused()
    {
        Fixture f;
        const QString broken = f.dir.filePath(QStringLiteral("broken.cfs"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
        file.close();
        QString text;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &text));
        // Passing the path directly skips the file dialog, so the message box is the only thing
        // the script has to answer.
        QVERIFY(!f.frame.compareWithFile(broken));
        QCOMPARE(script.remaining(), 0);
        QVERIFY(!text.isEmpty());
        QVERIFY(!f.frame.view()->comparing());
        QVERIFY(!AnyStartsWith(DrawnTextRecorder::TextsOf(*f.frame.view()),
                               QStringLiteral("Compared with")));
    }

    void theLowestBalanceShowsUnderTheBankAndInTheStatusBar()
    {
        Fixture f;
        // Sales of 200.00 less rent of 500.00 leave -300.00 in November. Nothing moves afterwards,
        // so the balance stays there through September, which makes 11 months. The excess equals
        // the whole overdraft because the limit in this workbook is nil.
        const QString line = QStringLiteral(
            "Lowest bank balance: (300.00) in Nov 2025; beyond the overdraft limit in 11 months "
            "from Nov 2025, by up to 300.00 in Nov 2025");
        const std::vector<DrawnText> drawn = DrawnTextRecorder::Of(*f.frame.view());
        const DrawnText *summary = Find(drawn, line);
        QVERIFY(summary);
        QCOMPARE(summary->colour, View::kAccent);
        const DrawnText *limit = Find(drawn, QStringLiteral("O/D Limit"));
        QVERIFY(limit);
        // y grows downwards, so the larger value means the summary is drawn below the limit row.
        QVERIFY(summary->position.y() > limit->position.y());
        // The label is looked up by its object name, so renaming it in the frame would make this
        // null.
        auto *status = f.frame.statusBar()->findChild<QLabel *>(QStringLiteral("LowestBalance"));
        QVERIFY(status);
        QCOMPARE(status->text(), line);
    }
};

QObject *MakeCompareTest()
{
    return new CompareTest;
}

#include "compare_test.moc"
