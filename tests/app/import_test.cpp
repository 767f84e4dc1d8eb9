/*
 * Runs the importer from the menu through its dialogs to the posted workbook, then undoes and
 * redoes it. Desk opens the example workbook in a real frame; DialogSteps holds the actions for
 * the dialogs in the order they appear and must be filled before the import action is triggered,
 * because that call returns only when the importer has closed. What the steps read from the
 * dialogs goes into the test's local variables and is checked afterwards against the workbook
 * itself.
 */
#include "app/dialogs/cflowmereimporterdlg.h"
#include "app/dialogs/editdialogs.h"
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "import/importpreview.h"
#include "model/items.h"
#include "model/workbook.h"
#include "statement/statement.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QApplication>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>

namespace {

// Built from the source folder given at compile time, so the tests do not depend on the working
// directory.
const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

QString Report(const char *name)
{
    return QStringLiteral(FLOWMERE_SOURCE_DIR "/tests/import/data/") + QString::fromUtf8(name);
}

// The example workbook (a café, years from April, two scenarios) in the program's frame.
struct Desk : FrameDesk
{
    // The commands are brought up to date by hand, so that the import action is ready to use as
    // soon as the desk is built.
    Desk()
    {
        frame.show();
        frame.openDocument(Example);
        frame.updateCommands();
    }
    // Matches the start of the entry's text, up to and including the space after "Import", so the
    // rest of the text may vary. Null when there is no such entry.
    QAction *importAction() const
    {
        return menuEntry(QStringLiteral("&Cashflow"), QStringLiteral("&Import "));
    }
};

// The top-level texts in list order, hidden rows included. A ledger missing from the result has
// therefore been removed, not just hidden, and the order shows how the list is sorted.
QStringList FirstColumn(QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Clicks the row whose first column reads text; false when there is none.
bool ClickRow(QTreeWidget *list, const QString &text)
{
    const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly, 0);
    if (found.isEmpty())
        return false;
    // A row outside the visible part has a rectangle outside the viewport, where the click would
    // miss it.
    list->scrollToItem(found.constFirst());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.constFirst()).center());
    // Reports the outcome of the click, not just that the row was found.
    return found.constFirst()->isSelected();
}

