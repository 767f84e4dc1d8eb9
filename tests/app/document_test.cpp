/*
 * Runs the real document, frame and application object on temporary folders and checks that the
 * screen, the data folder and the saved workbooks agree. Tests put workbooks on disk through
 * Storage, queue dialog answers in a ModalScript before the call that opens the dialog, act
 * through the frame, toolbar or view, and read the outcome back from disk or from the widgets.
 * Much of it follows the recovery copy in the data folder: it appears after an edit, goes with a
 * save, a new document or a normal close, and stays when a save or a load fails. Desk sets up a
 * document in a frame, while Program starts the whole application.
 */
#include "app/dialogs/cregional_settings_dlg.h"
#include "app/document/cflowmerestddoc.h"
#include "app/document/edittransaction.h"
#include "app/frame/cflowmereapp.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/fonttoolbar.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"

#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/recovery.h"
#include "storage/synthetic.h"

#include "../support/drawntext.h"
#include "framedesk.h"
#include "testsupport.h"
#include "view/cflowmerestdview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// The copy is named after the document with "-ar" at the end: Plan.cfs gives Plan.cfs-ar. A
// workbook without a file is passed on as plain "Untitled" and gets the .cfs as well.
const QString UntitledCopy = QStringLiteral("Untitled.cfs-ar");

// The tests compare this text in full, so line breaks and spaces count. The names are joined with
// + rather than arg(), so a percent sign in a path is left as it is.
QString RestoreMessage(const QString &copy, const QString &dataFile)
{
    return QStringLiteral("An Auto-Recovery File:\n") + copy
        + QStringLiteral("\n\nFor data file:\n") + dataFile
        + QStringLiteral("\n\nHas been found and restored.\n\nTo keep the recovered file:\n\n1) "
                         "Select File>Save to overwrite the last saved version of the data "
                         "file\nor\n2) Select File>Save As... to save to a new location");
}

// Hands the path over as UTF-16, the form QString already holds, so nothing is squeezed through a
// local 8-bit encoding on the way.
std::filesystem::path Fs(const QString &path)
{
    return Storage::ToPath(path.toStdU16String());
}

// The date is fixed so that the workbook does not depend on the day the tests run. The zoom serves
// as a marker: a file saved at 100 and a copy at 130 can be told apart by one number.
Storage::Document NewWorkbook(int region, int zoom = 100)
{
    Storage::Document document;
    Storage::NewDocument(document, region, {2025, 6, 1});
    document.zoom = zoom;
    return document;
}

// Reads from disk instead of asking the open document, so a check sees what was really written.
// Recovery copies have the same format and load the same way.
Storage::Document Load(const QString &path)
{
    return Storage::LoadDocumentFile(Fs(path));
}

// Matches the whole text, mnemonic included, and gives nullptr when nothing fits. Callers click
// the result directly, so the text has to be one the dialog really has.
QAbstractButton *ButtonWithText(QWidget *dialog, const QString &text)
{
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Here shown is required: it is written without a null check when the dialog opens, so it must
// point to a variable that lives until then.
ModalScript::Action ChooseRegion(int region, int *shown)
{
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<Dialog::CRegional_Settings_dlg *>(widget);
        QVERIFY(dialog);
        *shown = dialog->selectedRegion();
        dialog->findChild<QRadioButton *>(QStringLiteral("region%1").arg(region))->click();
        ButtonWithText(dialog, QStringLiteral("OK"))->click();
    };
}

// A data folder, a folder for the user's files and settings, none of them the user's own.
struct Folders
{
    // Ends in a slash because hasData() and the tests append a file name directly.
    QString data() const { return m_data.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return QDir(m_files.path()).filePath(name); }
    // What the data folder holds, by name.
    QStringList dataFiles() const { return QDir(m_data.path()).entryList(QDir::Files, QDir::Name); }
    bool hasData(const QString &name) const { return QFile::exists(data() + name); }

    TemporarySettings store;

private:
    // The folders are removed with this object. As members of a base class they are created
    // before, and destroyed after, the document, frame or application that Desk and Program add.
    QTemporaryDir m_data;
    QTemporaryDir m_files;
};

// The real document in the frame, as the program shows it.
struct Desk : Folders
{
    // Runs after the members below have been built, so the frame is complete here although it is
    // declared last.
    Desk() { frame.show(); }

