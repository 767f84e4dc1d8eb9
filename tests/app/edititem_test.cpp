/*
 * Exercises the Edit Item dialog on a small workbook built for each test. Desk makes the workbook
 * from a Shape, stores it to a file and opens that file in the frame, so a test starts from a
 * freshly loaded document. A test then selects a statement line, queues a body with Inside and
 * opens the dialog by menu, shortcut or double-click; the body works the dialog's fields and
 * buttons while it is up. What was seen is kept in locals and checked after the dialog has closed,
 * together with the figures stored. Amounts are whole hundredths, and months are indexed by the
 * calendar from January as 0, wherever the year starts.
 */
#include "app/dialogs/cedit_item.h"
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"
#include "app/widgets/cnumberedit.h"
#include "model/items.h"
#include "model/workbook.h"
#include "statement/statementline.h"
#include "storage/document.h"
#include "storage/newdocument.h"
#include "view/cflowmerestdview.h"

#include "app/frame/usersettings.h"
#include "framedesk.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using Dialog::CEdit_Item;

// Reaches an item of the first scenario's first company. The cast to a reference throws
// std::bad_cast when the item there is not an Item::CItem, so it suits only kinds that are kept as
// one.
Item::CItem &Ordinary(Database::CPERT &root, int kind, int index, int year = 0)
{
    return dynamic_cast<Item::CItem &>(
        root.GetTabView(0).GetScenario(0).GetCompany(0).GetYear(year).GetItem(kind, index));
}

// The shape of a fixture: how many years, the first year's start and length, and whether the
// workbook has a tax. Items: Sales (income), Rent (expense), Van (capital expense), Car loan.
struct Shape
{
    // The tests fill these fields by position, as in {1, 3, 9}, so their order must not change
    // without the tests.
    int years = 1;
    // Counted from January as 0, so 3 is April.
    int startMonth = 3;
    // Applies to the first year only; later years keep twelve months.
    int months = 12;
    bool tax = false;
    bool loan = true;
    // Adds "Hire purchase" as the first capital payment.
    bool payment = false;
};

// A workbook of the test's making in the program's frame, opened from its file.
struct Desk : FrameDesk
{
    explicit Desk(const Shape &shape = {})
    {
        Storage::Document document;
        // The second argument decides whether the new workbook has a tax line: 0 gives one, 9 does
        // not. The date is fixed, so the fixture does not depend on the day it runs.
        Storage::NewDocument(document, shape.tax ? 0 : 9, {2026, 3, 15});
        Database::CPERT &root = *document.root;
        while (root.YearCount() < shape.years) {
            // Looked up anew on each pass, so the year just added is the last one and the next
            // number follows from it.
            const Database::CCompany &any = root.GetTabView(0).GetScenario(-1).GetCompany(-1);
            root.AddYear(any.GetYear(any.YearCount() - 1).yearNumber + 1, 3, 12, 0);
        }
        // The shape is written into each company, so that all of them agree on the months of a
        // year. {1, 3, 9} gives April to December, the indexes 3 to 11.
        root.ForEachCompany([&](Database::CCompany &company) {
            company.GetYear(0).startMonth = shape.startMonth;
            company.GetYear(0).monthCount = shape.months;
            for (int y = 1; y < company.YearCount(); ++y)
                company.GetYear(y).startMonth = shape.startMonth;
        });
        // Each of these is the first item of its kind, so the tests find it at index 0 and in row
        // 0 of its section.
        root.AddItem(u"Sales", Item::kIncome);
        root.AddItem(u"Rent", Item::kExpense);
        root.AddItem(u"Van", Item::kCapitalExpense);
        if (shape.loan)
            root.AddItem(u"Car loan", Item::kLoan);
        if (shape.payment)
            root.AddItem(u"Hire purchase", Item::kCapitalPayment);
        path = data.path() + QStringLiteral("/fixture.cfs");
        // Going through a stored file, and not handing over the document in memory, lets the frame
        // load it as it would a user's. The document then starts unmodified and with nothing to
        // undo.
        const std::vector<uint8_t> bytes = Storage::StoreDocument(document);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        // Closing writes out what is still buffered, which has to happen before the frame reads
        // the file.
        file.close();
        frame.show();
        frame.openDocument(path);
        frame.updateCommands();
        // Shortcuts and double-clicks reach an active window only.
        frame.activateWindow();
        // A window that stays inactive gives only a warning; the test goes on, and the checks that
        // rely on keys may then fail.
        if (!QTest::qWaitForWindowActive(&frame))
            qWarning("the frame did not become active");
    }
    CFlowmereStdView *view() { return frame.findChild<CFlowmereStdView *>(); }
    // A selection made just before changes what is enabled, so the menu is opened and hidden once
    // before its entry is handed out.
    QAction *itemMenuEntry(const QString &text)
    {
        if (QMenu *item = menu(QStringLiteral("&Item"))) {
            item->popup({}); // the enable rules run as the menu opens
            item->hide();
        }
        return menuEntry(QStringLiteral("&Item"), text);
    }
    // Selects a statement line: section and row.
    void select(int section, int row)
    {
        Database::ModelAddress line;
        line.kind = section;
        line.item = row;
        view()->SelectItem(line);
    }

