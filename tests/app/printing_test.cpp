// The printing commands of the frame and their two dialogs: Printing Options and Page Setup.
#include "app/dialogs/cmy_preview.h"
#include "app/dialogs/cpage_setup_dlg.h"
#include "app/dialogs/cprinting_options_dlg.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/pdfexport.h"

#include "pdfsupport.h"
#include "testsupport.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

// Needed for the settings column of the Printing Options table below.
Q_DECLARE_METATYPE(View::PrintSettings)

using namespace Qt::StringLiterals;

namespace {

// Compares the whole text, ampersand included, so "&OK" in Printing Options and "OK" in Page Setup
// are different buttons. Radio buttons and check boxes are found too. Gives null when nothing
// matches, which most callers dereference at once.
QAbstractButton *ButtonWithText(QWidget *dialog, const QString &text)
{
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A click that opens a further modal dialog must happen after the script's action returns:
// the script answers each dialog from a timer that does not fire inside its own action.
void ClickLater(QAbstractButton *button)
{
    // The zero timer fires once control is back in the event loop. The button is its context
    // object, so the click is dropped if the button is destroyed first.
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Looks one level deep, through the entries of each top menu, and expects every item of the menu
// bar to have a menu. A missing entry ends the whole test run, so callers need no null check.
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

// Gives null for an unknown object name; the callers use the result unchecked.
QLineEdit *Field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Looks for the common button base class, so one helper serves radio buttons and check boxes
// alike.
bool Checked(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractButton *>(QString::fromLatin1(name))->isChecked();
}

// A frame whose view shows a real workbook, on a document the test controls.
struct Fixture
{
    // The view draws the workbook, while the page margins and the modified flag are read from the
    // fake document. Tests change and check those on document, not on workbook.
    Fixture()
    {
        frame.view()->setDocument(&workbook);
        frame.show();
    }

    // The order of the members matters: the frame takes references to the store, the document and
    // the recent list and its view points at the workbook, so it is declared last, built last and
    // destroyed first.
    TemporarySettings store;
    FakeDocument document;
    RecentFileList recent;
    Storage::Document workbook = Storage::SynthesizeWorkbook({2, 2, 2, 2, 1});
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

} // namespace

class PrintingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFileMenuAndToolbarCarryThePrintCommands()
    {
        Fixture f;
        QMenu *file = f.frame.menuBar()->actions().constFirst()->menu();
        QStringList texts;
        const QList<QAction *> actions = file->actions();
        // Hidden entries are left out of the texts but still count in the list of actions. The
        // indexes used further down agree with the texts only while no hidden entry comes before
        // them.
        for (QAction *action : actions) {
            if (action->isSeparator())
                texts << QStringLiteral("|");
            else if (action->isVisible())
                texts << action->text();
        }
        QCOMPARE(
            texts.mid(0, 12),
            (QStringList{u"&New"_s, u"&Open..."_s, u"&Save"_s, u"Save &As..."_s, u"|"_s,
                         u"&Print..."_s, u"Print Pre&view"_s, u"P&rint Setup..."_s, u"Page Setup"_s,
                         u"Export PDF..."_s, u"Export Statement (CSV)..."_s, u"|"_s}));
        // Separators count as actions: four file commands and one separator come first, so Print
        // has index 5.
        QAction *print = actions[5];
        QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(print->statusTip(), QStringLiteral("Print the active document"));
        QCOMPARE(actions[6]->statusTip(), QStringLiteral("Display full pages"));
        QCOMPARE(actions[7]->statusTip(),
                 QStringLiteral("Change the printer and printing options"));
        QCOMPARE(actions[9]->statusTip(),
                 QStringLiteral("Write the pages Print would print to a PDF file"));

        auto *bar = f.frame.findChild<QToolBar *>(QStringLiteral("FileToolBar"));
        const QList<QAction *> buttons = bar->actions();
        QCOMPARE(buttons.size(), 9);
        QVERIFY(buttons[3]->isSeparator());
        // Compares pointers, not texts: the toolbar has to carry the very same action as the menu,
        // so that its state and shortcut are shared.
        QCOMPARE(buttons[4], print);
        QCOMPARE(buttons[5], actions[6]);
        QVERIFY(buttons[6]->isSeparator());
    }

    void printingOptionsStartFromTheViewsState_data()
    {
        QTest::addColumn<View::PrintSettings>("settings");
        QTest::addColumn<bool>("graphsTab");
        QTest::newRow("all current, a statement") << View::PrintSettings{} << false;
        // All five values are true here, yet the Cashflow box is expected clear, because the tab
        // shown decides it.
        QTest::newRow("all of everything, the Graphs tab")
            << View::PrintSettings{true, true, true, true, true} << true;
        QTest::newRow("companies only")
            << View::PrintSettings{false, true, false, false, true} << false;
    }

    void printingOptionsStartFromTheViewsState()
    {
        QFETCH(View::PrintSettings, settings);
        QFETCH(bool, graphsTab);
        // Exactly one of the two view flags is true in each row, as either a statement or the
        // Graphs tab is on show.
        Dialog::CPrinting_Options_dlg dialog(settings, !graphsTab, graphsTab, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Printing Options"));
        QCOMPARE(Checked(&dialog, "scenariosAll"), settings.allScenarios);
        QCOMPARE(Checked(&dialog, "scenariosCurrent"), !settings.allScenarios);
        QCOMPARE(Checked(&dialog, "companiesAll"), settings.allCompanies);
        QCOMPARE(Checked(&dialog, "yearsAll"), settings.allYears);
        QCOMPARE(Checked(&dialog, "yearsCurrent"), !settings.allYears);
        // The check boxes follow what the view shows, not the last job.
        QCOMPARE(Checked(&dialog, "cashflow"), !graphsTab);
        QCOMPARE(Checked(&dialog, "graphs"), graphsTab);
        // The text is passed as the failure message too, so a missing button is named in the log.
        for (const char *text :
             {"All", "Current", "Cashflow", "Graphs", "Page Setup", "&OK", "&Cancel"})
            QVERIFY2(ButtonWithText(&dialog, QString::fromLatin1(text)), text);
        // Read back from an untouched dialog, the three scopes must come out as they went in. The
        // cashflow and graphs ticks are not compared, since they may differ from the settings
        // given.
        const View::PrintSettings shown = dialog.settings();
        QCOMPARE(shown.allScenarios, settings.allScenarios);
        QCOMPARE(shown.allCompanies, settings.allCompanies);
        QCOMPARE(shown.allYears, settings.allYears);
    }

    void cancellingEitherDialogLeavesThePrintSettings()
    {
        Fixture f;
        CFlowmereStdView &view = *f.frame.view();
        // Modal dialogs block the call that opens them, so every answer has to be queued before
        // that call.
        ModalScript script;
        // Makes a handler that changes two settings before pressing the button. Without the
        // changes a dialog that wrongly stored its state would go unnoticed.
        const auto tickAndPress = [](const QString &button) {
            return [button](QWidget *dialog) {
                dialog->findChild<QRadioButton *>(QStringLiteral("scenariosAll"))->click();
                dialog->findChild<QCheckBox *>(QStringLiteral("graphs"))->click();
                ButtonWithText(dialog, button)->click();
            };
        };
        script.then(tickAndPress(QStringLiteral("&Cancel")));
        QVERIFY(!f.frame.filePrint());
        // Confirming the options is not enough in filePrint: the settings must stay as they were
        // when the print dialog that follows is turned down.
        script.then(tickAndPress(QStringLiteral("&OK"))).then(Reject()); // the print dialog
        QVERIFY(!f.frame.filePrint());
        // Nothing left in the script proves that both the options and the print dialog really
        // appeared.
        QCOMPARE(script.remaining(), 0);
        QVERIFY(!view.printSettings().allScenarios);
        QVERIFY(!view.printSettings().graphs);
    }

    void theTicksChosenStayForTheNextJobOfTheRun()
    {
        Fixture f;
        QTemporaryDir folder;
        // Output goes to a PDF file in a temporary folder, so the job can finish on a machine
        // without a printer.
        f.frame.printer().setOutputFormat(QPrinter::PdfFormat);
        f.frame.printer().setOutputFileName(folder.filePath(QStringLiteral("job.pdf")));
        ModalScript script;
        bool graphsAtFirst = true;
        // The handler only records what it sees, and the checks follow in the test body: a failed
        // QVERIFY inside a lambda would leave the lambda and not the test.
        script.then([&](QWidget *dialog) {
            auto *graphs = dialog->findChild<QCheckBox *>(QStringLiteral("graphs"));
            graphsAtFirst = graphs->isChecked(); // a statement year is shown
            graphs->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(f.frame.printDirect());
        bool graphsAgain = false;
        bool cashflowAgain = false;
        script.then([&](QWidget *dialog) {
            graphsAgain = dialog->findChild<QCheckBox *>(QStringLiteral("graphs"))->isChecked();
            cashflowAgain = dialog->findChild<QCheckBox *>(QStringLiteral("cashflow"))->isChecked();
            ButtonWithText(dialog, QStringLiteral("&Cancel"))->click();
        });
        // Cancelling makes printDirect return false, so the second round only looks at the dialog
        // and prints nothing.
        QVERIFY(!f.frame.printDirect());
        QCOMPARE(script.remaining(), 0);
        QVERIFY(!graphsAtFirst);
        // Nothing has moved the view to the Graphs tab in between, so this tick can only come from
        // the first job. Cashflow was not touched and stays ticked beside it.
        QVERIFY(graphsAgain);
        QVERIFY(cashflowAgain);
    }

    void aPrinterThatCannotStartIsReported()
    {
        Fixture f;
        QString title;
        QString text;
        ModalScript script;
        script.then([](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("yearsAll"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        script.then(Press(QMessageBox::Ok, &title, &text));
        // Without a printer or an output file the job cannot start.
        f.frame.printer().setOutputFormat(QPrinter::PdfFormat);
        f.frame.printer().setOutputFileName({});
        // A cancelled dialog gives false as well; the message text checked next shows that it was
        // the start of the job that failed.
        QVERIFY(!f.frame.printDirect());
        QCOMPARE(text, QStringLiteral("Could not start print job."));
        // The options were confirmed all the same, so the next job starts from them.
        QVERIFY(f.frame.view()->printSettings().allYears);
        QVERIFY(f.frame.view()->printSettings().cashflow);
    }

    void printingToAFileWritesEveryPage()
    {
        Fixture f;
        QTemporaryDir dir;
        f.frame.printer().setOutputFormat(QPrinter::PdfFormat);
        f.frame.printer().setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
        // No dialog has been opened yet, so landscape is what the frame's printer starts with.
        QVERIFY(f.frame.printer().pageLayout().orientation() == QPageLayout::Landscape);
        ModalScript script;
        script.then([](QWidget *dialog) {
            // Printing all companies makes the job go beyond the one on show, which gives the
            // check of the selection at the end its meaning.
            dialog->findChild<QRadioButton *>(QStringLiteral("companiesAll"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(f.frame.printDirect());
        QVERIFY(QFileInfo(f.frame.printer().outputFileName()).size() > 0);
        // The view shows the selection it had before the job.
        QCOMPARE(f.frame.view()->selection().company, 0);
    }

    void closingTheWindowDuringThePreviewClosesOnlyThePreview()
    {
        Fixture f;
        ModalScript script;
        script.then(
            [](QWidget *dialog) { ButtonWithText(dialog, QStringLiteral("&OK"))->click(); });
        // This call returns while the preview is still open, unlike the blocking dialogs, so the
        // test has to wait for it to become visible.
        f.frame.filePrintPreview();
        QVERIFY(f.frame.preview());
        QTRY_VERIFY(f.frame.preview()->isVisible());

        // A false result means the close was refused: the frame gives up its preview and stays
        // open itself.
        QVERIFY(!f.frame.close());
        // The preview goes away only once events are handled, so its pointer is polled until it is
        // null.
        QTRY_VERIFY(!f.frame.preview());
        QVERIFY(f.frame.isVisible());
        QCOMPARE(f.store.settings->value(SettingsKey::PreviewPages).toInt(), 1);
        // With no preview left, the same call now closes the window.
        QVERIFY(f.frame.close());
    }

    void printSetupChoosesPaperAndOrientationButNotMargins()
    {
        Fixture f;
        // Margins unlike the usual printer border make it plain if Print Setup were to write the
        // printer's own into the document.
        f.document.pageMargins = {15, 15, 15, 15};
        QString title;
        bool marginFields = true;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            title = dialog->windowTitle();
            // Margins would have to be typed into some line edit or spin box, so finding neither
            // shows that the dialog offers none.
            marginFields = !dialog->findChildren<QLineEdit *>().isEmpty()
                || !dialog->findChildren<QAbstractSpinBox *>().isEmpty();
            auto *portrait = dialog->findChild<QRadioButton *>(QStringLiteral("portrait"));
            auto *paper = dialog->findChild<QComboBox *>(QStringLiteral("paperSize"));
            // Rejecting here ends the modal dialog when a control is missing, so the test fails at
            // the comparisons below instead of crashing on a null pointer.
            if (!portrait || !paper) {
                static_cast<QDialog *>(dialog)->reject();
                return;
            }
            portrait->click();
            // The paper is looked up by the name Qt gives it, which keeps the test independent of
            // how that name is spelled.
            paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::A5).name()));
            ButtonWithText(dialog, QStringLiteral("OK"))->click();
        });
        // The dialog runs inside trigger(), so its answers are complete when the call returns.
        MenuAction(f.frame, QStringLiteral("P&rint Setup..."))->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(title, QStringLiteral("Print Setup"));
        QVERIFY(!marginFields);

        const QPageLayout layout = f.frame.printer().pageLayout();
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(layout.pageSize().id(), QPageSize::A5);
        // The printer keeps only the border it cannot print on; the margins are the document's.
        QCOMPARE(layout.margins(), layout.minimumMargins());
        QCOMPARE(f.document.pageMargins, (PageMargins{15, 15, 15, 15}));
        QVERIFY(!f.document.modified);
    }

    void thePreviewHasThePreviewBarAndRemembersTwoPages()
    {
        Fixture f;
        // Must be set before the preview opens, as that is when the stored number is picked up.
        f.store.settings->setValue(SettingsKey::PreviewPages, 2);
        ModalScript script;
        script.then([](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("yearsAll"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        MenuAction(f.frame, QStringLiteral("Print Pre&view"))->trigger();
        QTRY_VERIFY(f.frame.preview() && f.frame.preview()->isVisible());
        CMy_Preview *preview = f.frame.preview();

        QStringList buttons;
        for (QPushButton *button : preview->findChildren<QPushButton *>())
            buttons << button->text();
        // With two pages on show the toggle offers "&One Page"; its label names the state a click
        // leads to.
        QCOMPARE(buttons,
                 (QStringList{u"&Print..."_s, u"&Next Page"_s, u"Pre&v Page"_s, u"&One Page"_s,
                              u"Zoom &In"_s, u"Zoom &Out"_s, u"&Close"_s}));
        // Two pages side by side, as the preview was last left.
        QCOMPARE(preview->pagesShown(), 2);

        QPrintPreviewWidget *pages = preview->previewWidget();
        // The pages are counted by polling because they may not be laid out yet when the preview
        // appears. All years were chosen so that there is more than one page to turn.
        QTRY_VERIFY(pages->pageCount() > 1);
        // Searches anew on each call, since the toggle changes its text: after the click on "&One
        // Page" only "&Two Page" can be found.
        const auto button = [preview](const QString &text) {
            return qobject_cast<QPushButton *>(ButtonWithText(preview, text));
        };
        // The first page has nothing before it, so the button is disabled until page 2 is reached.
        QVERIFY(!button(QStringLiteral("Pre&v Page"))->isEnabled());
        button(QStringLiteral("&Next Page"))->click();
        QCOMPARE(pages->currentPage(), 2);
        QVERIFY(button(QStringLiteral("Pre&v Page"))->isEnabled());
        button(QStringLiteral("Pre&v Page"))->click();
        QCOMPARE(pages->currentPage(), 1);
        button(QStringLiteral("&One Page"))->click();
        QCOMPARE(preview->pagesShown(), 1);
        QVERIFY(button(QStringLiteral("&Two Page")));
        // The fitted size is the smallest zoom, so Zoom Out is disabled until Zoom In has been
        // used.
        QVERIFY(!button(QStringLiteral("Zoom &Out"))->isEnabled());
        const qreal fitted = pages->zoomFactor();
        button(QStringLiteral("Zoom &In"))->click();
        QVERIFY(pages->zoomFactor() > fitted);
        button(QStringLiteral("Zoom &Out"))->click();
        // One step in and one step out must cancel each other; the small tolerance allows for
        // rounding in the factor.
        QVERIFY(qAbs(pages->zoomFactor() - fitted) < 1e-6);

        // Print there closes the preview and asks the Printing Options again.
        QString asked;
        script.then([&asked](QWidget *dialog) {
            asked = dialog->windowTitle();
            ButtonWithText(dialog, QStringLiteral("&Cancel"))->click();
        });
        // The preview closes as a result of this click, so neither the preview pointer nor the
        // button lambda may be used after it. The options dialog follows later from the event
        // loop, hence the polling.
        button(QStringLiteral("&Print..."))->click();
        QTRY_COMPARE(asked, QStringLiteral("Printing Options"));
        QTRY_VERIFY(!f.frame.preview());
        // The stored 2 has been replaced, because the preview was showing one page when it closed.
        QCOMPARE(f.store.settings->value(SettingsKey::PreviewPages).toInt(), 1);
    }

    void exportPdfWritesThePagesPrintWould()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
        const auto everything = [](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("scenariosAll"))->click();
            dialog->findChild<QRadioButton *>(QStringLiteral("yearsAll"))->click();
            // setChecked instead of click, because this handler runs twice and the Graphs tick
            // stays from the first job: a second click would clear it and the two files would
            // differ.
            dialog->findChild<QCheckBox *>(QStringLiteral("graphs"))->setChecked(true);
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        };
        f.frame.printer().setOutputFormat(QPrinter::PdfFormat);
        f.frame.printer().setOutputFileName(printed);
        // A printer with the border a PDF keeps.
        f.frame.printer().setPageMargins(View::PdfBorders(f.frame.printer().pageLayout()),
                                         QPageLayout::Millimeter);
        ModalScript script;
        script.then(everything);
        QVERIFY(f.frame.printDirect());

        QString proposed;
        // The options are answered first and the file dialog second, in the order the export opens
        // them.
        script.then(everything).then([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            QVERIFY(dialog);
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(exported);
            // QFileDialog makes accept() protected, so it is called through the base class, where
            // it is public.
            static_cast<QDialog *>(dialog)->accept();
        });
        MenuAction(f.frame, QStringLiteral("Export PDF..."))->trigger();
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(proposed, QStringLiteral("Untitled.pdf"));

        // Two scenarios and their consolidation, two companies and theirs: 27 statements and
        // Graphs pages at the least, page for page as printed.
        const QStringList pages = PdfPageTexts(exported);
        // This has to come before the comparison with the printed file: if the text tool failed
        // for both files, two empty lists would compare equal.
        QVERIFY(pages.size() >= 27);
        QCOMPARE(pages, PdfPageTexts(printed));
        // The list is sorted by name and must hold just the two results, so a temporary file left
        // by the export would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("exported.pdf"), QStringLiteral("printed.pdf")}));
        QVERIFY(!f.document.modified);
        // The view shows what it showed before.
        QCOMPARE(f.frame.view()->selection().scenario, 0);
        QCOMPARE(f.frame.view()->selection().year, 0);
    }

    void pageSetupShowsAndStoresTheMargins()
    {
        Fixture f;
        // The values stand for top, left, bottom and right in that order. All four differ, so two
        // swapped fields cannot go unnoticed.
        f.document.pageMargins = {5, 10, 15, 20};
        ModalScript script;
        QStringList shown;
        script.then([&shown](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Page Setup"));
            for (const char *name : {"top", "left", "right", "bottom"})
                shown << Field(dialog, name)->text();
            // The changed field must be thrown away by Cancel, so 99 may not turn up in the
            // document.
            Field(dialog, "left")->setText(QStringLiteral("99"));
            ButtonWithText(dialog, QStringLiteral("Cancel"))->click();
        });
        QVERIFY(!f.frame.pageSetup());
        // The fields are read as top, left, right, bottom, so 20 comes before 15 here although the
        // initialiser has them the other way round.
        QCOMPARE(shown, (QStringList{u"5"_s, u"10"_s, u"20"_s, u"15"_s}));
        QCOMPARE(f.document.pageMargins, (PageMargins{5, 10, 15, 20}));
        QVERIFY(!f.document.modified);

        // OK with nothing changed leaves the document as it was.
        script.then([](QWidget *dialog) { ButtonWithText(dialog, QStringLiteral("OK"))->click(); });
        QVERIFY(f.frame.pageSetup());
        QVERIFY(!f.document.modified);

        script.then([](QWidget *dialog) {
            // The blanks around the number are ignored, so this is stored as 12.
            Field(dialog, "top")->setText(QStringLiteral(" 12 "));
            dialog->findChild<QAbstractButton *>(QStringLiteral("bottomUp"))->click();
            dialog->findChild<QAbstractButton *>(QStringLiteral("rightDown"))->click();
            ButtonWithText(dialog, QStringLiteral("OK"))->click();
        });
        QVERIFY(f.frame.pageSetup());
        // The arrow buttons move by one: bottom goes from 15 to 16 and right from 20 to 19, while
        // left keeps its 10.
        QCOMPARE(f.document.pageMargins, (PageMargins{12, 10, 16, 19}));
        QVERIFY(f.document.modified);
    }

    void pageSetupRefusesAFieldThatIsNotAWholeNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << QStringLiteral("top") << QStringLiteral("ten");
        QTest::newRow("a fraction") << QStringLiteral("left") << QStringLiteral("1.5");
        QTest::newRow("empty") << QStringLiteral("right") << QString();
        // A 32-bit integer ends at 2147483647, so these digits are a whole number that still
        // cannot be stored.
        QTest::newRow("beyond an integer")
            << QStringLiteral("bottom") << QStringLiteral("3000000000");
    }

    void pageSetupRefusesAFieldThatIsNotAWholeNumber()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Fixture f;
        f.document.pageMargins = {1, 2, 3, 4};
        QString text;
        bool focused = false;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(field)->setText(typed);
            // OK opens the error message as a further modal dialog, so the click has to wait until
            // this handler has returned.
            ClickLater(ButtonWithText(dialog, QStringLiteral("OK")));
        });
        script.then(Press(QMessageBox::Ok, nullptr, &text));
        // The dialog is still open, with the field to correct holding the focus.
        script.then([&](QWidget *dialog) {
            // The focus is noted before the text is replaced, so it shows where the refusal itself
            // left it.
            focused = dialog->focusWidget() == dialog->findChild<QLineEdit *>(field);
            // The dialog opens again and again until the input is valid, so the script has to end
            // with a proper number. A negative one also shows that the sign is accepted.
            dialog->findChild<QLineEdit *>(field)->setText(QStringLiteral("-7"));
            ButtonWithText(dialog, QStringLiteral("OK"))->click();
        });
        QVERIFY(f.frame.pageSetup());
        QCOMPARE(text, QStringLiteral("Enter an integer."));
        QVERIFY(focused);
        const PageMargins margins = f.document.pageMargins;
        // Maps each field's object name to its margin, so one check fits whichever field the row
        // names.
        const QMap<QString, int> stored{{u"top"_s, margins.top},
                                        {u"left"_s, margins.left},
                                        {u"right"_s, margins.right},
                                        {u"bottom"_s, margins.bottom}};
        QCOMPARE(stored.value(field), -7);
    }

    void thePrintingOptionsOpenPageSetup()
    {
        Fixture f;
        ModalScript script;
        script.then([](QWidget *dialog) {
            // Page Setup opens on top of the options dialog, which stays open beneath it and is
            // answered again by the last handler.
            ClickLater(dialog->findChild<QPushButton *>(QStringLiteral("pageSetup")));
        });
        script.then([](QWidget *dialog) {
            Field(dialog, "top")->setText(QStringLiteral("30"));
            ButtonWithText(dialog, QStringLiteral("OK"))->click();
        });
        script.then(
            [](QWidget *dialog) { ButtonWithText(dialog, QStringLiteral("&Cancel"))->click(); });
        // Cancelling the options stops the printing but does not take back the margins: they were
        // stored when Page Setup was confirmed.
        QVERIFY(!f.frame.filePrint());
        QCOMPARE(f.document.pageMargins.top, 30);
        QVERIFY(f.document.modified);
    }
};

// Gives the caller a parentless object to run and then delete.
QObject *MakePrintingTest()
{
    return new PrintingTest;
}

#include "printing_test.moc"