    // Set to make every save fail as a full disk does, once the file is written.
    bool diskFull = false;
    // The hook reads diskFull when it is called, so a test can open a file normally and make a
    // later save fail. Member order matters: the frame is given the document and the recent list,
    // so both must be declared before it, and destruction then takes the frame down first.
    TestDocument document{data(), [this](const std::filesystem::path &) {
                              if (diskFull)
                                  throw Storage::FileError("disk full");
                          }};
    RecentFileList recent;
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

// A start of the program on the real document.
struct Program : Folders
{
    Program()
    {
        StartupHooks hooks;
        // A fixed answer, so that a start in a test does not depend on a real update check.
        hooks.updateCheck = [] { return false; };
        // Points the application at the temporary folder, which is where it then looks for
        // recovery copies. The lambda keeps this, so a Program must stay where it was built.
        hooks.userDataFolder = [this] { return data(); };
        app = std::make_unique<CFlowmereApp>(*store.settings, hooks);
    }
    // Held by pointer so that a test can destroy the application and look at the folders
    // afterwards.
    std::unique_ptr<CFlowmereApp> app;
};

// As the user picks an entry of one of the Font toolbar's lists.
void Choose(QComboBox *list, const QString &entry)
{
    // An entry that is not in the list gives index -1, which clears the selection instead of
    // choosing something.
    list->setCurrentIndex(list->findText(entry));
    // QComboBox emits activated for a choice by the user but not for setCurrentIndex(), so it has
    // to be sent by hand for the toolbar to react as it would to a real pick.
    Q_EMIT list->activated(list->currentIndex());
}

// Serves as the simplest edit in these tests: it marks the document modified, causes a recovery
// copy and can be read back as a single number.
void ChooseZoom(CMainFrame &frame, const QString &entry)
{
    Choose(frame.fontToolBar()->zoomList(), entry);
}

} // namespace

