// The Analysis menu: each dialog opened from the menu and run; Goal Seek applied as one step,
// undone, and applied as a new scenario.
#include "analysis/balances.h"
#include "app/dialogs/analysisdialogs.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/widgets/analysischarts.h"
#include "model/citem.h"
#include "model/workbook.h"
#include "statement/lowestbalance.h"
#include "storage/datafile.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// The program's frame with the example workbook open, built afresh by each test so that none sees
// another's edits.
struct Desk : FrameDesk
{
    Desk()
    {
        frame.show();
        frame.openDocument(Example);
        frame.updateCommands();
    }
    // Callers leave out the trailing dots: "&Funding Need" finds "&Funding Need...". The warning
    // names the missing entry when there is none.
    QAction *entry(const QString &text) const
    {
        QAction *found = menuEntry(QStringLiteral("&Analysis"), text);
        if (!found)
            qWarning("no Analysis entry %s", qPrintable(text));
        return found;
    }
    int64_t lowest(int scenario = 0)
    {
        // Edits leave derived figures behind, so they are brought up to date before the balance is
        // read.
        root().RecalculateChanges();
        return Statement::FindLowestBalance(root(), scenario, 0).amount;
    }
};

// A failed QVERIFY returns from this helper only; the test is marked as failed, but the caller's
// script goes on.
void Click(QWidget *dialog, const char *name)
{
    QPushButton *button = Child<QPushButton>(dialog, name);
    QVERIFY(button);
    // click() does nothing on a disabled button, so without this check the failure would show up
    // later as a missing result.
    QVERIFY(button->isEnabled());
    button->click();
}

} // namespace

class AnalysisTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theMenuHoldsEveryAnswer()
    {
        Desk d;
        QMenu *menu = d.menu(QStringLiteral("&Analysis"));
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        // The whole list is compared, so the order, the mnemonics and the dots count as well.
        QCOMPARE(texts,
                 QStringList({QStringLiteral("&Funding Need..."), QStringLiteral("&Goal Seek..."),
                              QStringLiteral("&Sensitivity..."), QStringLiteral("&Bridge..."),
                              QStringLiteral("Scenarios at a &Glance...")}));
    }

    void fundingNeedShowsTheShortfalls()
    {
        Desk d;
        QString belowZero;
        ModalScript script;
        // The step must be registered before the entry is triggered: the dialog is modal, so
        // trigger() does not return until the step has closed it.
        script.then([&](QWidget *dialog) {
            // The text is copied out here, while the dialog still exists.
            belowZero = Child<QLabel>(dialog, "belowZero")->text();
            static_cast<QDialog *>(dialog)->reject();
        });
        d.entry(QStringLiteral("&Funding Need"))->trigger();
        // No steps left over shows that the dialog really opened.
        QCOMPARE(script.remaining(), 0);
        QVERIFY2(belowZero.endsWith(QStringLiteral(" in Oct 2026")), qPrintable(belowZero));
    }

    void goalSeekAppliesAsOneStepThatUndoes()
    {
        Desk d;
        // The example must start below zero, or a goal of zero would need no change and leave
        // nothing to undo.
        QVERIFY(d.lowest() < 0);
        // Taken after lowest() has recalculated. The same call comes before the comparison at the
        // end, so both sets of bytes hold derived figures that are up to date.
        const auto before = d.bytes();
        QString answer;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            // The choices are made by position, so reordering either list in the dialog changes
            // what this test asks for.
            Child<QComboBox>(dialog, "floor")->setCurrentIndex(1); // zero
            Child<QComboBox>(dialog, "lever")->setCurrentIndex(1); // the income section
            Click(dialog, "solve");
            answer = Child<QLabel>(dialog, "answer")->text();
            Click(dialog, "apply");
        });
        d.entry(QStringLiteral("&Goal Seek"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QVERIFY2(answer.startsWith(QStringLiteral("Smallest change: +")), qPrintable(answer));
        QVERIFY(d.lowest() >= 0);
        QVERIFY(d.document.isModified());

        // The undo text is refreshed by updateCommands, so it has to run before the text is read.
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Goal Seek"));
        d.frame.undoAction()->trigger();
        QVERIFY(d.lowest() < 0);
        QVERIFY(d.bytes() == before);
    }

    void goalSeekAppliesAsANewScenario()
    {
        Desk d;
        // The new scenario is appended, so the old count is also its index; it is used that way
        // below.
        const int scenarios = d.root().ScenarioCount();
        const int64_t lowest = d.lowest();
        ModalScript script;
        script.then([&](QWidget *dialog) {
            Child<QComboBox>(dialog, "floor")->setCurrentIndex(1);
            Child<QComboBox>(dialog, "lever")->setCurrentIndex(2); // a receipt
            Child<QComboBox>(dialog, "receiptMonth")->setCurrentIndex(0);
            Click(dialog, "solve");
            Click(dialog, "applyNew");
        });
        d.entry(QStringLiteral("&Goal Seek"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(d.root().ScenarioCount(), scenarios + 1);
        QCOMPARE(d.lowest(), lowest); // the scenario itself is left as it was
        // The floor is met in the new scenario, which the view must also have switched to.
        QVERIFY(d.lowest(scenarios) >= 0);
        QCOMPARE(d.frame.view()->SelectedScenario(), scenarios);
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Goal Seek"));
    }

    void goalSeekSaysWhenNoChangeKeepsIt()
    {
        Desk d;
        QString answer;
        // Starts as true, so the test fails if the script never gets to read the button.
        bool applicable = true;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            Child<QComboBox>(dialog, "floor")->setCurrentIndex(2);
            // A floor far beyond what the search range can reach in this workbook.
            Child<QLineEdit>(dialog, "amount")->setText(QStringLiteral("999999999"));
            Click(dialog, "solve");
            answer = Child<QLabel>(dialog, "answer")->text();
            applicable = Child<QPushButton>(dialog, "apply")->isEnabled();
            static_cast<QDialog *>(dialog)->reject();
        });
        d.entry(QStringLiteral("&Goal Seek"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(answer,
                 QStringLiteral("No change within ±100 % (or up to 1,000 × the largest "
                                "monthly figure) keeps it in limit"));
        // Without an answer there is nothing to apply, and the document must stay unmodified.
        QVERIFY(!applicable);
        QVERIFY(!d.document.isModified());
    }

    void sensitivityDrawsATornadoOfEveryItem()
    {
        Desk d;
        size_t rows = 0;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            auto *chart = Child<TornadoChart>(dialog, "tornado");
            rows = chart->sensitivity().rows.size();
            // grab() renders the chart into a pixmap, which runs its painting code without looking
            // at the result.
            QVERIFY(!chart->grab().isNull());
            static_cast<QDialog *>(dialog)->reject();
        });
        d.entry(QStringLiteral("&Sensitivity"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QVERIFY(rows > 3);
    }

    void bridgeExplainsTheComparison()
    {
        Desk d;
        d.frame.updateCommands();
        // A second load of the same file, so the baseline can be edited without touching the open
        // workbook.
        auto baseline = std::make_shared<Storage::Document>(Storage::LoadDocumentFile(
            std::filesystem::path(FLOWMERE_SOURCE_DIR) / "examples" / "example.cfs"));
        // The cast to a reference throws if the item is not an ordinary one, rather than letting
        // the test go on with the wrong item.
        auto &rent = dynamic_cast<Item::CItem &>(
            baseline->root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(
                Item::kExpense, 1));
        // The baseline pays 3,800.00 more rent in June than the open workbook, so the open one
        // ends up better off and the total must be positive.
        rent.expected[5] += 380000;
        // The figure was written directly, so the baseline's balances are stale until it is
        // recalculated.
        baseline->root->Recalculate();
        d.frame.view()->setBaseline(baseline, QStringLiteral("budget.cfs"));
        int64_t total = 0;
        int64_t sum = 0;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            const Analysis::Bridge &bridge = Child<WaterfallChart>(dialog, "waterfall")->bridge();
            total = bridge.total;
            for (const Analysis::BridgeBar &bar : bridge.bars)
                sum += bar.amount;
            static_cast<QDialog *>(dialog)->reject();
        });
        d.entry(QStringLiteral("&Bridge"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QVERIFY(total > 0);
        QCOMPARE(sum, total);
    }

    void scenariosAtAGlanceListsEachScenario()
    {
        Desk d;
        int rows = 0;
        QString last;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            auto *table = Child<QTableWidget>(dialog, "table");
            rows = table->rowCount();
            last = table->item(rows - 1, 0)->text();
            static_cast<QDialog *>(dialog)->reject();
        });
        d.entry(QStringLiteral("Scenarios at a"))->trigger();
        QCOMPARE(script.remaining(), 0);
        // One row for each scenario and one more for the consolidated one, which is last and is
        // reached as scenario -1.
        QCOMPARE(rows, d.root().ScenarioCount() + 1);
        QCOMPARE(last, QString::fromStdU16String(d.root().GetTabView(0).GetScenario(-1).GetName()));
    }
};

QObject *MakeAnalysisTest()
{
    // The object has no parent, so deleting it is up to the caller.
    return new AnalysisTest;
}

#include "analysis_test.moc"
