/*
 * Drives the frame's edit commands the way a user would and checks the workbook behind them. A
 * test opens the example workbook through Desk, sets a selection in the view, queues the answers
 * for the coming dialogs in a ModalScript and then triggers a command. The script has to be queued
 * first, because the dialog runs inside the trigger and the checks come after it has closed. Undo
 * and redo are judged by comparing the bytes of the whole document before and after. The enabled
 * states and menu texts are read after updateCommands(), which brings them in line with the
 * selection and the undo history.
 */
#include "app/dialogs/editdialogs.h"
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "app/widgets/cnumberedit.h"
#include "model/workbook.h"
#include "statement/statementline.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"
#include "testsupport.h"

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// FLOWMERE_SOURCE_DIR has to be a string literal from the build, since it is joined to the rest of
// the path at compile time.
const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// The example workbook in the program's frame, on a real document.
struct Desk : FrameDesk
{
    Desk()
    {
        frame.show();
        frame.openDocument(Example);
        frame.updateCommands();
    }
    // The entries of a menu as shown: texts, "-" for a separator.
    QStringList entries(const QString &title) const
    {
        // The texts are returned raw, with mnemonic ampersands and trailing blanks, so an expected
        // list has to hold them too.
        QStringList texts;
        for (QAction *action : menu(title)->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

QStringList Strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Fills the named line edits of the dialog and confirms it.
ModalScript::Action Fill(QList<std::pair<QString, QString>> fields)
{
    // The fields are captured by value because the action runs later, when the dialog is up and
    // Fill has long returned. A failed QVERIFY in here leaves only this lambda, not the test that
    // queued it.
    return [fields](QWidget *widget) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        QVERIFY(dialog);
        for (const auto &[name, text] : fields) {
            auto *edit = dialog->findChild<QLineEdit *>(name);
            QVERIFY2(edit, qPrintable(name));
            edit->setText(text);
        }
        // Confirms through accept(), so the dialog's own checks of its fields still run.
        dialog->accept();
    };
}

} // namespace

// Each private slot is one test. Those that need a workbook build their own Desk, so an edit in
// one test is not seen by the next.
class EditTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menusHoldTheCommandsInOrder()
    {
        // The blanks at the end of the entries are part of the texts compared, two of them after
        // "&Delete Item".
        Desk d;
        QCOMPARE(d.entries(QStringLiteral("Cashf&low")),
                 Strings({"&Tax Setup ", "Display &Options ", "-", "&Import ", "Export To E&xcel ",
                          "-", "Add &Scenario ", "Edit Scenario ", "Remove Scenario ", "-",
                          "Add &Company ", "Edit Company ", "Remove Company ", "-", "Add &Year ",
                          "Edit Year ", "Remove Year "}));
        QCOMPARE(d.entries(QStringLiteral("Ite&m")),
                 Strings({"&Edit Item ", "-", "&Add Item ", "&Merge Item ", "&Delete Item  ", "-",
                          "&Hide Item ", "&Unhide Item "}));
        QCOMPARE(d.frame.commandAction(Edit::Command::AddYear)->shortcut(),
                 QKeySequence(QStringLiteral("Alt+Y")));
        QCOMPARE(d.frame.commandAction(Edit::Command::AddYear)->statusTip(),
                 QStringLiteral("Add Year"));
        QCOMPARE(d.frame.redoAction()->shortcuts().size(), 2);
    }