    QString path;
};

// Runs body on the Edit Item dialog; the dialog is closed afterwards whatever body did.
ModalScript::Action Inside(std::function<void(CEdit_Item &)> body)
{
    // The body is copied into the action, but the locals it captures by reference belong to the
    // test. They have to live until the dialog has closed, which they do as the trigger waits for
    // it.
    return [body](QWidget *widget) {
        auto *dialog = qobject_cast<CEdit_Item *>(widget);
        if (!dialog) {
            qWarning("expected the Edit Item dialog");
            // An unexpected dialog is closed without running the body, or the trigger would wait
            // for it for ever.
            static_cast<QDialog *>(widget)->reject();
            return;
        }
        // Only an active window gives its fields the keyboard focus, and the bodies depend on that
        // for typing and for leaving a field.
        dialog->activateWindow();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            qWarning("the Edit Item dialog did not become active");
        body(*dialog);
        // A body may have closed the dialog itself. If it did not, or returned early on a failed
        // check, the dialog is ended here so that the test can go on.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    };
}

QPushButton *ButtonOf(QWidget &dialog, const QString &text)
{
    // Compares the whole text, mnemonics included: "&Save && Close" is the button that reads "Save
    // & Close". With no match it returns null, which the callers do not expect.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// The month is the calendar index, not the place in the year: Field(dialog, 0, 4) finds
// "value0_4", which is May in the first row.
CNumberEdit *Field(QWidget &dialog, int row, int month)
{
    return dialog.findChild<CNumberEdit *>(QStringLiteral("value%1_%2").arg(row).arg(month));
}

QCheckBox *Percent(QWidget &dialog, int month)
{
    return dialog.findChild<QCheckBox *>(QStringLiteral("percent%1").arg(month));
}

QString NameShown(QWidget &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("name"))->text();
}

// Types into a field as a user does: focus, select all, keys.
void Type(CNumberEdit *field, const QString &keys)
{
    // With all the text selected, the first key replaces the old figure. Sending keys instead of
    // setting the text lets the field refuse single characters, as the test with "12a" needs.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
}

} // namespace

