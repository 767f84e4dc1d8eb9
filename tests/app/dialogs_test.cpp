/*
 * Drives the Display Options and Regional Settings dialogs, some cases on the dialog alone and
 * others through the frame that opens it. The cases on the dialog alone build it on the stack,
 * work its child widgets by object name or text and read the outcome back from it. The frame cases
 * first queue an answer in a ModalScript and then call fileNew() or displayOptions(), because
 * those calls return once the dialog has closed. What was chosen is then checked in the stored
 * settings and in a FakeDocument that takes the place of a real workbook.
 */
#include "app/dialogs/cdisplay_options_dlg.h"
#include "app/dialogs/cregional_settings_dlg.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// QTest::addColumn and QFETCH carry values in a QVariant, so DisplayOptions has to be declared as
// a metatype, at global scope and ahead of its use in the tables below.
Q_DECLARE_METATYPE(DisplayOptions)

namespace {

// The text must match in full, mnemonic included: "&OK" in Display Options and "OK" in Regional
// Settings are different buttons here. The first match wins, and nullptr comes back when there is
// none.
QAbstractButton *ButtonWithText(QWidget *dialog, const QString &text)
{
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Picks a region in the Regional Settings dialog and presses OK; records the region it opened on.
ModalScript::Action ChooseRegion(int region, int *shown = nullptr)
{
    // Captures by value because the action runs after ChooseRegion has returned. The int behind
    // shown must still be alive when the dialog opens.
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<Dialog::CRegional_Settings_dlg *>(widget);
        // A failing QVERIFY leaves this lambda, not the test that queued it.
        QVERIFY(dialog);
        if (shown)
            *shown = dialog->selectedRegion();
        // The radio buttons are named after the region number, so region 2 is "region2". The
        // opening region has to be read before this click changes it.
        dialog->findChild<QRadioButton *>(QStringLiteral("region%1").arg(region))->click();
        ButtonWithText(dialog, QStringLiteral("OK"))->click();
    };
}

} // namespace