    void enableRulesFollowThePosition()
    {
        Desk d;
        CFlowmereStdView *view = d.frame.view();
        // Refreshes the commands before it reads the state, so each check sees the selection made
        // just above it.
        auto enabled = [&](Edit::Command command) {
            d.frame.updateCommands();
            return d.frame.commandAction(command)->isEnabled();
        };
        using C = Edit::Command;
        view->SetSelectedScenario(0);
        view->SetSelectedCompany(0);
        view->SetSelectedYear(0);
        QVERIFY(enabled(C::EditScenario));
        QVERIFY(enabled(C::RemoveScenario)); // two scenarios
        QVERIFY(!enabled(C::RemoveCompany)); // one company
        QVERIFY(enabled(C::AddItem));
        // Index -1 is the consolidated scenario. It is no scenario of its own to edit, and its
        // years cannot be edited either.
        view->SetSelectedScenario(-1);
        QVERIFY(!enabled(C::EditScenario));
        QVERIFY(!enabled(C::EditYear));
        view->SetSelectedScenario(0);
        // Years are counted from 0, so the index equal to YearCount() is the tab just past the
        // last year.
        view->SetSelectedYear(d.root().YearCount()); // the Graphs tab
        QVERIFY(!enabled(C::AddItem));
        QVERIFY(!enabled(C::EditYear));
        view->SetSelectedYear(0);

        Database::ModelAddress line;
        // The view turns the section of a statement line into a kind of item. The bank line can be
        // neither deleted nor hidden, while an expense can be deleted.
        line.kind = Statement::kBankSection;
        line.item = 0;
        view->SelectItem(line);
        QCOMPARE(view->SelectedItemKind(), int(Item::kBank));
        QVERIFY(!enabled(C::DeleteItem));
        QVERIFY(!enabled(C::HideItem));
        line.kind = Statement::kExpensesSection;
        view->SelectItem(line);
        QCOMPARE(view->SelectedItemKind(), int(Item::kExpense));
        QVERIFY(enabled(C::DeleteItem));
        // Merging takes a second item of the same kind, so the expected state is worked out from
        // the workbook instead of being fixed.
        QCOMPARE(enabled(C::MergeItem), d.root().ItemCount(Item::kExpense) > 1);
    }