// Each test builds its own Desk or Program, so no file, setting or document passes from one to the
// next.
class DocumentTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startUpRestoresTheCopyAndAnnouncesIt_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("a never-saved workbook, nothing named") << false;
        QTest::newRow("a named file's own copy wins over the file") << true;
    }
    // Follows one recovery from start to finish: files as a crash leaves them, the start with its
    // message, the renewed copy, and finally the save that ends the need for it.
    void startUpRestoresTheCopyAndAnnouncesIt()
    {
        QFETCH(bool, named);
        Program p;
        const QString plan = p.file(QStringLiteral("Plan.cfs"));
        // What a crash leaves behind: the saved file at 100 %, the copy of later work at 130 %.
        Storage::Document saved = NewWorkbook(0, 100);
        Storage::SaveDocumentFile(saved, Fs(plan));
        Storage::Document work = NewWorkbook(0, 130);
        // The copy stores the path of its data file. An empty path marks a workbook that was never
        // saved, and that is what later makes Save ask for a location.
        QVERIFY(Storage::WriteRecoveryCopy(work, Fs(p.data()), named ? u"Plan.cfs" : u"Untitled",
                                           named ? plan.toStdU16String() : u""));
        // Belongs to a different data file, so this start must neither restore it nor delete it.
        Storage::Document other = NewWorkbook(2);
        if (named)
            QVERIFY(Storage::WriteRecoveryCopy(other, Fs(p.data()), u"Other.cfs", u"/x/Other.cfs"));

        QString title, text;
        ModalScript script;
        // Has to be queued before InitInstance(), since the message appears during that call.
        script.then(Press(QMessageBox::Ok, &title, &text));
        QVERIFY(!p.app->InitInstance(named ? QStringList{plan} : QStringList{}).has_value());
        // Nothing left in the script proves that the message was really shown.
        QCOMPARE(script.remaining(), 0);
        CFlowmereStdFrame &frame = *p.app->frame();

        const QString copy = named ? QStringLiteral("Plan.cfs-ar") : UntitledCopy;
        QCOMPARE(title, QStringLiteral("Flowmere"));
        QCOMPARE(text, RestoreMessage(copy, named ? plan : QStringLiteral("Untitled.cfs")));
        QCOMPARE(frame.windowTitle(),
                 (named ? QStringLiteral("Plan.cfs") : QStringLiteral("Untitled.cfs"))
                     + QStringLiteral("[*] - Flowmere Standard"));
        // The restored work at 130 % is not in the data file, so the window must count as modified
        // even though the user has not touched anything yet.
        QVERIFY(frame.isWindowModified());
        QCOMPARE(frame.fontToolBar()->zoomList()->currentText(), QStringLiteral("130%"));
        // The restored work is protected again at once, under the same name; other copies stay.
        const QStringList expected =
            named ? QStringList{QStringLiteral("Other.cfs-ar"), copy} : QStringList{copy};
        // The filter leaves out whatever else the start put into the data folder. Names come
        // sorted, so Other.cfs-ar stands before Plan.cfs-ar.
        const QStringList present = p.dataFiles().filter(QStringLiteral("-ar"));
        QCOMPARE(present, expected);
        const Storage::Document fresh = Load(p.data() + copy);
        QCOMPARE(fresh.zoom, 130);
        QCOMPARE(QString::fromStdU16String(fresh.dataFilePath), named ? plan : QString());

        // Save goes back to the data file, or asks where when there never was one.
        const QString target = named ? plan : p.file(QStringLiteral("Kept.cfs"));
        // Queued for the unnamed case alone: with a known path no dialog opens, and an unused
        // answer would fail the check on remaining() below.
        if (!named)
            script.then(SaveAs(target));
        QVERIFY(frame.fileSave());
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(Load(target).zoom, 130);
        QVERIFY(!p.hasData(copy));
        QVERIFY(!frame.isWindowModified());
    }

    void savingDeletesTheCopyAndTheNextEditWritesItsOwn()
    {
        Desk d;
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(0, &shown));
        QVERIFY(d.frame.fileNew());
        // A new workbook without edits has nothing to protect, so there is no copy yet.
        QVERIFY(d.dataFiles().isEmpty());

        // Taken in whole seconds, the unit of lastModified, so the time of the copy can be bounded
        // from both sides without a tolerance.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ChooseZoom(d.frame, QStringLiteral("120%"));
        QVERIFY(d.frame.isWindowModified());
        QCOMPARE(d.dataFiles(), QStringList{UntitledCopy});
        const Storage::Document copy = Load(d.data() + UntitledCopy);
        QCOMPARE(copy.zoom, 120);
        QVERIFY(copy.dataFilePath.empty());
        QVERIFY(copy.lastModified >= before);
        QVERIFY(copy.lastModified <= QDateTime::currentSecsSinceEpoch());

        const QString b = d.file(QStringLiteral("B.cfs"));
        script.then(SaveAs(b));
        QVERIFY(d.frame.fileSaveAs());
        QVERIFY(d.dataFiles().isEmpty()); // no copy, no temporary file
        QCOMPARE(Load(b).zoom, 120);
        QCOMPARE(d.frame.windowTitle(), QStringLiteral("B.cfs[*] - Flowmere Standard"));

        ChooseZoom(d.frame, QStringLiteral("90%"));
        // After Save As the copy goes by the new file's name, and the path stored in it is the new
        // one too.
        QCOMPARE(d.dataFiles(), QStringList{QStringLiteral("B.cfs-ar")});
        QCOMPARE(
            QString::fromStdU16String(Load(d.data() + QStringLiteral("B.cfs-ar")).dataFilePath), b);
        QVERIFY(d.frame.fileSave());
        QVERIFY(d.dataFiles().isEmpty());
        QCOMPARE(Load(b).zoom, 90);
    }

    // Three stages: the copy arrives some time after an edit, a save leaves none behind, and
    // neither does opening another file with the changes dropped.
    void aLargeWorkbooksCopyIsWrittenBehindTheEditAndNeverOutlivesASave()
    {
        Desk d;
        const QString plan = d.file(QStringLiteral("Large.cfs"));
        Storage::Document large = Storage::SynthesizeWorkbook({2, 3, 3, 40, 4});
        Storage::SaveDocumentFile(large, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        // Changes one figure of one company inside a transaction and names just that company as
        // the scope of the change.
        auto typeFigure = [&](int64_t value) {
            EditTransaction edit(d.document, QStringLiteral("Edit Item"));
            Database::CCompany &company = edit.root().GetTabView(0).GetScenario(1).GetCompany(2);
            company.years.At(1)->GetBank()->expectedAdjustment[4] = value;
            edit.commit(Edit::Scope::Companies({&company}));
        };
        const QString copyName = QStringLiteral("Large.cfs-ar");

        // The copy follows by itself, and holds the workbook as the screen shows it.
        typeFigure(123456);
        // For a workbook of this size the copy is not there when the edit returns, so the test
        // polls for up to ten seconds. The tests with small workbooks look at the folder at once.
        QTRY_VERIFY_WITH_TIMEOUT(d.hasData(copyName), 10000);
        d.document.settleRecovery();
        d.document.root().RecalculateChanges();
        Storage::Document copy = Load(d.data() + copyName);
        QCOMPARE(QString::fromStdU16String(copy.dataFilePath), plan);
        // Compares the stored bytes, which covers the whole workbook rather than a few chosen
        // fields.
        QVERIFY(Storage::StoreDocument(copy) == Storage::StoreDocument(d.document.document()));

        // A save right after an edit leaves no copy behind, not even one being written then.
        for (int64_t value : {1, 2, 3})
            typeFigure(value);
        QVERIFY(d.frame.fileSave());
        // Gives a late write time to show up. Looking at the folder straight after the save could
        // miss a copy that lands a moment later.
        QTest::qWait(1500);
        QVERIFY(d.dataFiles().isEmpty());
        QCOMPARE(Load(plan)
                     .root->GetTabView(0)
                     .GetScenario(1)
                     .GetCompany(2)
                     .years.At(1)
                     ->GetBank()
                     ->expectedAdjustment[4],
                 int64_t(3));

        // Nor does a load of another file.
        typeFigure(4);
        const QString other = d.file(QStringLiteral("Other.cfs"));
        Storage::Document small = NewWorkbook(0);
        Storage::SaveDocumentFile(small, Fs(other));
        ModalScript script;
        script.then(Press(QMessageBox::No)); // the changes are not to be saved
        QVERIFY(d.frame.openDocument(other));
        QTest::qWait(1500);
        QVERIFY(d.dataFiles().isEmpty());
    }

    void aFailedSaveKeepsTheCopyTheFileAndTheModifiedState()
    {
        Desk d;
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0, 100);
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        ChooseZoom(d.frame, QStringLiteral("60%"));

        // Set after the file was opened and edited, so the save below is the step that fails.
        d.diskFull = true;
        QString title, text;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, &title, &text));
        const bool savedNow = d.frame.fileSave();
        QVERIFY(!savedNow);
        QCOMPARE(title, QStringLiteral("Flowmere Standard"));
        // The last line of the message is the text of the exception thrown by the hook in Desk.
        QCOMPARE(text, QStringLiteral("Cannot save %1.\ndisk full").arg(plan));
        QVERIFY(d.document.isModified());
        // The change to 60 % now exists on disk in this copy alone, so a failed save must not
        // remove it.
        QCOMPARE(d.dataFiles(), QStringList{QStringLiteral("Plan.cfs-ar")});
        // The hook throws after the new content has been written, yet the data file must still
        // hold the earlier version at 100 %.
        QCOMPARE(Load(plan).zoom, 100);
    }

    void aNormalCloseLeavesNoCopy_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("changes dropped") << int(QMessageBox::No);
        QTest::newRow("changes saved") << int(QMessageBox::Yes);
    }
    // Both answers must leave the data folder without a copy; they differ in what the data file
    // holds afterwards.
    void aNormalCloseLeavesNoCopy()
    {
        QFETCH(int, answer);
        Program p;
        const QString plan = p.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0, 100);
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(!p.app->InitInstance({plan}).has_value());
        ChooseZoom(*p.app->frame(), QStringLiteral("70%"));
        QCOMPARE(p.dataFiles().filter(QStringLiteral("-ar")),
                 QStringList{QStringLiteral("Plan.cfs-ar")});

        ModalScript script;
        script.then(Press(QMessageBox::StandardButton(answer)));
        QVERIFY(p.app->frame()->close());
        // The application is shut down and destroyed before the folder is examined, so anything
        // written or removed on the way out is included.
        p.app->ExitInstance();
        p.app.reset();
        // The text ".cfs" also occurs in "Plan.cfs-ar", so this filter would catch a copy left
        // behind.
        QCOMPARE(p.dataFiles().filter(QStringLiteral(".cfs")), QStringList{});
        // Yes writes the 70 % to the file; No leaves the 100 % it was saved with.
        QCOMPARE(Load(plan).zoom, answer == QMessageBox::Yes ? 70 : 100);
    }

    void loadErrorsAreShownAndTheOpenWorkbookStays_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // the whole text, or what it begins with after "FILE\n"
        // Writes the two leading strings with the program's own archive class, so they are encoded
        // as in a real file and loading gets as far as judging the format text.
        const auto header = [](const char16_t *text) {
            Archive::Archive ar;
            ar.WriteString(text);
            ar.WriteString(u"Times New Roman");
            return QByteArray(reinterpret_cast<const char *>(ar.Buffer().data()),
                              qsizetype(ar.Buffer().size()));
        };
        const QString format = QStringLiteral("File Format Not Supported");
        QTest::newRow("newer") << header(u"Cashflow file v2.1") << format
                               << QStringLiteral("This file format is not supported. Please "
                                                 "update to the lastest version.");
        QTest::newRow("older") << header(u"Cashflow file v1.9") << format
                               << QStringLiteral(
                                      "This file format is not longer supported. Load and save "
                                      "your data file in V1.3.0.0 to V1.3.8.5 of Flowmere "
                                      "Standard to update the file format.");
        QTest::newRow("not a data file")
            << QByteArray("just some text\n") << QStringLiteral("Flowmere Standard")
            << QStringLiteral("Unexpected file format");
        // Half of a valid file: the beginning is intact, so the error has to come from reading the
        // workbook itself and not from the format check.
        const std::vector<uint8_t> whole = Storage::StoreDocument(NewWorkbook(0));
        QTest::newRow("cut short inside the workbook")
            << QByteArray(reinterpret_cast<const char *>(whole.data()), qsizetype(whole.size() / 2))
            << QStringLiteral("Flowmere Standard") << QStringLiteral("Unexpected file format");
        QTest::newRow("no such file") << QByteArray() << QStringLiteral("Flowmere Standard")
                                      << QStringLiteral("Cannot open the file");
    }
    void loadErrorsAreShownAndTheOpenWorkbookStays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Desk d;
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0, 100);
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        ChooseZoom(d.frame, QStringLiteral("130%"));

        const QString bad = d.file(QStringLiteral("Bad.cfs"));
        // An empty byte array means that the file is not created at all. The QFile closes at the
        // end of this block, so the bytes are on disk before the document is opened.
        if (!bytes.isEmpty()) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Even with the changes given up at the prompt, a file that cannot be read takes nothing.
        QString shownTitle, shownText;
        ModalScript script;
        // The order must match that of the dialogs: first the question about unsaved changes, then
        // the error message.
        script.then(Press(QMessageBox::No)).then(Press(QMessageBox::Ok, &shownTitle, &shownText));
        QVERIFY(!d.frame.openDocument(bad));
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(shownTitle, title);
        // The two format messages are compared in full. The others start with the path and a line
        // break, and more detail may follow the expected text.
        if (title == QStringLiteral("File Format Not Supported"))
            QCOMPARE(shownText, text);
        else
            QVERIFY2(shownText.startsWith(bad + QLatin1Char('\n') + text), qPrintable(shownText));

        // The workbook that was open is still there, unsaved work and its copy included.
        QCOMPARE(d.frame.windowTitle(), QStringLiteral("Plan.cfs[*] - Flowmere Standard"));
        QCOMPARE(d.document.zoom(), 130);
        QCOMPARE(d.frame.fontToolBar()->zoomList()->currentText(), QStringLiteral("130%"));
        QCOMPARE(d.dataFiles(), QStringList{QStringLiteral("Plan.cfs-ar")});
        // The file that could not be read must not enter the recent list either.
        QCOMPARE(d.recent.files(), QStringList{plan});
    }

    void displayOptionsConvertFiguresThroughTheTaxMode_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<QString>("exclusive");
        // The figure expected after switching from exclusive to inclusive, in cents. 100.00 is
        // stored as 10000, so 15 % gives 11500, 20 % gives 12000 and no tax leaves 10000.
        QTest::addColumn<qint64>("converted");
        QTest::newRow("GST at 15 %") << 0 << QStringLiteral("GST Inclusive")
                                     << QStringLiteral("GST Exclusive") << qint64(11500);
        // Today's standard rate, not the one of the year the table was first written.
        QTest::newRow("VAT at 20 %") << 2 << QStringLiteral("VAT Inclusive")
                                     << QStringLiteral("VAT Exclusive") << qint64(12000);
        QTest::newRow("no tax") << 9 << QStringLiteral("Tax &Inclusive")
                                << QStringLiteral("Tax &Exclusive") << qint64(10000);
    }
    void displayOptionsConvertFiguresThroughTheTaxMode()
    {
        QFETCH(int, region);
        QFETCH(QString, inclusive);
        QFETCH(QString, exclusive);
        QFETCH(qint64, converted);
        Desk d;
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(region, &shown));
        QVERIFY(d.frame.fileNew());

        // "Sales" of 100.00 in the year's first month, at the standard rate where there is a tax.
        Database::CPERT &root = d.document.root();
        QCOMPARE(root.AddItem(u"Sales", Item::kIncome), 0);
        Database::CYear &year = *root.GetTabView(0).GetScenario(0).GetCompany(0).years.At(0);
        auto &sales = dynamic_cast<Item::CItem &>(*year.items[Item::kIncome].At(0));
        // The remainder keeps the index between 0 and 11: a start month of 3 stays 3, while 12
        // would wrap to 0.
        const int month = year.startMonth % 12;
        sales.expected[size_t(month)] = 10000;
        if (region != 9) // the standard rate: "S", second in New Zealand, first in the UK
            QVERIFY(!sales.SetTaxRate(0, region == 0 ? 1 : 0)); // false: done

        QString shownInclusive, shownExclusive;
        bool startedExclusive = false;
        script.then([&](QWidget *dialog) {
            auto *in = dialog->findChild<QRadioButton *>(QStringLiteral("taxInclusive"));
            auto *ex = dialog->findChild<QRadioButton *>(QStringLiteral("taxExclusive"));
            // The captions and the state are copied out here, as the dialog cannot be looked at
            // once displayOptions() has returned.
            shownInclusive = in->text();
            shownExclusive = ex->text();
            startedExclusive = ex->isChecked();
            in->click();
            // A new workbook starts with cents shown, so one click turns them off.
            dialog->findChild<QAbstractButton *>(QStringLiteral("cents"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(d.frame.displayOptions());
        QCOMPARE(shownInclusive, inclusive);
        QCOMPARE(shownExclusive, exclusive);
        QVERIFY(startedExclusive);
        // With region 0 the 10000 entered above has become 11500: the stored figure itself is
        // converted, not just its display.
        QCOMPARE(sales.expected[size_t(month)], converted);
        QCOMPARE(root.GetTaxMode(0), 0);
        QCOMPARE(root.showCents, 0);
        QVERIFY(d.frame.isWindowModified());

        // The copy written on OK holds the new mode, read back from the figures' flags.
        const Storage::Document copy = Load(d.data() + UntitledCopy);
        QCOMPARE(copy.root->GetTaxMode(0), 0);
        QCOMPARE(copy.root->showCents, 0);
    }

    // Starts from an edited, named file, so that everything left of it has to go: the copy, the
    // title, the modified mark and the zoom of 150 %.
    void newDocumentUsesTheStoredRegionAndDropsTheOldCopy()
    {
        Desk d;
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0, 100);
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        ChooseZoom(d.frame, QStringLiteral("150%"));
        QCOMPARE(d.dataFiles(), QStringList{QStringLiteral("Plan.cfs-ar")});
        // Different from both the default 0 and the region chosen below, so the test can tell
        // which value the dialog opened on.
        WriteRegion(*d.store.settings, 1);

        int shown = -1;
        ModalScript script;
        // The question about unsaved changes comes before the region dialog, and the answers are
        // queued in that order.
        script.then(Press(QMessageBox::No)).then(ChooseRegion(2, &shown));
        QVERIFY(d.frame.fileNew());
        QCOMPARE(script.remaining(), 0); // no restore message
        QCOMPARE(shown, 1);
        QCOMPARE(ReadRegion(*d.store.settings), 2);
        QVERIFY(d.dataFiles().isEmpty());
        QCOMPARE(Load(plan).zoom, 100);

        QCOMPARE(d.frame.windowTitle(), QStringLiteral("Untitled[*] - Flowmere Standard"));
        QVERIFY(!d.frame.isWindowModified());
        // The tax name and the start month of 3 show that region 2 shaped the workbook, not the
        // region 1 that was stored before.
        QCOMPARE(d.document.displayOptions().taxName, QStringLiteral("VAT"));
        QCOMPARE(d.document.document()
                     .root->GetTabView(0)
                     .GetScenario(-1)
                     .GetCompany(-1)
                     .years.At(0)
                     ->startMonth,
                 3);
        QCOMPARE(d.frame.fontToolBar()->zoomList()->currentText(), QStringLiteral("100%"));
    }

    void theViewShowsTheStatementAndFollowsEveryChange()
    {
        Desk d;
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(0, &shown));
        QVERIFY(d.frame.fileNew());
        CFlowmereStdView *view = d.frame.view();
        QCOMPARE(d.frame.centralWidget(), view);
        view->resize(1400, 900);
        // Draws the view afresh on every call. The separator lets a check ask for one whole piece
        // of text, as "|Company 1|" does, while "Rent" would be found inside a longer one.
        const auto drawn = [view] { return DrawnTextRecorder::TextsOf(*view).join(u'|'); };
        QVERIFY(drawn().contains(QStringLiteral("Figures are GST EXCLUSIVE")));
        QVERIFY(drawn().contains(QStringLiteral("|Company 1|")));
        QVERIFY(drawn().contains(QStringLiteral("|Last Modified: |")));
        // Checked before the item exists, so that finding it later can be put down to the edit.
        QVERIFY(!drawn().contains(QStringLiteral("Rent")));

        // An edit from outside the frame shows once it is committed.
        Database::CPERT &root = d.document.root();
        QCOMPARE(root.AddItem(u"Rent", Item::kExpense), 0);
        Database::CYear &year = *root.GetTabView(0).GetScenario(0).GetCompany(0).years.At(0);
        auto &rent = dynamic_cast<Item::CItem &>(*year.items[Item::kExpense].At(0));
        rent.expected[size_t(year.startMonth % 12)] = 123456;
        // The lines above change the model directly; this call makes them an edit of the document,
        // with a name, and brings the view up to date.
        d.document.record(QStringLiteral("Add Item"));
        QVERIFY(drawn().contains(QStringLiteral("Rent")));
        QVERIFY(drawn().contains(QStringLiteral("1,234.56")));

        script.then([](QWidget *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("taxInclusive"))->click();
            dialog->findChild<QAbstractButton *>(QStringLiteral("cents"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(d.frame.displayOptions());
        QVERIFY(drawn().contains(QStringLiteral("Figures are GST INCLUSIVE")));
        // Rent was given no tax rate, so the switch to inclusive leaves its amount alone. Without
        // cents, 1,234.56 is then rounded to 1,235.
        QVERIFY(drawn().contains(QStringLiteral("1,235")));
        QVERIFY(!drawn().contains(QStringLiteral("1,234.56")));
    }

    // Uses the change serial to see whether anything was computed: as long as the number stays the
    // same, no figures were worked out again. In the end it checks that computing just a change
    // gives the same workbook as computing everything.
    void onlyAChangeIsComputedAgain()
    {
        Desk d;
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document workbook = Storage::SynthesizeWorkbook({2, 3, 2, 6, 8});
        // Saved as the program saves: with the figures the recalculation gives.
        workbook.root->Recalculate();
        Storage::SaveDocumentFile(workbook, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        CFlowmereStdView *view = d.frame.view();
        view->resize(900, 500);
        Database::CPERT &root = d.document.root();
        // A loaded workbook is computed once, as it is loaded.
        QVERIFY(!root.ChangesPending());
        // A first drawing before the serial is noted, so that anything it might set off is not
        // blamed on the steps that follow.
        DrawnTextRecorder::TextsOf(*view);
        const uint64_t computed = root.ChangeSerial();

        // Tabs, scrolling, zoom and repaints compute nothing.
        view->SetSelectedCompany(1);
        DrawnTextRecorder::TextsOf(*view);
        view->SetSelectedScenario(-1);
        view->SetSelectedYear(1);
        DrawnTextRecorder::TextsOf(*view);
        view->verticalBar()->setValue(view->verticalBar()->maximum());
        DrawnTextRecorder::TextsOf(*view);
        QCOMPARE(root.ChangeSerial(), computed);
        ChooseZoom(d.frame, QStringLiteral("120%"));
        QVERIFY(d.document.isModified());
        QVERIFY(!root.ChangesPending()); // shown afresh, but nothing to compute
        DrawnTextRecorder::TextsOf(*view);
        // A display option alone computes nothing either, and still shows at once.
        const QString withCents = DrawnTextRecorder::TextsOf(*view).join(u'|');
        {
            EditTransaction edit(d.document, QStringLiteral("Display Options"));
            edit.root().showCents = 0;
            edit.commit(Edit::Scope::Everything());
        }
        QVERIFY(!root.ChangesPending());
        QVERIFY(DrawnTextRecorder::TextsOf(*view).join(u'|') != withCents);

        // An edit is computed as it is committed, and shows.
        const QString before = DrawnTextRecorder::TextsOf(*view).join(u'|');
        {
            EditTransaction edit(d.document, QStringLiteral("Edit Item"));
            Database::CCompany &company = edit.root().GetTabView(0).GetScenario(1).GetCompany(1);
            company.years.At(0)->GetBank()->openingExpected = 99999999;
            edit.commit(Edit::Scope::Companies({&company}));
        }
        QVERIFY(!root.ChangesPending());
        view->SetSelectedScenario(1);
        view->SetSelectedYear(0);
        QVERIFY(DrawnTextRecorder::TextsOf(*view).join(u'|') != before);
        QVERIFY(root.ChangeSerial() != computed);
        // Storing and loading gives an independent workbook. It is recalculated in full and must
        // match the open one byte for byte; a figure missed when only the change was computed
        // would show up here.
        Storage::Document full =
            Storage::LoadDocument(Storage::StoreDocument(d.document.document()));
        full.root->Recalculate();
        QVERIFY(Storage::StoreDocument(full) == Storage::StoreDocument(d.document.document()));
    }

    void theViewsWheelAndDropsReachTheFrame()
    {
        Desk d;
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(0, &shown));
        QVERIFY(d.frame.fileNew());
        CFlowmereStdView *view = d.frame.view();
        QVERIFY(!d.document.isModified());

        // Ctrl+wheel away from the user: the next zoom entry, applied to the document.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // An angle of 120 is one notch of a common wheel, so the zoom moves one entry, from 100 %
        // to 110 %. sendEvent() delivers the event before it returns, so the result can be checked
        // at once.
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(d.frame.fontToolBar()->zoomList()->currentText(), QStringLiteral("110%"));
        QCOMPARE(d.document.zoom(), 110);
        QVERIFY(d.document.isModified());

        // What the view asks for is an edit of the document, named like it.
        d.document.setModified(false);
        // Emitted by hand in place of the user's click in the view. The frame has to turn it into
        // a named edit.
        Q_EMIT view->offsetYearToggled(true);
        QVERIFY(d.document.isModified());
        QCOMPARE(d.document.undoName(), QStringLiteral("Offset Year"));
        QCOMPARE(d.document.document().offsetYear, 1);
        QVERIFY(d.frame.isWindowModified());
    }

    void theFontToolbarShowsEveryDocumentsFace()
    {
        Desk d;
        QComboBox *faces = d.frame.fontToolBar()->faceList();
        // A face this system does not list (it draws a look-alike) is shown all the same.
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0);
        saved.fontName = u"Flowmere Test Serif";
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        QCOMPARE(faces->currentText(), QStringLiteral("Flowmere Test Serif"));

        // File > New: the new workbook's face, not the one before it.
        int shown = -1;
        ModalScript script;
        script.then(ChooseRegion(0, &shown));
        // Goes through the menu action and not fileNew() directly, so the toolbar is tested on the
        // path a user takes. The single queued answer suits a single action of this text.
        for (QAction *action : d.frame.findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("&New"))
                action->trigger();
        }
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(d.document.fontName(), QStringLiteral("Times New Roman"));
        QCOMPARE(faces->currentText(), QStringLiteral("Times New Roman"));
    }

    void choosingAFontSizeLaysTheStatementOutAgain()
    {
        Desk d;
        d.frame.resize(800, 600);
        // FLOWMERE_SOURCE_DIR must be a string literal, since it is joined to the rest of the path
        // at compile time. The example itself is not saved to; copies go to the temporary data
        // folder.
        QVERIFY(d.frame.openDocument(QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs")));
        // The window has to be on screen before positions inside the view are worth comparing.
        QVERIFY(QTest::qWaitForWindowExposed(&d.frame));
        CFlowmereStdView *view = d.frame.view();
        view->repaint();
        const QScrollBar *bar = view->horizontalBar();
        const int before = bar->x();
        QVERIFY(before > 0);
        // The bar starts where the month columns do, after the description column.
        Choose(d.frame.fontToolBar()->sizeList(), QStringLiteral("12"));
        // repaint() paints immediately, where update() would wait for the event loop, so the
        // position read next belongs to the new font size.
        view->repaint();
        QVERIFY2(bar->x() > before,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(bar->x())));
        Choose(d.frame.fontToolBar()->sizeList(), QStringLiteral("8"));
        view->repaint();
        // Compared with the starting position and not with the one at size 12, so the bar must
        // move back past where it began.
        QVERIFY(bar->x() < before);
    }

    void fontSettingsTravelBetweenFileAndToolbar()
    {
        Desk d;
        const QString plan = d.file(QStringLiteral("Plan.cfs"));
        Storage::Document saved = NewWorkbook(0, 80);
        // Font sizes are stored in tenths: 120 appears as "12" in the toolbar, and choosing "8"
        // stores 80.
        saved.fontSize = 120;
        Storage::SaveDocumentFile(saved, Fs(plan));
        QVERIFY(d.frame.openDocument(plan));
        QCOMPARE(d.frame.fontToolBar()->sizeList()->currentText(), QStringLiteral("12"));
        QCOMPARE(d.frame.fontToolBar()->zoomList()->currentText(), QStringLiteral("80%"));

        Choose(d.frame.fontToolBar()->sizeList(), QStringLiteral("8"));
        QCOMPARE(d.document.fontSize(), 80);
        // The copy in the data folder has the new size before any save; the data file gets it from
        // fileSave() below.
        QCOMPARE(Load(d.data() + QStringLiteral("Plan.cfs-ar")).fontSize, 80);
        QVERIFY(d.frame.fileSave());
        QCOMPARE(Load(plan).fontSize, 80);
        // This 80 is the zoom in percent set at the top, which merely equals the font size of 80
        // tenths. Changing the size must not disturb it.
        QCOMPARE(Load(plan).zoom, 80);
    }
};

// Returned as a plain QObject without a parent, so the caller owns it.
QObject *MakeDocumentTest()
{
    return new DocumentTest;
}

#include "document_test.moc"
