/*
 * Drives the Excel export through the frame's own menu, dialogs and message boxes, then checks
 * what reached the disk and the user. Modal dialogs are answered by steps queued on a ModalScript
 * beforehand, in the order the dialogs come up: the file dialog, then the export dialog, then a
 * message box where one is expected. The steps run while the export call is still blocking, so
 * they copy what they see into locals or a Seen, and the test compares those after the call
 * returns. A remaining count of zero shows that the queued steps were used up.
 */
#include "app/dialogs/cexcel_export_dlg.h"
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"

#include "export/exporter.h"
#include "storage/document.h"

#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>

namespace {

// The macro has to expand to a string literal, since it is joined to the rest of the path at
// compile time.
const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// The example workbook in the frame, with the opener recorded instead of run.
struct Desk
{
    Desk()
    {
        // Answering true makes the frame take the spreadsheet as opened, so tests using a Desk
        // need no step for the message about a missing program. The lambda keeps this Desk's
        // address, so the object must stay where it was built.
        frame.setWorkbookOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        frame.show();
    }
    QString output(const QString &name) const { return QDir(files.path()).filePath(name); }

    TemporarySettings store;
    QTemporaryDir data;
    QTemporaryDir files;
    CFlowmereStdDoc document{data.path() + QLatin1Char('/')};
    RecentFileList recent;
    // Declared after the settings, document and recent list it is built from: members are
    // constructed in declaration order and destroyed in reverse, so the frame goes before them.
    CFlowmereStdFrame frame{*store.settings, document, recent};
    QStringList opened;
};

// What the export dialog showed by the time it closed.
struct Seen
{
    bool shown = false;
    bool stayedOnEscape = false;
    // Both counts start at -1, which a finished export cannot report, so a dialog that never sent
    // its finished signal does not pass for one at zero.
    int value = -1;
    int maximum = -1;
};

// Builds the script step for the export dialog. The step only attaches to the dialog and returns,
// leaving the export to run on; the Seen is held by pointer and must outlive the dialog. A QVERIFY
// failing in here leaves the lambda, not the test, which is why the tests look at the Seen
// afterwards.
ModalScript::Action WatchExport(Seen *seen)
{
    return [seen](QWidget *widget) {
        auto *dialog = qobject_cast<Dialog::CExcel_Export_Dlg *>(widget);
        QVERIFY(dialog);
        seen->shown = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Excel Export"));
        dialog->reject(); // as Escape: the worker is not done with the workbook yet
        seen->stayedOnEscape = dialog->isVisible();
        // The progress bar is read at the moment of closing, because the dialog may be gone once
        // the export call returns.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, seen] {
            seen->value = dialog->progressBar()->value();
            seen->maximum = dialog->progressBar()->maximum();
        });
    };
}

// Finds the command by its exact text, ampersand and trailing space included, and gives null if no
// action matches, so callers check before triggering it.
QAction *ExportAction(const CFlowmereStdFrame &frame)
{
    for (QAction *action : frame.findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("Export To E&xcel "))
            return action;
    }
    return nullptr;
}

// An .xlsx file is a ZIP archive and begins with the bytes PK. A file that cannot be opened yields
// an empty array, so comparing with PK also fails when nothing was written.
QByteArray Header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(2);
}

} // namespace

class ExportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theCashflowMenuOffersTheExportAfterDisplayOptions()
    {
        TemporarySettings store;
        FakeDocument document;
        RecentFileList recent;
        CFlowmereStdFrame frame{*store.settings, document, recent};
        QMenu *cashflow = nullptr;
        for (QAction *entry : frame.menuBar()->actions()) {
            if (entry->text() == QStringLiteral("Cashf&low"))
                cashflow = entry->menu();
        }
        QVERIFY(cashflow);
        const QList<QAction *> actions = cashflow->actions();
        // Guards the fixed positions used below, the highest of which is 5.
        QVERIFY(actions.size() >= 6);
        QCOMPARE(actions[1]->text(), QStringLiteral("Display &Options "));
        QVERIFY(actions[2]->isSeparator());
        QAction *exportAction = actions[4];
        QVERIFY(actions[5]->isSeparator());
        QCOMPARE(exportAction->text(), QStringLiteral("Export To E&xcel "));
        QCOMPARE(exportAction->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
        QCOMPARE(exportAction->statusTip(), QStringLiteral("Excel Export"));
        QCOMPARE(exportAction->toolTip(), QStringLiteral("Export to Excel"));
        QVERIFY(exportAction->isEnabled());
    }

    void theExampleIsExportedAndHandedToTheUser()
    {
        Desk d;
        QVERIFY(d.frame.openDocument(Example));
        // Checked before and after the export, so that a changed flag at the end could only come
        // from exporting.
        QVERIFY(!d.document.isModified());
        const QString target = d.output(QStringLiteral("Plan.xlsx"));

        QString proposed;
        Seen seen;
        ModalScript script;
        script.then([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            QVERIFY(dialog);
            // Read before selectFile replaces the proposal with the test's own target.
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(target);
            // QFileDialog makes accept protected while QDialog has it public; the call through the
            // base still reaches the file dialog's override.
            static_cast<QDialog *>(dialog)->accept();
        });
        script.then(WatchExport(&seen));
        QAction *command = ExportAction(d.frame);
        QVERIFY(command);
        command->trigger(); // returns when the export dialog has closed
        QCOMPARE(script.remaining(), 0);

        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("example.xlsx"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(Example).absolutePath());
        QCOMPARE(Header(target), QByteArray("PK"));
        QVERIFY(seen.shown);
        QVERIFY(seen.stayedOnEscape);
        // The bar's range follows the workbook: with a SheetCount of 5, for instance, the maximum
        // would be 8. The next check wants the bar full when the dialog closed.
        QCOMPARE(seen.maximum, Export::SheetCount(*d.document.workbook()->root) + 3);
        QCOMPARE(seen.value, seen.maximum);
        QCOMPARE(d.opened, QStringList{target});
        QVERIFY(!d.document.isModified());
        // The target must be the only file listed, so a working file left beside it would fail
        // here.
        QCOMPARE(QDir(d.files.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Plan.xlsx")});
    }

    void aSpreadsheetNoProgramCanOpenIsReported()
    {
        TemporarySettings store;
        QTemporaryDir data;
        QTemporaryDir files;
        // Set up by hand instead of with a Desk, whose recording opener would hide the failure to
        // open.
        CFlowmereStdDoc document{data.path() + QLatin1Char('/')};
        RecentFileList recent;
        // The desktop's own opener: this platform has no program for a spreadsheet.
        CFlowmereStdFrame frame{*store.settings, document, recent};
        frame.show();
        QVERIFY(frame.openDocument(Example));
        const QString target = QDir(files.path()).filePath(QStringLiteral("Plan.xlsx"));

        Seen seen;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalScript script;
        script.then(SaveAs(target));
        script.then(WatchExport(&seen));
        script.then([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(frame.exportToExcel()); // the export itself succeeded
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(title, QStringLiteral("Export To Excel"));
        QCOMPARE(icon, QMessageBox::Information);
        // The message shows the path in the platform's own notation, so the target is converted
        // before searching for it.
        QVERIFY2(text.contains(QDir::toNativeSeparators(target)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("No spreadsheet program")), qPrintable(text));
        QCOMPARE(Header(target), QByteArray("PK"));
    }

    void cancellingTheFileDialogExportsNothing()
    {
        Desk d;
        QVERIFY(d.frame.openDocument(Example));
        ModalScript script;
        script.then(Reject());
        // Cancelling gives the same false as a failed export, but without an error box: the script
        // holds no step for one.
        QVERIFY(!d.frame.exportToExcel());
        QCOMPARE(script.remaining(), 0);
        QVERIFY(d.opened.isEmpty());
        QVERIFY(QDir(d.files.path()).isEmpty());
        QVERIFY(!d.document.isModified());
    }

    void aFailedExportIsReportedAndLeavesNoFile()
    {
        Desk d;
        QVERIFY(d.frame.openDocument(Example));
        // The directory "missing" is never created, so the export gets as far as writing and fails
        // there.
        const QString target = d.output(QStringLiteral("missing/Plan.xlsx"));

        Seen seen;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool ownedByTheDialog = false;
        ModalScript script;
        script.then(SaveAs(target));
        script.then(WatchExport(&seen));
        script.then([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Taken while the box is still up. The parent shows that the error appears over the
            // export dialog, before that has closed.
            ownedByTheDialog = qobject_cast<Dialog::CExcel_Export_Dlg *>(box->parentWidget());
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(!d.frame.exportToExcel());
        QCOMPARE(script.remaining(), 0);

        QVERIFY(seen.shown);
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(ownedByTheDialog);
        // The exporter's own reason, as it gave it.
        QVERIFY2(text.startsWith(QStringLiteral("Could not write the file")), qPrintable(text));
        QVERIFY(!QFileInfo::exists(target));
        // Stricter than the check above: the failed export must not have created the "missing"
        // directory either.
        QVERIFY(QDir(d.files.path()).isEmpty());
        QVERIFY(d.opened.isEmpty());
    }
};

// The class is visible only in this source file, so the test is handed out as a plain QObject. It
// has no parent, and the caller has to delete it.
QObject *MakeExportTest()
{
    return new ExportTest;
}

#include "export_test.moc"