    void addScenarioFromTheMenuThenUndoAndRedo()
    {
        Desk d;
        const auto before = d.bytes();
        const int scenarios = d.root().ScenarioCount();
        // Declared before the trigger, which does not return until the dialog has been answered.
        ModalScript script;
        script.then(Fill({{QStringLiteral("name"), QStringLiteral("  Pessimistic ")},
                          {QStringLiteral("weighting"), QStringLiteral("20")}}));
        d.frame.commandAction(Edit::Command::AddScenario)->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(d.root().ScenarioCount(), scenarios + 1);
        // The blanks around the typed name are gone, and the new scenario stands at the old count:
        // with two scenarios before, at index 2.
        QCOMPARE(d.root().GetTabView(0).GetScenario(scenarios).name, u"Pessimistic");
        QCOMPARE(d.frame.view()->SelectedScenario(), scenarios);
        QVERIFY(d.document.isModified());
        const auto after = d.bytes();

        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Add Scenario"));
        QCOMPARE(d.frame.undoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        d.frame.undoAction()->trigger();
        QVERIFY(d.bytes() == before);
        QVERIFY(!d.document.isModified()); // back at the loaded state
        // The scenario that was selected no longer exists after the undo, so the selection must
        // have moved to an index that does.
        QVERIFY(d.frame.view()->SelectedScenario() < d.root().ScenarioCount());
        d.frame.updateCommands();
        QCOMPARE(d.frame.redoAction()->text(), QStringLiteral("&Redo Add Scenario"));
        d.frame.redoAction()->trigger();
        QVERIFY(d.bytes() == after);
        QVERIFY(d.document.isModified());
    }

    // A scenario tab dragged past the next one moves the scenario; Undo takes the move back and
    // Redo makes it again.
    void aDraggedScenarioTabIsOneStepToUndo()
    {
        Desk d;
        CFlowmereStdView *view = d.frame.view();
        QTest::qWait(20); // the first paint lays the tabs out
        // A copy, so that first and last stay usable when the view lays out its tabs anew during
        // the drag.
        const std::vector<View::Tab> tabs = view->tabRows().scenarios;
        QVERIFY(tabs.size() >= 3); // the consolidated scenario and two of its own
        const View::Tab &first = tabs[tabs.size() - 2];
        const View::Tab &last = tabs.back();
        const auto before = d.bytes();
        const auto name = [&d](int index) {
            return d.root().GetTabView(0).GetScenario(index).name;
        };
        // Taken before the drag, since afterwards the same index holds another scenario.
        const std::u16string moved = name(first.index);
        const QPoint from = first.rect.center();
        // The drop point lies 5 pixels beyond the right edge of the last tab, at the height where
        // the drag began.
        const QPoint to(last.rect.right() + 5, from.y());
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // A stop halfway gives the view a move on the way, as a dragging hand would.
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        QVERIFY(name(last.index) == moved);
        QVERIFY(d.bytes() != before);

        d.frame.updateCommands();
        QVERIFY(d.frame.undoAction()->isEnabled());
        d.frame.undoAction()->trigger();
        QTest::qWait(20); // the paint brings the derived figures up to date
        QVERIFY(d.bytes() == before);
        d.frame.updateCommands();
        d.frame.redoAction()->trigger();
        QVERIFY(name(last.index) == moved);
    }

    void removingAYearAsksFirst()
    {
        Desk d;
        const int years = d.root().YearCount();
        QVERIFY(years >= 2);
        // Selects the last year, whose index is out of use once that year is removed. This is why
        // the selection is expected back at 0 in the end.
        d.frame.view()->SetSelectedYear(years - 1);
        d.frame.updateCommands();
        QString title;
        QString text;
        ModalScript no;
        // Press answers the message box and copies its title and text out for the checks below.
        // After No the number of years must be unchanged.
        no.then(Press(QMessageBox::No, &title, &text));
        d.frame.commandAction(Edit::Command::RemoveYear)->trigger();
        QCOMPARE(title, QStringLiteral("Confirmation"));
        QCOMPARE(text, QStringLiteral("Are you sure you want to delete the current year?"));
        QCOMPARE(d.root().YearCount(), years);
        ModalScript yes;
        yes.then(Press(QMessageBox::Yes));
        d.frame.commandAction(Edit::Command::RemoveYear)->trigger();
        QCOMPARE(d.root().YearCount(), years - 1);
        QCOMPARE(d.frame.view()->SelectedYear(), 0);
    }

    void addItemStaysOpenForSeveralNames()
    {
        Desk d;
        const int expenses = d.root().ItemCount(Item::kExpense);
        ModalScript script;
        script.then([](QWidget *widget) {
            auto *dialog = qobject_cast<Dialog::CAddItemDlg *>(widget);
            QVERIFY(dialog);
            // This button stands for the expense kind, as the count of expenses checked at the end
            // shows.
            dialog->findChild<QAbstractButton *>(QStringLiteral("kind2"))->click();
            dialog->findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Rent"));
            auto *insert = dialog->findChild<QPushButton *>(QStringLiteral("insert"));
            insert->click();
            // Three clicks on Insert make only two items: the first click clears the name, and an
            // empty name adds nothing.
            insert->click(); // the name field is empty now
            dialog->findChild<QLineEdit *>(QStringLiteral("name"))
                ->setText(QStringLiteral("Power"));
            insert->click();
            dialog->findChild<QPushButton *>(QStringLiteral("close"))->click();
        });
        d.frame.commandAction(Edit::Command::AddItem)->trigger();
        QCOMPARE(d.root().ItemCount(Item::kExpense), expenses + 2);
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Add Item"));
    }

    void companySharesAreShownSetAndUndone()
    {
        Desk d;
        d.frame.view()->SetSelectedScenario(0);
        d.frame.view()->SetSelectedCompany(0);
        d.frame.updateCommands();
        // Reads the share afresh from the workbook on each call, so the same lambda serves before
        // the edit, after it and after the undo.
        auto shareOf = [&](int scenario, int company) {
            return d.root().GetTabView(0).GetScenario(scenario).GetCompany(company).share;
        };
        const double before = shareOf(0, 0);
        QString shown;
        ModalScript script;
        // Notes the share as the dialog proposes it, then fills in the new one and confirms at
        // once by calling Fill's action directly.
        script.then([&](QWidget *widget) {
            shown = widget->findChild<QLineEdit *>(QStringLiteral("share"))->text();
            Fill({{QStringLiteral("share"), QStringLiteral("62.5")}})(widget);
        });
        d.frame.commandAction(Edit::Command::EditCompany)->trigger();
        QCOMPARE(script.remaining(), 0);
        // The share is kept as a fraction and shown as a percentage with two decimals. Times 10000
        // it becomes hundredths of a percent, so 0.625 gives 6250, shown as 62.50. Rounding takes
        // out the small errors of binary fractions.
        QCOMPARE(shown, CNumberEdit::FormatHundredths(std::llround(before * 10000)));
        // The share belongs to the company in all scenarios, so the loop starts at -1 to take in
        // the consolidated one.
        for (int scenario = -1; scenario < d.root().ScenarioCount(); ++scenario)
            QCOMPARE(shareOf(scenario, 0), 0.625);
        d.frame.undoAction()->trigger();
        QCOMPARE(shareOf(0, 0), before);

        // Out of range: the field's message, and the dialog stays.
        QString text;
        script.then([&](QWidget *widget) {
            auto *dialog = static_cast<QDialog *>(widget);
            widget->findChild<QLineEdit *>(QStringLiteral("share"))
                ->setText(QStringLiteral("100.5"));
            // The message box opens within accept(), so its answer needs a script of its own,
            // queued before that call.
            ModalScript inner;
            inner.then(Press(QMessageBox::Ok, nullptr, &text));
            dialog->accept();
            QVERIFY(dialog->isVisible());
            // The refused dialog is still open and must be closed here, or the trigger below would
            // not return.
            dialog->reject();
        });
        d.frame.commandAction(Edit::Command::EditCompany)->trigger();
        QCOMPARE(text, QStringLiteral("Enter a number between 0 and 100."));
        QCOMPARE(shareOf(0, 0), before);

        // A new company takes the share typed, or the whole when left at 100.
        const int companies = d.root().CompanyCount();
        // The new company stands at the old count, and its 40 percent is stored as 0.4.
        script.then(Fill({{QStringLiteral("name"), QStringLiteral("Branch")},
                          {QStringLiteral("share"), QStringLiteral("40")}}));
        d.frame.commandAction(Edit::Command::AddCompany)->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(d.root().CompanyCount(), companies + 1);
        QCOMPARE(shareOf(0, companies), 0.4);
    }

    void yearDialogRefusesNumbersOutOfRange()
    {
        // A proposal after 3000 cannot be confirmed, though its field is disabled.
        Dialog::CYearDlg dialog(3001, 3, 12, false, true);
        QString text;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &text));
        // The dialog is not shown here; accept() is called directly and raises the message itself.
        // Its result must then still be something other than Accepted.
        dialog.accept();
        QCOMPARE(text, QStringLiteral("Enter an integer between 1950 and 3000."));
        QVERIFY(dialog.result() != QDialog::Accepted);