// QVERIFY returns from this helper only: the test is marked as failed but the calling step goes
// on. A disabled button would ignore the click without a word, so that is checked first and
// reported by name.
void Click(QWidget *dialog, const char *button)
{
    auto *b = Child<QPushButton>(dialog, button);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses the package and the report in the importer and loads it.
void Load(QWidget *dialog, const QString &package, const QString &file)
{
    auto *packages = Child<QComboBox>(dialog, "package");
    QVERIFY(packages);
    // An unknown name gives index -1, which clears the choice; the comparison below then fails and
    // shows the name that was wanted.
    packages->setCurrentIndex(packages->findText(package));
    QCOMPARE(packages->currentText(), package);
    auto *path = Child<QLineEdit>(dialog, "path");
    // Typed text is added to what is there, and a test may load a second file in the same dialog.
    path->clear();
    QTest::keyClicks(path, file);
    Click(dialog, "load");
}

// One row of the preview list as shown. The fields come from its columns 0, 1, 2 and 4; "figure"
// tells what sort of amount the row changes.
struct PreviewRow
{
    QString scenario;
    QString item;
    QString figure;
    QString posted;
};

// The January-to-December figure the statement of scenario s shows on the row of an item.
int64_t StatementFigure(Database::CPERT &root, int scenario, const QString &label, int month)
{
    // The statement is built from worked-out figures, so these must be current after a posting or
    // an undo.
    root.Recalculate();
    const Database::CYear &year = root.GetTabView(0).GetScenario(scenario).GetCompany(0).GetYear(0);
    const Statement::CashFlowStatement statement = Statement::BuildStatement(year, {});
    // The first item row with this label wins. Months count from January, so 5 is June even in a
    // year that starts in April.
    for (const Statement::StatementLine &line : statement.lines) {
        if (line.kind == Statement::LineKind::ItemRow && line.label == label.toStdU16String())
            return line.monthly[size_t(month)];
    }
    qWarning("no statement row %s", qPrintable(label));
    // Also a possible amount in cents, so the warning above is what tells a missing row from a
    // real -1.
    return -1;
}

// Uses the preview's own formatting, so amounts from the workbook can be compared with the
// preview's text.
QString Cents(int64_t cents)
{
    return QString::fromStdU16String(Import::PreviewCents(cents));
}

// Answers dialogs that follow one another. Each step waits for a shown modal dialog of its own
// class: while one dialog closes and the next is being made, the one below it is the active
// modal widget for a moment, and must not take the next step.
class DialogSteps : public QObject
{
public:
    // An interval of zero fires whenever an event loop has nothing else to do. That includes the
    // loop a modal dialog runs, which is how steps are taken while the test itself is blocked in
    // trigger().
    DialogSteps()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    }
    // Adds a step for the next dialog of class T. The action may take a plain QWidget pointer, as
    // most callers here do.
    template<class T>
    DialogSteps &then(std::function<void(T *)> action)
    {
        m_steps.push_back({[](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                           [action](QWidget *w) { action(qobject_cast<T *>(w)); }});
        // Started on each addition, because poll() stops the timer when the queue runs empty.
        m_timer.start();
        return *this;
    }
    /** A step for a dialog of class T once ready(dialog) holds, such as after its own work. */
    template<class T>
    DialogSteps &thenWhen(std::function<bool(T *)> ready, std::function<void(T *)> action)
    {
        // The condition is asked again on each poll until it holds, so it should be quick and
        // change nothing. The class is checked first, so it never sees a dialog of another class.
        m_steps.push_back({[ready](QWidget *w) {
                               auto *t = qobject_cast<T *>(w);
                               return t && ready(t);
                           },
                           [action](QWidget *w) { action(qobject_cast<T *>(w)); }});
        m_timer.start();
        return *this;
    }
    // Tests compare this with 0 after the import action returns; more means that an expected
    // dialog did not come up.
    int remaining() const { return int(m_steps.size()); }

private:
    // A step is a test of whether the dialog suits it and the action to run on it; both take a
    // plain widget, which lets one queue serve different dialog classes.
    struct Step
    {
        std::function<bool(QWidget *)> fits;
        std::function<void(QWidget *)> act;
    };
    // Takes at most one step, and only the front one, so the order of dialogs is checked too: one
    // that does not fit is left waiting.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // The dialog that took the last step cannot take the next one as well. The importer gets a
        // second step only after another dialog, such as Add Item or a message box, has had one in
        // between.
        if (m_steps.empty() || !modal || !modal->isVisible() || modal == m_last
            || !m_steps.front().fits(modal))
            return;
        m_last = modal;
        // The step leaves the queue before it runs. Its action may open another dialog whose event
        // loop calls poll() again, and that call must find the following step at the front.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (m_steps.empty())
            m_timer.stop();
        step.act(modal);
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    // Becomes null when the dialog is destroyed, so a later dialog that happens to get the same
    // address is not taken for the old one.
    QPointer<QWidget> m_last;
};

using Importer = Dialog::CFlowmereImporterDlg;
using PreviewDialog = Dialog::CImportPreviewDlg;

// Presses a message box's button, keeping its title and text.
std::function<void(QMessageBox *)> Answer(QMessageBox::StandardButton button,
                                          QString *title = nullptr, QString *text = nullptr)
{
    // Copies the two pointers, not the strings, so the strings must outlive the script. Either may
    // be null when the test does not care.
    return [=](QMessageBox *box) {
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        // A box without this button fails here instead of crashing on the next line.
        QVERIFY(box->button(button));
        box->button(button)->click();
    };
}

} // namespace