// Each test makes its own Desk. A slot ending in _data supplies the rows for the test of the same
// name, which runs once for each row.
class EditItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aNineMonthYearShowsItsMonthsInYearOrder()
    {
        Desk d({1, 3, 9});
        d.select(Statement::kExpensesSection, 0);
        QList<int> shown;
        QList<int> hidden;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            // Settles the positions of the labels, which are compared by height below.
            dialog.layout()->activate();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Item"));
            QCOMPARE(NameShown(dialog), QStringLiteral("Rent"));
            int lastY = -1;
            for (int m : {3, 4, 5, 6, 7, 8, 9, 10, 11}) {
                auto *label = dialog.findChild<QLabel *>(QStringLiteral("month%1").arg(m));
                // A month counts only when its label is visible and lies lower than the one
                // before, so the list proves the order as well as the presence.
                if (label->isVisibleTo(&dialog) && label->y() > lastY)
                    shown << m;
                lastY = label->y();
            }
            for (int m : {0, 1, 2}) {
                // A month outside the year must lose its label, its figure and its percentage box;
                // one of them left visible keeps it out of the list.
                if (!dialog.findChild<QLabel *>(QStringLiteral("month%1").arg(m))
                         ->isVisibleTo(&dialog)
                    && !Field(dialog, 0, m)->isVisibleTo(&dialog)
                    && !Percent(dialog, m)->isVisibleTo(&dialog))
                    hidden << m;
            }
        }));
        // Alt+E, as a user opens it.
        QTest::keyClick(&d.frame, Qt::Key_E, Qt::AltModifier);
        // Shows that Alt+E did open the dialog, as the action was used up.
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(shown, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(hidden, (QList<int>{0, 1, 2}));
    }

    void aTypedFigureIsShownStoredAndUndoneInOneStep()
    {
        Desk d;
        Ordinary(d.root(), Item::kExpense, 0).expected[5] = 4242;
        // Recording closes the set-up as a step of its own, so that the later undo goes back to it
        // and not past it.
        d.document.record(QStringLiteral("Set up"));
        // Undo brings back every typed figure; the derived ones are computed again from them.
        d.root().RecalculateChanges();
        // Taken after the recalculation, because the bytes hold derived figures as well. The same
        // call is made after the undo, before the two are compared.
        const std::vector<uint8_t> before = d.bytes();
        d.select(Statement::kExpensesSection, 0);
        QString shown;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            Type(Field(dialog, 0, 3), QStringLiteral("1234.5"));
            // Moving the focus away makes the field format its text: 1234.5 becomes 1,234.50,
            // stored as 123450.
            Field(dialog, 0, 4)->setFocus();
            shown = Field(dialog, 0, 3)->text();
            Type(Field(dialog, 0, 4), QStringLiteral("12a"));
            // Zero replaces the 4242 set up above, so the undo has an old figure to bring back and
            // not just an empty month.
            Type(Field(dialog, 0, 5), QStringLiteral("0"));
            ButtonOf(dialog, QStringLiteral("&Save && Close"))->click();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(shown, QStringLiteral("1,234.50"));
        // Looked up after the dialog has closed, to read what was stored.
        const Item::CItem &rent = Ordinary(d.root(), Item::kExpense, 0);
        QCOMPARE(rent.expected[3], int64_t(123450));
        QCOMPARE(rent.expected[4], int64_t(1200)); // the letter was refused
        QCOMPARE(rent.expected[5], int64_t(0));
        QVERIFY(d.document.isModified());

        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Edit Item"));
        d.frame.undoAction()->trigger();
        d.root().RecalculateChanges();
        QVERIFY(d.bytes() == before);
        QCOMPARE(Ordinary(d.root(), Item::kExpense, 0).expected[5], int64_t(4242));
    }

    void thePercentageToggleConvertsOrExchanges()
    {
        Desk d;
        // April has an income of 20,000.00 and a rent of 5,000.00. The rent as a percentage is
        // then 25.00, and a second click turns it back into the amount.
        Ordinary(d.root(), Item::kIncome, 0).expected[3] = 2000000;
        Ordinary(d.root(), Item::kExpense, 0).expected[3] = 500000;
        d.document.record(QStringLiteral("Set up"));
        d.select(Statement::kExpensesSection, 0);
        QStringList seen;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            Percent(dialog, 3)->click();
            seen << Field(dialog, 0, 3)->text();
            Percent(dialog, 3)->click();
            seen << Field(dialog, 0, 3)->text();
            // May has no income: the figure and the reserve change places.
            Type(Field(dialog, 0, 4), QStringLiteral("314"));
            // With no income there is nothing to take a percentage of. The field shows the
            // reserve, 0.00, and the next click brings 314.00 back unharmed.
            Percent(dialog, 4)->click();
            seen << Field(dialog, 0, 4)->text();
            Percent(dialog, 4)->click();
            seen << Field(dialog, 0, 4)->text();
            // A third click leaves April on its percentage for the save, hence basis 1 and a
            // percentage of 2500, which is 25.00 in hundredths.
            Percent(dialog, 3)->click();
            ButtonOf(dialog, QStringLiteral("S&ave"))->click();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("25.00"), QStringLiteral("5,000.00"),
                              QStringLiteral("0.00"), QStringLiteral("314.00")}));
        const Item::CItem &rent = Ordinary(d.root(), Item::kExpense, 0);
        QCOMPARE(rent.basis[3], 1);
        QCOMPARE(rent.percentage[3], int64_t(2500));
        QCOMPARE(rent.expected[4], int64_t(31400));
    }

    void closingWithChangesAsksFirst()
    {
        Desk d;
        d.select(Statement::kExpensesSection, 0);
        const std::vector<uint8_t> before = d.bytes();
        QString question;
        QString title;
        bool stillOpen = false;
        int unanswered = -1;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            // The dialog's own questions, answered from inside it.
            ModalScript answers;
            answers.then(Press(QMessageBox::No, &title, &question)).then(Press(QMessageBox::Yes));
            Type(Field(dialog, 0, 6), QStringLiteral("99"));
            ButtonOf(dialog, QStringLiteral("&Cancel/Close"))->click();
            // Read between the two clicks, the only moment that tells the effect of No from that
            // of Yes.
            stillOpen = dialog.isVisible();
            ButtonOf(dialog, QStringLiteral("&Cancel/Close"))->click();
            // Read here because the script is gone when the body ends; 0 means that both questions
            // were asked.
            unanswered = answers.remaining();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(unanswered, 0);
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(question, QStringLiteral("Are you sure you want to lose any changes?"));
        QVERIFY(stillOpen);
        // The typed 99 must have left no trace: the bytes are the same, the document is unmodified
        // and there is no step to undo.
        QVERIFY(d.bytes() == before);
        QVERIFY(!d.document.isModified());
        QVERIFY(!d.document.canUndo());

        // Without changes it closes at once.
        ModalScript quiet;
        bool closed = false;
        quiet.then(Inside([&](CEdit_Item &dialog) {
            ButtonOf(dialog, QStringLiteral("&Cancel/Close"))->click();
            // Read within the body, before Inside would close a dialog left open and hide the
            // difference.
            closed = !dialog.isVisible();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QVERIFY(closed);
    }

    void changingAnExpenseToACapitalPaymentMovesIt()
    {
        // This shape has a loan and a payment. Hire purchase already stands at index 0 of the
        // capital payments, so the moved Rent is expected at index 1.
        Desk d({1, 3, 12, false, true, true});
        Ordinary(d.root(), Item::kExpense, 0).expected[7] = 8800;
        d.document.record(QStringLiteral("Set up"));
        d.select(Statement::kExpensesSection, 0);
        Edit::ItemRef shown;
        QString type;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("itemType"));
            QCOMPARE(combo->count(), 6);
            combo->setCurrentIndex(combo->findText(QStringLiteral("Capital Payment")));
            ButtonOf(dialog, QStringLiteral("S&ave"))->click();
            // The dialog has to stay with the item after the save, although its kind and index
            // have both changed.
            shown = dialog.place().item;
            type = combo->currentText();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(shown, (Edit::ItemRef{Item::kCapitalPayment, 1}));
        QCOMPARE(type, QStringLiteral("Capital Payment"));
        QCOMPARE(d.root().ItemCount(Item::kExpense), 0);
        // The figure of 88.00 for August moves along with the item.
        QCOMPARE(Ordinary(d.root(), Item::kCapitalPayment, 1).expected[7], int64_t(8800));
    }

    void deletingShowsTheNextItemInOrder_data()
    {
        // The names and types of the columns must match those fetched in the test. The rows cover
        // the ways on from a deleted item: to a payment, to the tax line when there is none, and
        // from the last loan round to the bank account.
        QTest::addColumn<bool>("payment");
        QTest::addColumn<bool>("tax");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("shownKind");
        QTest::newRow("the only loan: the bank account")
            << false << false << int(Statement::kLoansSection) << int(Item::kBank);
        QTest::newRow("the only capital expense: the payment")
            << true << false << int(Statement::kCapitalExpensesSection)
            << int(Item::kCapitalPayment);
        QTest::newRow("no payment: the tax line")
            << false << true << int(Statement::kCapitalExpensesSection) << int(Item::kTax);
    }
    void deletingShowsTheNextItemInOrder()
    {
        QFETCH(bool, payment);
        QFETCH(bool, tax);
        QFETCH(int, section);
        QFETCH(int, shownKind);
        // The loan is in all three cases. In the one without a payment the tax line still comes
        // before it.
        Desk d({1, 3, 12, tax, true, payment});
        d.select(section, 0);
        Edit::ItemRef shown;
        QString question;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            ModalScript answers;
            answers.then(Press(QMessageBox::Yes, nullptr, &question));
            ButtonOf(dialog, QStringLiteral("&Delete Item"))->click();
            // Read after the question was answered with Yes, so it names the item shown in place
            // of the deleted one.
            shown = dialog.place().item;
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(question, QStringLiteral("Are you sure you want to delete this item?"));
        QCOMPARE(shown, (Edit::ItemRef{shownKind, 0}));
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Delete Item"));
    }

    void copyDownFromTheThirdMonthFillsTheRestOfTheYear()
    {
        Desk d;
        Item::CItem &rent = Ordinary(d.root(), Item::kExpense, 0);
        // Each month gets a figure of its own, from 100 in January to 1200 in December, so a
        // copied month can be told from an untouched one.
        for (size_t m = 0; m < 12; ++m)
            rent.expected[m] = int64_t(m + 1) * 100;
        d.document.record(QStringLiteral("Set up"));
        d.select(Statement::kExpensesSection, 0);
        bool enabledBefore = true;
        bool enabledOnMonth = false;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            QPushButton *copy = ButtonOf(dialog, QStringLiteral("Copy Down"));
            // No month has the focus yet, so there is nothing to copy from and the button is
            // disabled.
            enabledBefore = copy->isEnabled();
            Field(dialog, 0, 5)->setFocus(); // June, the year's third month
            enabledOnMonth = copy->isEnabled();
            copy->click();
            ButtonOf(dialog, QStringLiteral("&Save && Close"))->click();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QVERIFY(!enabledBefore);
        QVERIFY(enabledOnMonth);
        // Listed from January. June's 600 goes to the months after it, up to December, and on to
        // January, February and March, which end a year begun in April. April and May come before
        // June in that year and keep 400 and 500.
        const std::array<int64_t, 12> expected = {600, 600, 600, 400, 500, 600,
                                                  600, 600, 600, 600, 600, 600};
        QCOMPARE(Ordinary(d.root(), Item::kExpense, 0).expected, expected);
    }

    void navigationStopsAtTheEndsAndMovesTheTabs()
    {
        Desk d({2});
        // Starts in the second of two years and on the loan, the last item, so that both Next Year
        // and Next Item have nowhere to go.
        d.view()->SetSelectedYear(1);
        d.select(Statement::kLoansSection, 0);
        QList<bool> states;
        QString yearShown;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            // The states follow the order of this list. With one scenario and one company, the
            // last two are disabled as well.
            for (const char *text : {"Next Year", "Next Item", "Previous Year", "Previous Item",
                                     "Next Scenario", "Next Company"})
                states << ButtonOf(dialog, QString::fromUtf8(text))->isEnabled();
            ButtonOf(dialog, QStringLiteral("Previous Year"))->click();
            yearShown = dialog.findChild<QLabel *>(QStringLiteral("year"))->text();
            ButtonOf(dialog, QStringLiteral("Previous Item"))->click();
            // The item before the loan is the bank account; this adds the seventh state.
            states << (dialog.place().item == Edit::ItemRef{Item::kBank, 0});
        }));
        QTest::keyClick(&d.frame, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(states, (QList<bool>{false, false, true, true, false, false, true}));
        QCOMPARE(yearShown,
                 QString::number(
                     d.root().GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).yearNumber));
        // The view follows the dialog to the first year and stays there after the dialog has
        // closed.
        QCOMPARE(d.view()->SelectedYear(), 0);
    }

    void theBankShowsItsFourRowsAndItsOpeningInTheFirstYearOnly()
    {
        Desk d({2});
        d.view()->SelectItem(); // no line: the bank account
        QStringList labels;
        QList<bool> shown;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            for (int r = 0; r < 4; ++r)
                labels << dialog.findChild<QLabel *>(QStringLiteral("rowLabel%1").arg(r))->text();
            // Asks whether the widget would show within the dialog. The name has to exist, as the
            // result of the search is used unchecked.
            auto visible = [&](const char *name) {
                return dialog.findChild<QWidget *>(QString::fromUtf8(name))->isVisibleTo(&dialog);
            };
            // For the bank the opening balance and the fourth row are shown, while the hide box
            // and the percentage boxes are not, and the account cannot be deleted.
            shown << visible("opening") << visible("hide") << visible("percent3")
                  << visible("value3_3")
                  << ButtonOf(dialog, QStringLiteral("&Delete Item"))->isEnabled();
            // In the second year the opening field disappears, which adds the last value of the
            // list.
            ButtonOf(dialog, QStringLiteral("Next Year"))->click();
            shown << visible("opening");
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("OD Limit ($)"), QStringLiteral("Interest Rate (%)"),
                              QStringLiteral("OD Rate (%)"), QStringLiteral("Adjustment ($)")}));
        QCOMPARE(shown, (QList<bool>{true, false, false, true, false, false}));
        QCOMPARE(d.view()->SelectedYear(), 1);
    }

    void aUnitedKingdomWorkbookLabelsAmountsInPounds_data()
    {
        // Only the region with the pound changes the sign; the two others guard against other
        // regions losing the dollar.
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("United Kingdom") << 2 << QStringLiteral("\u00A3");
        QTest::newRow("New Zealand") << 0 << QStringLiteral("$");
        QTest::newRow("Nova Scotia") << 10 << QStringLiteral("$");
    }
    void aUnitedKingdomWorkbookLabelsAmountsInPounds()
    {
        QFETCH(int, region);
        QFETCH(QString, symbol);
        Desk d({2});
        // Written after the workbook was opened and before the dialog is, so the dialog has to
        // take the region from the settings and not from the file.
        WriteRegion(*d.store.settings, region);
        QStringList labels;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            for (int r = 0; r < 4; ++r)
                labels << dialog.findChild<QLabel *>(QStringLiteral("rowLabel%1").arg(r))->text();
            // The loan's rows keep the symbol as the dialog walks on.
            ButtonOf(dialog, QStringLiteral("Next Item"))->click();
            // The fifth label comes from the loan, one item on from the bank. Amounts carry the
            // symbol, while the two rates keep their percent sign.
            labels << dialog.findChild<QLabel *>(QStringLiteral("rowLabel0"))->text();
        }));
        d.view()->SelectItem(); // no line: the bank account
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("OD Limit (%1)").arg(symbol),
                              QStringLiteral("Interest Rate (%)"), QStringLiteral("OD Rate (%)"),
                              QStringLiteral("Adjustment (%1)").arg(symbol),
                              QStringLiteral("Advance (%1)").arg(symbol)}));
    }

    void upAndDownMoveBetweenTheYearsMonths()
    {
        // Nine months from April, so the fields in use run from index 3 to 11.
        Desk d({1, 3, 9});
        d.select(Statement::kExpensesSection, 0);
        QStringList focused;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            dialog.activateWindow();
            Field(dialog, 0, 3)->setFocus();
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
                // Each key goes to the field that has the focus by then, so the keys build on one
                // another: from April down to May and June, up to May and April, and the last Up
                // stays on April.
                QTest::keyClick(QApplication::focusWidget(), key);
                focused << QApplication::focusWidget()->objectName();
            }
            Field(dialog, 0, 11)->setFocus(); // December, the year's last month
            // December is the end of this year, so Down stays there; it does not run on to the
            // hidden January.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            focused << QApplication::focusWidget()->objectName();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(focused,
                 (QStringList{QStringLiteral("value0_4"), QStringLiteral("value0_5"),
                              QStringLiteral("value0_4"), QStringLiteral("value0_3"),
                              QStringLiteral("value0_3"), QStringLiteral("value0_11")}));
    }

    void aMonthTakesACalculation()
    {
        Desk d;
        d.select(Statement::kExpensesSection, 0);
        QString shown;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            dialog.activateWindow();
            Type(Field(dialog, 0, 3), QStringLiteral("=1200*1.05"));
            // Leaving the field works out the calculation: 1200 times 1.05 is shown as 1,260.00
            // and stored as 126000.
            Field(dialog, 0, 4)->setFocus();
            shown = Field(dialog, 0, 3)->text();
            // Saved as typed, without leaving the field first.
            Type(Field(dialog, 0, 4), QStringLiteral("(300+450)/2"));
            // click() does not move the focus, so the save itself has to work out the text still
            // being typed: 750 divided by 2 is 375, stored as 37500.
            ButtonOf(dialog, QStringLiteral("&Save && Close"))->click();
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(shown, QStringLiteral("1,260.00"));
        QCOMPARE(Ordinary(d.root(), Item::kExpense, 0).expected[3], int64_t(126000));
        QCOMPARE(Ordinary(d.root(), Item::kExpense, 0).expected[4], int64_t(37500));
    }

    void aFieldThatIsNoNumberStopsTheNavigation()
    {
        Desk d;
        d.select(Statement::kExpensesSection, 0);
        const std::vector<uint8_t> before = d.bytes();
        QString message;
        Edit::ItemRef shown;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            ModalScript answers;
            // The message comes up during the click on Next Item, so its answer is queued before.
            answers.then(Press(QMessageBox::Ok, nullptr, &message));
            Type(Field(dialog, 0, 3), QStringLiteral("12-3"));
            ButtonOf(dialog, QStringLiteral("Next Item"))->click();
            // Still Rent, as the move is given up when a field cannot be read. Nothing is stored
            // either, which the bytes confirm below.
            shown = dialog.place().item;
        }));
        d.itemMenuEntry(QStringLiteral("&Edit Item"))->trigger();
        QCOMPARE(message, QStringLiteral("Enter a number."));
        QCOMPARE(shown, (Edit::ItemRef{Item::kExpense, 0}));
        QVERIFY(d.bytes() == before);
    }

    void doubleClickingALineOpensItsItemAndCtrlEnterMovesOn()
    {
        Desk d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.frame));
        CFlowmereStdView *view = d.view();
        // The row rectangles come from painting, so the view is painted before they are read.
        view->repaint();
        const QRect rent = view->rows().slots[Statement::kExpensesSection][0];
        QVERIFY(!rent.isEmpty());
        QString opened;
        QString after;
        ModalScript script;
        script.then(Inside([&](CEdit_Item &dialog) {
            opened = NameShown(dialog);
            dialog.activateWindow();
            Type(Field(dialog, 0, 8), QStringLiteral("77"));
            // Ctrl+Enter stores the figure and goes on to the next item, so the name changes from
            // Rent to Van in the same dialog.
            QTest::keyClick(Field(dialog, 0, 8), Qt::Key_Return, Qt::ControlModifier);
            after = NameShown(dialog);
        }));
        // The first click only selects the line; the double-click opens the dialog, and returns
        // once it has closed.
        QTest::mouseClick(view, Qt::LeftButton, {}, rent.center());
        QCOMPARE(view->SelectedItemKind(), int(Item::kExpense));
        QTest::mouseDClick(view, Qt::LeftButton, {}, rent.center());
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(opened, QStringLiteral("Rent"));
        QCOMPARE(after, QStringLiteral("Van"));
        // The 77 was stored on moving to Van, so it stays although the dialog is closed afterwards
        // without a save.
        QCOMPARE(Ordinary(d.root(), Item::kExpense, 0).expected[8], int64_t(7700));
    }
};

// Gives the runner the test as a plain QObject, which the caller owns; the class itself is known
// only here.
QObject *MakeEditItemTest()
{
    return new EditItemTest;
}

#include "edititem_test.moc"
