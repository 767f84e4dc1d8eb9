/*
 * Works the Tax Setup dialog, and the Tax Rate dialog it opens, in the program's own frame on a
 * real document, then checks the workbook, the undo step and, once, the statement printed by the
 * command line program. A Desk supplies frame and document. Opening a dialog blocks until it
 * closes, so its handler is queued in a ModalScript beforehand, and a question or dialog raised
 * inside a handler needs a nested script, queued before the click that raises it. Handlers copy
 * what they see into locals, which are compared once the dialog is gone.
 */
#include "app/dialogs/ctax_rate_dlg.h"
#include "app/dialogs/ctax_setup_dlg.h"
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "app/widgets/cmylistctrl.h"
#include "model/edit/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/document.h"

#include "framedesk.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// FLOWMERE_SOURCE_DIR has to be a string literal from the build, since it is joined with the rest
// of the path at compile time.
const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// The program's frame on a real document: the example workbook, or a new one of a region.
struct Desk : FrameDesk
{
    // With a region number the new-document dialog is answered for it; without one the example
    // workbook is opened.
    explicit Desk(std::optional<int> newRegion = std::nullopt)
    {
        frame.show();
        if (newRegion) {
            ModalScript region;
            // Queued before fileNew(), which does not return until the region dialog has closed.
            // The region button is found by object name, the OK button by its text.
            region.then([r = *newRegion](QWidget *widget) {
                widget->findChild<QRadioButton *>(QStringLiteral("region%1").arg(r))->click();
                for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
                    if (button->text() == QStringLiteral("OK"))
                        button->click();
                }
            });
            frame.fileNew();
        } else {
            frame.openDocument(Example);
        }
        // Brings the menu actions in line with the document. Tests repeat this call after a
        // change, before they read the undo text.
        frame.updateCommands();
    }
    // Relies on Tax Setup being the first entry of the Cashflow menu; the result is null if that
    // menu is not found.
    QAction *taxSetup() const
    {
        QMenu *cashflow = menu(QStringLiteral("&Cashflow"));
        return cashflow ? cashflow->actions().front() : nullptr;
    }
    // Every company of every scenario (consolidated ones too) has the tax as `check` wants.
    void forEachTax(const std::function<void(const Database::CCompany &)> &check)
    {
        // A QCOMPARE that fails inside `check` leaves just that call, so the remaining companies
        // are still visited.
        root().ForEachCompany([&](Database::CCompany &c) { check(c); });
    }
};

// click() does nothing on a disabled button, so tests check isEnabled() where that matters. If the
// click opens a modal dialog, it returns after that dialog has closed.
void Click(QWidget *dialog, const char *button)
{
    Child<QAbstractButton>(dialog, button)->click();
}

// What the user does to pick the next entry of a drop-down list from the keyboard.
void ChooseNext(QComboBox *combo)
{
    // A key press counts as the user's choice and emits activated(), which setCurrentIndex() would
    // not do.
    QTest::keyClick(combo, Qt::Key_Down);
}

QStringList Entries(QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The columns are month, year and rate, as in "Jul", "2012", "12.50".
QStringList Row(const CMyListCtrl *list, int row)
{
    return {list->text(row, 0), list->text(row, 1), list->text(row, 2)};
}

// Reads the first tax type, which the company must have. The order matters, because items refer to
// a code by its position.
std::vector<std::u16string> Codes(const Database::CCompany &company)
{
    std::vector<std::u16string> codes;
    for (const auto &rate : company.GetTaxSetup(0)->rates)
        codes.push_back(rate->code);
    return codes;
}

// Types a rate row into the Tax Rate dialog and presses "Add".
void AddRateRow(QWidget *dialog, const QString &rate, int month, const QString &year)
{
    // `month` is a list index counted from 0, so 6 is July. If the dialog refuses the row, its
    // message opens inside the click on "add", and the caller must have queued the answer.
    Child<QLineEdit>(dialog, "rate")->setText(rate);
    Child<QComboBox>(dialog, "fromMonth")->setCurrentIndex(month);
    Child<QLineEdit>(dialog, "fromYear")->setText(year);
    Click(dialog, "add");
}

} // namespace

class TaxSetupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addOnAWorkbookWithoutTaxCreatesTaxThenDisablesAdd()
    {
        Desk d(9); // a region without tax
        QVERIFY(Edit::TaxTypeNames(d.root()).empty());
        d.frame.activateWindow();
        // Qt matches a shortcut against the active window, so Alt+T would go nowhere before the
        // frame is active.
        QVERIFY(QTest::qWaitForWindowActive(&d.frame));
        QString afterAdd;
        ModalScript script;
        script.then([&](QWidget *widget) {
            auto *dialog = qobject_cast<Dialog::CTax_Setup_Dlg *>(widget);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Tax Setup"));
            // Without a tax type there is nothing to name, so just Add is usable. After one click
            // it is disabled in turn, as a workbook takes a single tax type.
            QVERIFY(Child<QWidget>(dialog, "add")->isEnabled());
            QVERIFY(!Child<QWidget>(dialog, "name")->isEnabled());
            Click(dialog, "add");
            QCOMPARE(Entries(Child<QListWidget>(dialog, "taxTypes")), QStringList{u"TAX"_s});
            QVERIFY(!Child<QWidget>(dialog, "add")->isEnabled());
            QCOMPARE(Child<QComboBox>(dialog, "periodStart")->currentText(), u"January"_s);
            QCOMPARE(Child<QComboBox>(dialog, "periodLength")->currentText(), u"1"_s);
            QCOMPARE(Child<QComboBox>(dialog, "paymentDelay")->currentText(), u"1"_s);
            afterAdd = Child<QLineEdit>(dialog, "name")->text();
            Click(dialog, "cancelClose");
        });
        // Opens the dialog through its shortcut and returns once the handler has closed it.
        QTest::keyClick(&d.frame, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(afterAdd, QStringLiteral("TAX"));
        // Adding reaches the consolidated companies too, each with exactly one tax type.
        d.forEachTax([](const Database::CCompany &c) {
            QCOMPARE(c.taxSetups.Count(), 1);
            QCOMPARE(c.GetTaxSetup(0)->paymentDelay, 1);
        });
        // Add acted at once, though the dialog was cancelled.
        QVERIFY(d.document.isModified());
        // Refreshes the undo action, whose text names the last step.
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Add Tax Type"));
    }

    // With All Companies chosen, a field shows a value just where the companies agree, and saving
    // writes just the fields that were set. Here the period length differs, 2 against 1, and must
    // survive a change of the period start.
    void allCompaniesShowsBlankWhereTheyDifferAndSaveKeepsEach()
    {
        Desk d;
        QVERIFY(Edit::AddCompany(d.root(), u"Second", 1).Done());
        // The new company files monthly; the first every two months.
        d.root().ForEachScenario(
            [](Database::CScenario &s) { s.GetCompany(1).EditTax(0, u"", -1, 1, -1, false); });
        QStringList shown;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            QCOMPARE(Child<QComboBox>(dialog, "company")->currentText(), u"All Companies"_s);
            auto *length = Child<QComboBox>(dialog, "periodLength");
            shown << length->currentText()
                  << Child<QComboBox>(dialog, "periodStart")->currentText();
            QVERIFY(!Child<QWidget>(dialog, "save")->isEnabled());
            ChooseNext(Child<QComboBox>(dialog, "periodStart")); // April to May, for all
            QVERIFY(Child<QWidget>(dialog, "save")->isEnabled());
            // Index -1 means no entry is chosen. Changing another field must not fill this one, or
            // saving would force one length on both companies.
            QCOMPARE(length->currentIndex(), -1);
            Click(dialog, "saveAndClose");
        });
        // Through its toolbar button.
        auto *bar = d.frame.findChild<QToolBar *>(QStringLiteral("CashflowToolBar"));
        qobject_cast<QToolButton *>(bar->widgetForAction(d.taxSetup()))->click();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("April")}));
        // The lengths are still 2 and 1, while the start is 4 everywhere, which is May when
        // January is 0. The inner loop begins at -1 to take in the consolidated company.
        d.root().ForEachScenario([](Database::CScenario &s) {
            QCOMPARE(s.GetCompany(0).GetTaxSetup(0)->periodLength, 2);
            QCOMPARE(s.GetCompany(1).GetTaxSetup(0)->periodLength, 1);
            for (int c = -1; c < 2; ++c)
                QCOMPARE(s.GetCompany(c).GetTaxSetup(0)->periodStart, 4);
        });
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Tax Setup"));
    }

    // Typing a new name and then switching company raises the question whether to save. No throws
    // the typed name away, so the field shows "GST" again and the document stays unmodified.
    void answeringNoBeforeAnotherCompanyDropsTheEdits()
    {
        Desk d;
        QVERIFY(Edit::AddCompany(d.root(), u"Second", 1).Done());
        QString title = QStringLiteral("unset");
        QString question;
        QString nameShown;
        // Starts at a value the check rejects, so the test also fails if the handler never runs.
        // The title "unset" serves the same end, as the real title is empty.
        int unanswered = -1;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            auto *name = Child<QLineEdit>(dialog, "name");
            // Selects the old name so that the typed one replaces it.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("VAT"));
            // A script of its own: a timer does not fire again inside its own handler.
            ModalScript answer;
            answer.then(Press(QMessageBox::No, &title, &question));
            ChooseNext(Child<QComboBox>(dialog, "company")); // the first company
            // The key press has returned by now, so the question has been answered or did not
            // come.
            unanswered = answer.remaining();
            nameShown = name->text();
            Click(dialog, "cancelClose");
        });
        d.taxSetup()->trigger();
        QCOMPARE(unanswered, 0);
        QCOMPARE(question, QStringLiteral("Do You Wish To Save Changes?"));
        QCOMPARE(title, QString());
        QCOMPARE(nameShown, QStringLiteral("GST"));
        d.forEachTax([](const Database::CCompany &c) { QCOMPARE(c.GetTaxSetup(0)->name, u"GST"); });
        QVERIFY(!d.document.isModified());
    }

    void removeAsksFirstAndYesRemovesTheTaxTypeEverywhere()
    {
        Desk d;
        QString question;
        // Both flags start as the opposite of what is expected, so a handler that did not run
        // cannot pass.
        bool addAfterNo = true;
        bool addAfterYes = false;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            {
                // The block ends this script before the next one is queued, so the two answers
                // cannot get mixed up.
                ModalScript no;
                no.then(Press(QMessageBox::No, nullptr, &question));
                Click(dialog, "remove");
            }
            addAfterNo = Child<QWidget>(dialog, "add")->isEnabled();
            ModalScript yes;
            yes.then(Press(QMessageBox::Yes));
            Click(dialog, "remove");
            addAfterYes = Child<QWidget>(dialog, "add")->isEnabled();
            Click(dialog, "cancelClose");
        });
        d.taxSetup()->trigger();
        QCOMPARE(question,
                 QStringLiteral("Are You Sure You Wish To Remove The Selected Tax Type?"));
        QVERIFY(!addAfterNo);
        QVERIFY(addAfterYes);
        // The tax items of the first year go together with the tax type, in each company.
        d.forEachTax([](const Database::CCompany &c) {
            QCOMPARE(c.taxSetups.Count(), 0);
            QCOMPARE(c.GetYear(0).ItemCount(Item::kTax), 0);
        });
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Remove Tax Type"));
        d.frame.undoAction()->trigger();
        // Undoing the one step brings the document back to its unmodified state, with "GST" in
        // place again.
        QVERIFY(!d.document.isModified());
        QCOMPARE(Edit::TaxTypeNames(d.root()), std::vector<std::u16string>{u"GST"});
    }

    // An item stores the position of its code. Once E is removed from E, S, N, Z, the position of
    // S goes from 1 to 0 and that of N from 2 to 1, so the items must be renumbered to keep their
    // codes.
    void removingTheFirstCodeKeepsTheItemsOnTheirCodes()
    {
        Desk d;
        const Database::CYear &year =
            d.root().GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
        // Casting a reference throws if the item has another type. Both references are read again
        // after the dialog, so the edit has to change these very items.
        const auto &sales = dynamic_cast<const Item::CItem &>(year.GetItem(Item::kIncome, 0));
        const auto &wages = dynamic_cast<const Item::CItem &>(year.GetItem(Item::kExpense, 0));
        QCOMPARE(sales.GetTaxRate(0), 1); // "S" of E, S, N, Z
        QCOMPARE(wages.GetTaxRate(0), 2); // "N"
        QStringList left;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            auto *rates = Child<QListWidget>(dialog, "rates");
            QCOMPARE(rates->currentRow(), 0);
            Click(dialog, "removeRate");
            left = Entries(rates);
            // Save stores the change and leaves the dialog open; Save & Close then finds nothing
            // new and must not add a second undo step.
            Click(dialog, "save");
            Click(dialog, "saveAndClose");
        });
        d.taxSetup()->trigger();
        QCOMPARE(left, (QStringList{u"S"_s, u"N"_s, u"Z"_s}));
        d.forEachTax([](const Database::CCompany &c) {
            QCOMPARE(Codes(c), (std::vector<std::u16string>{u"S", u"N", u"Z"}));
        });
        QCOMPARE(sales.GetTaxRate(0), 0);
        QCOMPARE(wages.GetTaxRate(0), 1);
        // Save and Save & Close: one change, one step.
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Tax Setup"));
        d.frame.undoAction()->trigger();
        QVERIFY(!d.document.isModified());
        // Looked up afresh instead of through the references taken before the edit.
        QCOMPARE(d.root().GetTabView(0).GetScenario(0).GetCompany(0).GetTaxSetup(0)->RateCount(),
                 4);
    }

    // Three scripts are nested here: Tax Setup opens Tax Rate, which raises the message about the
    // year. Each is queued inside the handler of the dialog before it.
    void taxRateDialogChecksItsFieldsAndSortsTheRows()
    {
        Desk d;
        QStringList rows;
        QString refusal;
        QString typedCode;
        QStringList entries;
        int unanswered = -1;
        auto fillRate = [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Tax Rate"));
            auto *code = Child<QLineEdit>(dialog, "code");
            // The code takes three characters, so the fourth key press has no effect and "ABC"
            // remains.
            QTest::keyClicks(code, QStringLiteral("ABCD"));
            typedCode = code->text();
            // The rows go in as July 2012, January 2011, January 2012, and the list must show them
            // by date.
            AddRateRow(dialog, QStringLiteral("12.5"), 6, QStringLiteral("2012"));
            AddRateRow(dialog, QStringLiteral("12.5"), 0, QStringLiteral("2011"));
            AddRateRow(dialog, QStringLiteral("12.5"), 0, QStringLiteral("2012"));
            ModalScript message;
            message.then(Press(QMessageBox::Ok, nullptr, &refusal));
            // 1949 lies just below the lowest year, 1950. The row is refused with a message, and
            // the list keeps its three rows.
            AddRateRow(dialog, QStringLiteral("10"), 0, QStringLiteral("1949"));
            unanswered = message.remaining();
            auto *list = Child<CMyListCtrl>(dialog, "rateRows");
            for (int row = 0; row < list->rowCount(); ++row)
                rows << Row(list, row).join(QLatin1Char(' '));
            // Puts a valid year in place of the refused one before OK is pressed.
            Child<QLineEdit>(dialog, "fromYear")->setText(QStringLiteral("2012"));
            Click(dialog, "ok");
        };
        ModalScript script;
        script.then([&](QWidget *setup) {
            ModalScript rate;
            rate.then(fillRate);
            Click(setup, "addRate"); // returns once the Tax Rate dialog has closed
            entries = Entries(Child<QListWidget>(setup, "rates"));
            Click(setup, "saveAndClose");
        });
        d.taxSetup()->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(unanswered, 0);
        QCOMPARE(typedCode, QStringLiteral("ABC"));
        // A new code goes to the end, which leaves the positions of the existing codes, and so the
        // items, untouched.
        QCOMPARE(entries, (QStringList{u"E"_s, u"S"_s, u"N"_s, u"Z"_s, u"ABC"_s}));
        QCOMPARE(rows,
                 (QStringList{u"Jan 2011 12.50"_s, u"Jan 2012 12.50"_s, u"Jul 2012 12.50"_s}));
        QCOMPARE(refusal, QStringLiteral("Enter a number between 1950 and 3000."));
        // Read from the consolidated scenario and company, to show that the new code arrives there
        // as well.
        const Database::CTaxSetup &tax =
            *d.root().GetTabView(0).GetScenario(-1).GetCompany(-1).GetTaxSetup(0);
        QCOMPARE(tax.RateCount(), 5);
        const Database::CTaxRate &added = *tax.GetRate(4);
        QCOMPARE(added.code, u"ABC");
        QCOMPARE(added.subRates.Count(), 3);
        QCOMPARE(added.subRates.At(0)->fromYear, 2011);
        QCOMPARE(added.subRates.At(2)->fromMonth, 6);
        // Rates are whole hundredths of a percent: 12.5 % is 1250.
        QCOMPARE(added.subRates.At(2)->rate, 1250);
    }

    // Follows a rate from the dialog through a saved file into the statement. It is entered under
    // "S", the code that the example's sales carry.
    void savedRatesReachTheStatement()
    {
        Desk d;
        ModalScript script;
        script.then([](QWidget *setup) {
            ModalScript rate;
            rate.then([](QWidget *dialog) {
                // From April 2026, the first month of the example's year 2027, at 12.5 %.
                AddRateRow(dialog, QStringLiteral("12.5"), 3, QStringLiteral("2026"));
                // The new row is the fourth, after the three that "S" already has, because its
                // date is the latest.
                QCOMPARE(Row(Child<CMyListCtrl>(dialog, "rateRows"), 3),
                         (QStringList{u"Apr"_s, u"2026"_s, u"12.50"_s}));
                Click(dialog, "ok");
            });
            auto *rates = Child<QListWidget>(setup, "rates");
            rates->setCurrentRow(1); // "S"
            Click(setup, "editRate");
            QCOMPARE(rate.remaining(), 0);
            Click(setup, "saveAndClose");
        });
        d.taxSetup()->trigger();
        QCOMPARE(script.remaining(), 0);
        QVERIFY(d.document.isModified());

        const QString saved = d.data.filePath(QStringLiteral("taxed.cfs"));
        // save() gives back an error, if there is one, so a false result means success.
        QVERIFY(!d.document.save(saved));
        QProcess cli;
        // A separate process reads the saved file, so the rate can reach the statement through the
        // file alone.
        cli.start(QStringLiteral(FLOWMERE_CLI),
                  {QStringLiteral("statement"), saved, QStringLiteral("--format"),
                   QStringLiteral("json")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonArray lines =
            QJsonDocument::fromJson(cli.readAllStandardOutput()).object()[u"lines"].toArray();
        // Remains -1 if the output is not valid JSON or has no such line, since a failed parse
        // yields an empty list.
        qint64 onSalesApril = -1;
        for (const QJsonValue &line : lines) {
            // The months are indexed by calendar month from 0, so April is 3 although it is the
            // first month of this year. Spaces around the label are ignored.
            if (line[u"label"].toString().trimmed() == QStringLiteral("on Sales"))
                onSalesApril = line[u"monthly"][3].toInteger();
        }
        // April's income is 47,000.00, exclusive of tax: 12.5 % of it.
        QCOMPARE(onSalesApril, qint64(587500));
    }
};

// Gives other code the test object, as the class is local to this source file; the caller owns it.
QObject *MakeTaxSetupTest()
{
    return new TaxSetupTest;
}

#include "taxsetup_test.moc"