// The tests use the example workbook's own item names and positions, such as Rent as expense 1, so
// changing that file can break them.
class ImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per accounting package. "unmatchedLeft" says whether a ledger stays neither matched
    // nor ignored, in which case the importer asks before going on.
    void postsAReportFromTheMenuAndOneUndoTakesItBack_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("matches"); // "ledger=item", item by its list name
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<bool>("unmatchedLeft");
        QTest::addColumn<QStringList>("expected"); // "item=cents" in the month, scenario 0

        QTest::newRow("Xero") << QStringLiteral("Xero") << Report("xero-cash-summary.xml")
                              << QStringList{QStringLiteral("sales=Café Sales"),
                                             QStringLiteral("rent=Rent"), QStringLiteral("gst=GST")}
                              << QStringLiteral("interest income") << true
                              << QStringList{QStringLiteral("Café Sales=100000"),
                                             QStringLiteral("Rent=20000"),
                                             QStringLiteral("Catering=0")};
        // Ledgers go where they are matched, not to the item with a similar name: Expenses:Rent
        // puts 30000 into Café Sales, while the item Rent stays at 0.
        QTest::newRow("QuickBooks/Reckon")
            << QStringLiteral("QuickBooks/Reckon") << Report("quickbooks-profit-and-loss.txt")
            << QStringList{QStringLiteral("Expenses:Rent=Café Sales"),
                           QStringLiteral("Income:Consulting=Insurance")}
            << QStringLiteral("no accnt") << true
            << QStringList{QStringLiteral("Café Sales=30000"), QStringLiteral("Insurance=25000"),
                           QStringLiteral("Rent=0")};
        QTest::newRow("BankLink") << QStringLiteral("BankLink") << Report("banklink-ledger.csv")
                                  << QStringList{QStringLiteral("4-1000 Sales=Catering")}
                                  << QStringLiteral("6-2000 Rent") << false
                                  << QStringList{QStringLiteral("Catering=75050"),
                                                 QStringLiteral("Café Sales=0")};
        QTest::newRow("MYOB") << QStringLiteral("MYOB Accountants Office")
                              << Report("myob-general-ledger.rtf")
                              << QStringList{QStringLiteral("6-2000 Rent=Café Sales")}
                              << QStringLiteral("4-1000 Sales") << false
                              << QStringList{QStringLiteral("Café Sales=40000"),
                                             QStringLiteral("Rent=0")};
    }

    // Loads a report, matches and posts it, then compares the statement, the preview and the
    // workbook with one another before undoing and redoing the whole as a single step.
    void postsAReportFromTheMenuAndOneUndoTakesItBack()
    {
        QFETCH(QString, package);
        QFETCH(QString, file);
        QFETCH(QStringList, matches);
        QFETCH(QString, ignored);
        QFETCH(bool, unmatchedLeft);
        QFETCH(QStringList, expected);

        Desk d;
        // Importing needs a real scenario, company and year, so these are chosen before the
        // commands are updated.
        d.frame.view()->SetSelectedScenario(0);
        d.frame.view()->SetSelectedCompany(0);
        d.frame.view()->SetSelectedYear(0);
        d.frame.updateCommands();
        // The stored bytes serve twice: as the state that undo must bring back exactly, and as the
        // source of the old figures further down.
        const auto before = d.bytes();
        QAction *import = d.importAction();
        QVERIFY(import);
        QVERIFY(import->isEnabled());
        QCOMPARE(import->shortcut(), QKeySequence(QStringLiteral("Alt+I")));

        constexpr int kPosition = 2; // June of the April year
        // The same month counted two ways: the dialog's list starts at April, so June is 2, while
        // the figures are stored from January, so June is 5.
        constexpr int kJune = 5;
        std::vector<PreviewRow> preview;
        QString check;
        QStringList bankParts;
        DialogSteps script;
        script.then<Importer>([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Flowmere Importer"));
            QCOMPARE(dialog->minimumSize(), QSize(575, 510));
            auto *ledgers = Child<QTreeWidget>(dialog, "ledgers");
            auto *items = Child<QTreeWidget>(dialog, "items");
            // Before a file is loaded the list holds only this hint, and Import is disabled.
            QCOMPARE(FirstColumn(ledgers), QStringList{QStringLiteral("Please import a ledger")});
            QVERIFY(!Child<QPushButton>(dialog, "import")->isEnabled());
            Load(dialog, package, file);
            QVERIFY(Child<QPushButton>(dialog, "import")->isEnabled());
            for (const QString &match : matches) {
                // Cut at the first equals sign, so a ledger name must not contain one.
                const QString ledger = match.section(QLatin1Char('='), 0, 0);
                const QString item = match.section(QLatin1Char('='), 1);
                QVERIFY2(ClickRow(ledgers, ledger), qPrintable(ledger));
                QVERIFY2(ClickRow(items, item), qPrintable(item));
                Click(dialog, "match");
                // A matched ledger leaves the list while Show All is off.
                QVERIFY(!FirstColumn(ledgers).contains(ledger));
            }
            QVERIFY(ClickRow(ledgers, ignored));
            Click(dialog, "ignore");
            QVERIFY(!FirstColumn(ledgers).contains(ignored));
            auto *matchings = Child<QTreeWidget>(dialog, "matchings");
            // The ignored ledger is listed with the matched ones: three matches and one ignored
            // make four rows for Xero.
            QCOMPARE(matchings->topLevelItemCount(), int(matches.size()) + 1);
            Child<QComboBox>(dialog, "month")->setCurrentIndex(kPosition);
            QCOMPARE(Child<QComboBox>(dialog, "month")->currentText(), QStringLiteral("June"));
            // After this action returns: the questions it opens are the script's next steps.
            QTimer::singleShot(0, Child<QPushButton>(dialog, "import"), &QPushButton::click);
        });
        // The step is queued only for rows that raise the question. A needless one would wait at
        // the front and block the preview's step behind it.
        if (unmatchedLeft)
            script.then<QMessageBox>(Answer(QMessageBox::Yes));
        script.then<PreviewDialog>([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Preview"));
            auto *changes = Child<QTreeWidget>(dialog, "changes");
            QVERIFY(changes);
            for (int i = 0; i < changes->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = changes->topLevelItem(i);
                // Column 4 holds the figure as it will be after posting, which is compared with
                // the workbook below.
                preview.push_back({row->text(0), row->text(1), row->text(2), row->text(4)});
            }
            check = Child<QLabel>(dialog, "check")->text();
            // Several labels share this object name, one per scenario, hence the search for
            // children in the plural.
            for (const QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("bankParts")))
                bankParts << label->text();
            auto *yes = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Yes);
            QTest::mouseClick(yes, Qt::LeftButton);
        });
        import->trigger();
        QCOMPARE(script.remaining(), 0);
        const auto posted = d.bytes();
        QVERIFY(posted != before);
        QVERIFY(d.document.isModified());
        QVERIFY(check.contains(QStringLiteral("Report net total")));
        // Each scenario's bank adjustment is named by where it comes from.
        QCOMPARE(bankParts.size(), d.root().ScenarioCount());
        for (const QString &text : bankParts)
            QVERIFY2(text.startsWith(QStringLiteral("Bank adjustment in "))
                         && text.contains(QStringLiteral(", less income and costs posted ")),
                     qPrintable(text));

        // The statement shows the posted figures in both scenarios.
        for (const QString &figure : expected) {
            const QString item = figure.section(QLatin1Char('='), 0, 0);
            const int64_t cents = figure.section(QLatin1Char('='), 1).toLongLong();
            // Posting reaches every scenario, although only the first was selected.
            for (int s = 0; s < d.root().ScenarioCount(); ++s)
                QCOMPARE(StatementFigure(d.root(), s, item, kJune), cents);
        }
        // The preview listed exactly what changed: each ordinary item whose June figure moved
        // is a preview row with the figure it now has, and no other ordinary item is one.
        std::map<std::pair<QString, QString>, QString> listed;
        for (const PreviewRow &row : preview) {
            // These rows come from the import's own balancing and loan figures, not from a ledger
            // matched to an ordinary item, so they are left out of the comparison.
            if (row.figure != QStringLiteral("Adjustment")
                && row.figure != QStringLiteral("Advance")
                && row.figure != QStringLiteral("Payment")
                && row.figure != QStringLiteral("Interest"))
                listed[{row.scenario, row.item}] = row.posted;
        }
        // Reads the old workbook back from its bytes, as an independent copy beside the posted
        // one.
        const Storage::Document original =
            Storage::LoadDocument(std::span<const uint8_t>(before.data(), before.size()));
        // Both sides are recalculated so that any difference comes from the import and not from
        // figures still to be worked out.
        original.root->Recalculate();
        d.root().Recalculate();
        std::map<std::pair<QString, QString>, QString> changed;
        for (int s = 0; s < d.root().ScenarioCount(); ++s) {
            const auto &was = original.root->GetTabView(0).GetScenario(s).GetCompany(0).GetYear(0);
            const auto &now = d.root().GetTabView(0).GetScenario(s).GetCompany(0).GetYear(0);
            for (int kind = 0; kind <= 6; ++kind) {
                // Uses one index for both workbooks. That holds because this import adds and
                // removes no items.
                for (int i = 0; i < now.ItemCount(kind); ++i) {
                    const auto &a = dynamic_cast<const Item::CItem &>(was.GetItem(kind, i));
                    const auto &b = dynamic_cast<const Item::CItem &>(now.GetItem(kind, i));
                    // Only items whose June figure moved are noted. One posted with the value it
                    // already had is no change, and the preview must not list it either.
                    if (a.expected[kJune] != b.expected[kJune])
                        changed[{QString::fromStdU16String(
                                     d.root().GetTabView(0).GetScenario(s).GetName()),
                                 QString::fromStdU16String(b.GetName())}] =
                            Cents(b.expected[kJune]);
                }
            }
        }
        // Without this, two empty maps would compare equal and the check below would pass on an
        // import that did nothing.
        QVERIFY(!changed.empty());
        QVERIFY(listed == changed);

        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Import"));
        d.frame.undoAction()->trigger();
        // Comparing bytes covers the whole stored document: remembered matchings and bank figures
        // must go back too, not only the posted items.
        QVERIFY(d.bytes() == before);
        QVERIFY(!d.document.isModified());
        d.frame.updateCommands();
        QCOMPARE(d.frame.redoAction()->text(), QStringLiteral("&Redo Import"));
        d.frame.redoAction()->trigger();
        // Redo must give exactly the posted state, not merely an equivalent import.
        QVERIFY(d.bytes() == posted);
        d.frame.undoAction()->trigger();
    }

    // Starts from a hidden target item and a remembered matching that no longer fits, adds a new
    // item while the importer is open, then checks where the amounts went.
    void addsAnItemOverTheImporterAndUnhidesWhatItPostsTo()
    {
        Desk d;
        d.frame.view()->SetSelectedScenario(0);
        d.frame.view()->SetSelectedCompany(0);
        d.frame.view()->SetSelectedYear(0);
        // Serves the set-up only. After the import the workbook is reached through d.root() again.
        Database::CTabView &tab = d.root().GetTabView(0);
        // Rent (Expense 1) is hidden everywhere; a remembered matching points at Expense 3
        // under another item's name, as after an item before it was removed.
        for (int s = -1; s < d.root().ScenarioCount(); ++s)
            tab.GetScenario(s).GetCompany(0).GetYear(0).GetItem(Item::kExpense, 1).SetHidden(true);
        // The entry names Telephone but points at the place of an item with another name, so place
        // and name disagree; such a matching must be reported and not followed.
        tab.GetScenario(0).GetCompany(0).matchings.matchings = {
            {u"gst", u"Telephone", Item::kExpense, 3, 0}};
        // Counted before the import, to show later that exactly one expense was added.
        const int expenses = d.root().ItemCount(Item::kExpense);

        QStringList warnings;
        QStringList sortedByAmount;
        DialogSteps script;
        script.then<Importer>([&](QWidget *dialog) {
            Load(dialog, QStringLiteral("Xero"), Report("xero-cash-summary.xml"));
            auto *matchings = Child<QTreeWidget>(dialog, "matchings");
            // The matching whose item is gone shows the warning picture and reaches no item.
            QCOMPARE(FirstColumn(matchings), QStringList{QStringLiteral("gst")});
            QCOMPARE(matchings->topLevelItem(0)->icon(0).pixmap(16).toImage(),
                     Dialog::CFlowmereImporterDlg::image(Import::kImageMissingItem)
                         .pixmap(16)
                         .toImage());
            // Add Item opens over the importer; the item list then holds the new item.
            QTimer::singleShot(0, Child<QPushButton>(dialog, "addItem"), &QPushButton::click);
        });
        script.then<Dialog::CAddItemDlg>([](QWidget *widget) {
            auto *dialog = qobject_cast<Dialog::CAddItemDlg *>(widget);
            QVERIFY(dialog);
            dialog->findChild<QAbstractButton *>(QStringLiteral("kind2"))->click();
            dialog->findChild<QLineEdit *>(QStringLiteral("name"))
                ->setText(QStringLiteral("Bank Fees"));
            // Inserting leaves the dialog open, so it needs closing separately before the importer
            // can go on.
            dialog->findChild<QPushButton *>(QStringLiteral("insert"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("close"))->click();
        });
        // The same importer as in the first step. It may act again because the Add Item dialog has
        // taken a step since.
        script.then<Importer>([&](QWidget *dialog) {
            auto *ledgers = Child<QTreeWidget>(dialog, "ledgers");
            auto *items = Child<QTreeWidget>(dialog, "items");
            QVERIFY(ClickRow(ledgers, QStringLiteral("interest income")));
            QVERIFY(ClickRow(items, QStringLiteral("Bank Fees")));
            Click(dialog, "match");
            QVERIFY(ClickRow(ledgers, QStringLiteral("rent")));
            QVERIFY(ClickRow(items, QStringLiteral("Rent")));
            Click(dialog, "match");
            QVERIFY(ClickRow(ledgers, QStringLiteral("sales")));
            Click(dialog, "ignore");
            // A click on the Amount heading sorts the matchings by value.
            auto *matchings = Child<QTreeWidget>(dialog, "matchings");
            // Emits the header's signal directly, which saves working out where the Amount heading
            // lies on screen.
            matchings->header()->sectionClicked(3);
            sortedByAmount = FirstColumn(matchings);
            // Position 0 is the first month of the year, April.
            Child<QComboBox>(dialog, "month")->setCurrentIndex(0);
            QTimer::singleShot(0, Child<QPushButton>(dialog, "import"), &QPushButton::click);
        });
        // net cash movement is left unmatched
        script.then<QMessageBox>(Answer(QMessageBox::Yes));
        script.then<PreviewDialog>([](QWidget *dialog) {
            auto *check = Child<QLabel>(dialog, "check");
            QVERIFY(check);
            QVERIFY(check->text().contains(QStringLiteral("item no longer in the forecast")));
            QTest::mouseClick(
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Yes),
                Qt::LeftButton);
        });
        QString warning;
        // Comes after the preview: the notice about the hidden item belongs to the posting, not to
        // the matching.
        script.then<QMessageBox>(Answer(QMessageBox::Ok, nullptr, &warning));
        d.importAction()->trigger();
        QCOMPARE(script.remaining(), 0);

        QCOMPARE(sortedByAmount,
                 (QStringList{QStringLiteral("sales"), QStringLiteral("gst"),
                              QStringLiteral("interest income"), QStringLiteral("rent")}));
        QCOMPARE(warning, QStringLiteral("Importing into hidden item 'Rent', unhiding item"));
        // The posting replaced the workbook: look it up again.
        QCOMPARE(d.root().ItemCount(Item::kExpense), expenses + 1);
        // Scenario indices start at -1 here, so with two scenarios the loop visits -1, 0 and 1,
        // the same ones that were hidden above.
        for (int s = -1; s < d.root().ScenarioCount(); ++s)
            QVERIFY(!d.root()
                         .GetTabView(0)
                         .GetScenario(s)
                         .GetCompany(0)
                         .GetYear(0)
                         .GetItem(Item::kExpense, 1)
                         .IsHidden());
        // Counted from January, whereas the dialog's list called the same month 0.
        constexpr int kApril = 3;
        // Income matched to an expense item turns its sign: 12.34 received shows as -1234 cents of
        // Bank Fees.
        QCOMPARE(StatementFigure(d.root(), 0, QStringLiteral("Bank Fees"), kApril), -1234);
        QCOMPARE(StatementFigure(d.root(), 0, QStringLiteral("Rent"), kApril), 20000);
        // The stale matching posted nothing to the item now at its place.
        const QString third = QString::fromStdU16String(d.root()
                                                            .GetTabView(0)
                                                            .GetScenario(0)
                                                            .GetCompany(0)
                                                            .GetYear(0)
                                                            .GetItem(Item::kExpense, 3)
                                                            .GetName());
        // Looked up by the name of whatever item is at place 3 now, since that is where a matching
        // followed by position alone would have posted.
        QCOMPARE(StatementFigure(d.root(), 0, third, kApril), 0);
        d.frame.updateCommands();
        QCOMPARE(d.frame.undoAction()->text(), QStringLiteral("&Undo Import"));
    }

    // Picks a file through the file dialog while another package is chosen, and checks the
    // proposal, the note on rival packages and the width of the list's columns.
    void selectingAFileProposesItsPackageAndListsItWhole()
    {
        Desk d;
        d.frame.view()->SetSelectedScenario(0);
        d.frame.view()->SetSelectedCompany(0);
        d.frame.view()->SetSelectedYear(0);
        QStringList filters;
        QString detected;
        QString package;
        QStringList ledgers;
        bool wholeWidth = false;
        DialogSteps script;
        script.then<Importer>([&](QWidget *dialog) {
            auto *packages = Child<QComboBox>(dialog, "package");
            // Chosen on purpose as the wrong package, so that the name read later can only come
            // from the importer's own proposal.
            packages->setCurrentIndex(packages->findText(QStringLiteral("Spreadsheet (xlsx)")));
            QTimer::singleShot(0, Child<QPushButton>(dialog, "selectFile"), &QPushButton::click);
        });
        script.then<QFileDialog>([&](QFileDialog *files) {
            filters = files->nameFilters();
            // A Xero workbook, although the generic layout on a worksheet was chosen.
            files->selectFile(Report("xero-profit-and-loss-libreoffice.xlsx"));
            // QFileDialog makes accept() protected while QDialog has it public; the call is
            // virtual, so the file dialog's version still runs.
            static_cast<QDialog *>(files)->accept(); // the file dialog's own accept
        });
        // The file dialog's window goes before its exec() returns and the importer reads the file.
        const std::function<bool(Importer *)> loaded = [](Importer *dialog) {
            // The label is empty until a file has been read, so its text serves as the sign that
            // loading is done.
            return !Child<QLabel>(dialog, "detected")->text().isEmpty();
        };
        // A plain then() could act in the gap after the file dialog has closed and before the file
        // is read, and would find the old state.
        script.thenWhen<Importer>(loaded, [&](QWidget *dialog) {
            package = Child<QComboBox>(dialog, "package")->currentText();
            detected = Child<QLabel>(dialog, "detected")->text();
            auto *list = Child<QTreeWidget>(dialog, "ledgers");
            // Ledgers that are already matched are otherwise left out, and the count below is for
            // the whole file.
            Child<QCheckBox>(dialog, "showAll")->setChecked(true);
            ledgers = FirstColumn(list);
            const QFontMetrics metrics(list->font());
            // Stays true only if no text is wider than its column. An empty list would pass as
            // well, which is why the number of ledgers is checked separately.
            wholeWidth = true;
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                for (int c = 0; c < list->columnCount(); ++c)
                    wholeWidth = wholeWidth
                        && list->columnWidth(c)
                            >= metrics.horizontalAdvance(list->topLevelItem(r)->text(c));
            }
            static_cast<QDialog *>(dialog)->reject();
        });
        d.importAction()->trigger();
        QCOMPARE(script.remaining(), 0);
        // The filter follows the package that was chosen when the dialog opened, here one that
        // reads xlsx.
        QCOMPARE(filters,
                 (QStringList{QStringLiteral("Excel Workbooks (*.xlsx)"),
                              QStringLiteral("All Files (*.*)")}));
        // The package that reads the most of it is proposed; another could read it too.
        QCOMPARE(package, QStringLiteral("Xero (Excel)"));
        QCOMPARE(detected,
                 QStringLiteral("More than one package reads this file: Xero (Excel), "
                                "QuickBooks Online"));
        QCOMPARE(ledgers.size(), 5);
        QVERIFY(wholeWidth);
    }

    // Tries a file the package cannot read, then an import without a month, cancels, and expects
    // the document to be untouched, with nothing to undo.
    void aWrongFileOrNoMonthChangesNothing()
    {
        Desk d;
        d.frame.view()->SetSelectedScenario(0);
        d.frame.view()->SetSelectedCompany(0);
        d.frame.view()->SetSelectedYear(0);
        // The figures a paint works out are stored too: compare recalculated workbooks.
        d.root().Recalculate();
        const auto before = d.bytes();
        QString errorTitle;
        QString errorText;
        DialogSteps script;
        script.then<Importer>([&](QWidget *dialog) {
            // A Xero report read as BankLink: the reader refuses it, inside the list.
            Load(dialog, QStringLiteral("BankLink"), Report("xero-cash-summary.xml"));
            QCOMPARE(FirstColumn(Child<QTreeWidget>(dialog, "ledgers")),
                     QStringList{QStringLiteral("Importing Error - Invalid File Format")});
            // The refusal shows as a row in the list, so the button's state is what keeps that row
            // from being imported.
            QVERIFY(!Child<QPushButton>(dialog, "import")->isEnabled());
            // BankLink figures carry no tax.
            QVERIFY(Child<QRadioButton>(dialog, "taxExclusive")->isChecked());
            QVERIFY(!Child<QRadioButton>(dialog, "taxInclusive")->isEnabled());
            Load(dialog, QStringLiteral("Xero"), Report("xero-cash-summary.xml"));
            // Loading a good file in the same dialog has to lift the restrictions left by the
            // failed one.
            QVERIFY(Child<QRadioButton>(dialog, "taxInclusive")->isEnabled());
            // No month chosen; clicked once this action has returned.
            QTimer::singleShot(0, Child<QPushButton>(dialog, "import"), &QPushButton::click);
        });
        script.then<QMessageBox>(Answer(QMessageBox::Ok, &errorTitle, &errorText));
        // Fits only because the message box took the step before it; the importer has to be still
        // open and on top again.
        script.then<Importer>([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        d.importAction()->trigger();
        // The error box closed and the importer stayed open until it was cancelled.
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(errorTitle, QStringLiteral("Error"));
        QCOMPARE(errorText, QStringLiteral("Please select a month to import data into"));
        // Brings the workbook to the same worked-out state in which the bytes were taken, so that
        // only a real change could differ.
        d.root().Recalculate();
        QVERIFY(d.bytes() == before);
        QVERIFY(!d.document.isModified());
        QVERIFY(!d.document.canUndo());

        // Enabled only on a real scenario, company and year.
        auto enabled = [&] {
            // Works the command's state out anew, so that the answer reflects the selection made
            // just before.
            d.frame.updateCommands();
            return d.importAction()->isEnabled();
        };
        QVERIFY(enabled());
        d.frame.view()->SetSelectedScenario(-1);
        QVERIFY(!enabled());
        d.frame.view()->SetSelectedScenario(0);
        // Years count from 0, so the year count itself is one past the last year.
        d.frame.view()->SetSelectedYear(d.root().YearCount()); // the Graphs tab
        QVERIFY(!enabled());
    }
};

QObject *MakeImportTest()
{
    // Has no parent; the caller takes ownership.
    return new ImportTest;
}

#include "import_test.moc"