// Qt Test runs a slot once for every row that the slot of the same name ending in _data adds.
class DialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayOptionsNameTheTax_data()
    {
        QTest::addColumn<QString>("taxName");
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<QString>("exclusive");
        QTest::newRow("GST") << QStringLiteral("GST") << QStringLiteral("GST Inclusive")
                             << QStringLiteral("GST Exclusive");
        // An empty tax name selects the general captions, which have a mnemonic; the captions
        // built from a name such as GST have none.
        QTest::newRow("no tax") << QString() << QStringLiteral("Tax &Inclusive")
                                << QStringLiteral("Tax &Exclusive");
    }
    void displayOptionsNameTheTax()
    {
        QFETCH(QString, taxName);
        QFETCH(QString, inclusive);
        QFETCH(QString, exclusive);
        DisplayOptions options;
        options.taxName = taxName;
        Dialog::CDisplay_Options_dlg dialog(options);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Display Options"));
        QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("taxInclusive"))->text(),
                 inclusive);
        QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("taxExclusive"))->text(),
                 exclusive);
    }

    void displayOptionsReturnTheChosenValuesOnOk_data()
    {
        QTest::addColumn<DisplayOptions>("before");
        QTest::addColumn<DisplayOptions>("after");
        // Filled by position: three display flags, then the tax mode, then the tax name. Mode 0 is
        // inclusive and 1 is exclusive.
        const DisplayOptions allOn{true, true, true, 1, QStringLiteral("VAT")};
        const DisplayOptions allOff{false, false, false, 0, QStringLiteral("VAT")};
        QTest::newRow("everything turned off") << allOn << allOff;
        QTest::newRow("everything turned on") << allOff << allOn;
        // Differs in one flag, so a dialog that mixed up its check boxes would pass the all-on and
        // all-off rows but fail here.
        QTest::newRow("cents only") << DisplayOptions{false, false, false, 1, {}}
                                    << DisplayOptions{false, true, false, 1, {}};
    }
    void displayOptionsReturnTheChosenValuesOnOk()
    {
        QFETCH(DisplayOptions, before);
        QFETCH(DisplayOptions, after);
        Dialog::CDisplay_Options_dlg dialog(before);
        dialog.show();
        QCOMPARE(dialog.options(), before); // the controls show what came in
        // A click toggles a check box, so one that already has the wanted state must be left
        // alone: clicking it for true to true would turn it off.
        const auto set = [&dialog](const char *name, bool on) {
            auto *button = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
            if (button->isChecked() != on)
                button->click();
        };
        set("brackets", after.showBrackets);
        set("cents", after.showCents);
        set("percentage", after.showPercentage);
        set(after.taxMode == 0 ? "taxInclusive" : "taxExclusive", true);
        QTest::mouseClick(ButtonWithText(&dialog, QStringLiteral("&OK")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The dialog lives on the stack, so its options can still be read after OK has closed it.
        QCOMPARE(dialog.options(), after);
    }

    // The same click on "cents" is made twice, first with Cancel and then with OK. The second
    // round shows that the click does have an effect, which gives the unchanged document of the
    // first round its meaning.
    void displayOptionsCancelChangesNothing()
    {
        TemporarySettings store;
        FakeDocument document;
        document.options = {true, true, true, 1, QStringLiteral("GST")};
        RecentFileList recent;
        CFlowmereStdFrame frame(*store.settings, document, recent);
        ModalScript script;
        script.then([](QWidget *dialog) {
            dialog->findChild<QCheckBox *>(QStringLiteral("cents"))->click();
            ButtonWithText(dialog, QStringLiteral("C&ancel"))->click();
        });
        QVERIFY(!frame.displayOptions());
        QVERIFY(!document.modified);

        script.then([](QWidget *dialog) {
            dialog->findChild<QCheckBox *>(QStringLiteral("cents"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(frame.displayOptions());
        QVERIFY(document.modified);
        QVERIFY(!document.options.showCents);
    }

    void regionalSettingsStoreTheChoiceForTheNextNewDocument()
    {
        TemporarySettings store;
        FakeDocument document;
        RecentFileList recent;
        CMainFrame frame(*store.settings, document, recent);
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(2, &shown));
        QVERIFY(frame.fileNew());
        QCOMPARE(shown, 0); // nothing stored yet: New Zealand
        QCOMPARE(ReadRegion(*store.settings), 2);
        QCOMPARE(document.newRegions, QList<int>{2});

        // Closing the dialog keeps the region it opened with.
        int reopened = -1;
        // Picks region 9 before pressing Escape, so that a dialog returning its current selection
        // instead of the opening one would be noticed.
        script.then([&reopened](QWidget *dialog) {
            reopened = static_cast<Dialog::CRegional_Settings_dlg *>(dialog)->selectedRegion();
            dialog->findChild<QRadioButton *>(QStringLiteral("region9"))->click();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Escape does not call off the new document: fileNew() still succeeds and uses region 2
        // again.
        QVERIFY(frame.fileNew());
        QCOMPARE(reopened, 2);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(document.newRegions, (QList<int>{2, 2}));
        QCOMPARE(ReadRegion(*store.settings), 2);
    }

    void regionalSettingsListEveryRegionUnderItsHeading()
    {
        Dialog::CRegional_Settings_dlg dialog(0);
        // The texts top to bottom, the heading included.
        QStringList shown;
        QList<QWidget *> widgets = dialog.findChildren<QWidget *>();
        widgets.removeIf([](QWidget *w) {
            return !qobject_cast<QRadioButton *>(w) && !qobject_cast<QLabel *>(w);
        });
        // Positions are settled by the layout when the dialog is shown, so this has to come before
        // the sort.
        dialog.show();
        // Compares global positions because the widgets may have different parents. Entries
        // sharing a row would have no defined order.
        std::sort(widgets.begin(), widgets.end(), [](QWidget *a, QWidget *b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        for (QWidget *w : widgets) {
            if (auto *button = qobject_cast<QRadioButton *>(w))
                shown << button->text();
            else
                shown << static_cast<QLabel *>(w)->text();
        }
        const QStringList expected = {
            QStringLiteral("New Zealand"),
            QStringLiteral("Australia"),
            QStringLiteral("United Kingdom"),
            QStringLiteral("Canada:"),
            QStringLiteral("Alberta, Northwest Territories, Nunavut, Yukon"),
            QStringLiteral("British Columbia"),
            QStringLiteral("Manitoba"),
            QStringLiteral("New Brunswick, Newfoundland and Labrador"),
            QStringLiteral("Nova Scotia"),
            QStringLiteral("Ontario"),
            QStringLiteral("Prince Edward Island"),
            QStringLiteral("Quebec"),
            QStringLiteral("Saskatchewan"),
            QStringLiteral("Blank"),
        };
        QCOMPARE(shown, expected);
    }

    void theNewCanadianRegionsAreStored_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("text");
        // The numbers do not follow the order on screen: Manitoba is 11 but stands above Nova
        // Scotia, which is 10. Hence the button is found by its text and the number checked
        // afterwards.
        QTest::newRow("Nova Scotia") << 10 << QStringLiteral("Nova Scotia");
        QTest::newRow("Manitoba") << 11 << QStringLiteral("Manitoba");
        QTest::newRow("Saskatchewan") << 12 << QStringLiteral("Saskatchewan");
    }
    void theNewCanadianRegionsAreStored()
    {
        QFETCH(int, region);
        QFETCH(QString, text);
        TemporarySettings store;
        FakeDocument document;
        RecentFileList recent;
        CMainFrame frame(*store.settings, document, recent);
        ModalScript script;
        script.then([&text](QWidget *dialog) {
            QAbstractButton *button = ButtonWithText(dialog, text);
            QVERIFY(button);
            button->click();
            ButtonWithText(dialog, QStringLiteral("OK"))->click();
        });
        QVERIFY(frame.fileNew());
        QCOMPARE(ReadRegion(*store.settings), region);
        QCOMPARE(document.newRegions, QList<int>{region});
        // And the next new document opens on it.
        Dialog::CRegional_Settings_dlg again(ReadRegion(*store.settings));
        QCOMPARE(again.selectedRegion(), region);
    }

    // 13 lies past the last listed region, 12. The dialog falls back to showing region 0, yet
    // choose() hands 13 back when the dialog is dismissed, so a stored value is not replaced
    // without a choice.
    void aRegionOutsideTheListShowsTheFirstAndIsKeptOnClose()
    {
        Dialog::CRegional_Settings_dlg dialog(13);
        QCOMPARE(dialog.selectedRegion(), 0);
        ModalScript script;
        script.then(Reject());
        QCOMPARE(Dialog::CRegional_Settings_dlg::choose(13, nullptr), 13);
    }
};

// The object has no parent, so it belongs to the caller.
QObject *MakeDialogsTest()
{
    return new DialogsTest;
}

#include "dialogs_test.moc"