        Dialog::CYearDlg months(2026, 3, 12, true, false);
        // Letters are no whole number and give another message than a number out of range. After
        // the correction to 6 the same dialog can be confirmed.
        months.findChild<QLineEdit *>(QStringLiteral("months"))->setText(QStringLiteral("six"));
        ModalScript again;
        again.then(Press(QMessageBox::Ok, nullptr, &text));
        months.accept();
        QCOMPARE(text, QStringLiteral("Enter an integer."));
        months.findChild<QLineEdit *>(QStringLiteral("months"))->setText(QStringLiteral("6"));
        months.accept();
        QCOMPARE(months.result(), int(QDialog::Accepted));
        QCOMPARE(months.months(), 6);
    }

    void contextMenuFollowsWhereTheClickLands()
    {
        Desk d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.frame));
        // The tab rectangles come from painting, so the view has to be painted before they are
        // read.
        d.frame.view()->repaint();
        const View::TabRows &tabs = d.frame.view()->tabRows();
        QVERIFY(!tabs.years.empty());
        // The caller owns the menu returned, hence the unique_ptr. The actions in it are the
        // frame's own, which is why the checks can compare pointers.
        std::unique_ptr<QMenu> years(d.frame.contextMenuAt(tabs.years.front().rect.center()));
        QVERIFY(years);
        QCOMPARE(years->actions().size(), 3);
        QCOMPARE(years->actions().front(), d.frame.commandAction(Edit::Command::AddYear));
        QVERIFY(!tabs.scenarios.empty());
        std::unique_ptr<QMenu> scenarios(
            d.frame.contextMenuAt(tabs.scenarios.front().rect.center()));
        QCOMPARE(scenarios->actions().back(), d.frame.commandAction(Edit::Command::RemoveScenario));
        // A point 40 pixels below the year panel, which falls on the statement itself and so
        // brings up the item commands.
        const QPoint statement(tabs.yearPanel.center().x(), tabs.yearPanel.bottom() + 40);
        std::unique_ptr<QMenu> items(d.frame.contextMenuAt(statement));
        QVERIFY(items);
        QVERIFY(items->actions().contains(d.frame.commandAction(Edit::Command::HideItem)));
    }
};

// Lets the test runner make the test without seeing its class, which exists only in this source
// file. The caller takes ownership of the object.
QObject *MakeEditTest()
{
    return new EditTest;
}

#include "edit_test.moc"
