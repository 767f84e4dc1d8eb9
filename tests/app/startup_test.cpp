/*
 * Starts the program through CFlowmereApp::InitInstance on a temporary settings store and data
 * folder, then checks what happened. A Start object supplies the hooks the app calls for the
 * update check, the data folder and the document, and keeps what they saw. InitInstance blocks
 * while a message box is open, so a test queues its answers in a ModalScript first. An empty
 * result means the program goes on; a number is its exit status. The update counter, the command
 * line parser and the recent file list are also tested directly, without a Start.
 */
#include "app/frame/cflowmereapp.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/commandline.h"
#include "app/frame/recentfilelist.h"
#include "app/frame/usersettings.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>

namespace {

// One start of the program on a temporary data folder and settings, with a fake document.
struct Start
{
    // The hooks capture `this`, so a Start must stay where it was built while its app lives. The
    // app makes its document during InitInstance, which leaves a test time to fill openErrors,
    // settings and copies after construction.
    explicit Start(bool installerStarted = false, const QString &sharedDataFolder = {})
    {
        StartupHooks hooks;
        // The return value tells the app whether an installer was started. True makes InitInstance
        // end with status 0.
        hooks.updateCheck = [this, installerStarted] {
            ++updateChecks;
            return installerStarted;
        };
        // The path ends in a slash because file names are appended to it directly, as the lock
        // test does. A shared folder is passed on unchanged and must already have its slash.
        hooks.userDataFolder = [this, sharedDataFolder] {
            return sharedDataFolder.isEmpty() ? data.path() + QLatin1Char('/') : sharedDataFolder;
        };
        // Ownership goes to the app; `document` is just a view for the checks and must not be used
        // once the app has let go of it. The errors are handed over here, so later inserts come
        // too late.
        hooks.makeDocument = [this](const QString &) {
            auto made = std::make_unique<FakeDocument>();
            document = made.get();
            made->openErrors = openErrors;
            return std::unique_ptr<DocumentInterface>(std::move(made));
        };
        app = std::make_unique<CFlowmereApp>(*store.settings, hooks);
    }

    // Creates an empty file, as the name is what these tests depend on. A failing QVERIFY leaves
    // this helper but not the test that called it.
    void addCopy(const QString &name) const
    {
        QFile file(QDir(data.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    TemporarySettings store;
    QTemporaryDir data;
    // Keyed by file name without folder: the entry "Plan.cfs" applies to "/books/Plan.cfs". The
    // value holds the message's title, then its text.
    QMap<QString, DocumentError> openErrors;
    int updateChecks = 0;
    // Stays null until the app asks for a document, which the installer case relies on.
    FakeDocument *document = nullptr;
    // Declared last and therefore destroyed first, while the settings and the folder it works on
    // still exist.
    std::unique_ptr<CFlowmereApp> app;
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The counter goes from 0 to 7 and back to 0. A stored 6 gives 7, a stored 7 gives 0, and 12
    // is treated as 7 and gives 0. A missing or unreadable value also gives 0.
    void updateCounterCyclesThroughEightStarts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("written");
        QTest::newRow("first start") << QVariant() << 0;
        QTest::newRow("after a check") << QVariant(0) << 1;
        QTest::newRow("6") << QVariant(6) << 7;
        QTest::newRow("7 wraps") << QVariant(7) << 0;
        QTest::newRow("above 7 acts as 7") << QVariant(12) << 0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << 0;
    }
    void updateCounterCyclesThroughEightStarts()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, written);
        TemporarySettings store;
        // An invalid QVariant stands for a key that was never written, which differs from a stored
        // 0: the first gives 0, the second 1.
        if (stored.isValid())
            store.settings->setValue(SettingsKey::UpdateCount, stored);
        QCOMPARE(AdvanceUpdateCount(*store.settings), written);
        // The key is spelt out here instead of taken from SettingsKey, so a changed constant,
        // which would lose the counts already stored, fails the test.
        QSettings reread(store.settings->fileName(), QSettings::IniFormat);
        QCOMPARE(reread.value(QStringLiteral("Settings/UpdateCount")).toInt(), written);
    }

    // The check belongs to the starts on which the counter becomes 0. A missing count becomes 0
    // and checks; 3 becomes 4 and does not, so the installer answer of the last row is never asked
    // for.
    void updateCheckRunsOnWrapAndAnInstallerEndsTheProgram_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("installerStarted");
        QTest::addColumn<int>("checks");
        QTest::addColumn<bool>("ends");
        QTest::newRow("first start, installer started") << QVariant() << true << 1 << true;
        QTest::newRow("first start, nothing newer") << QVariant() << false << 1 << false;
        QTest::newRow("count 3: no check") << QVariant(3) << true << 0 << false;
    }
    void updateCheckRunsOnWrapAndAnInstallerEndsTheProgram()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, installerStarted);
        QFETCH(int, checks);
        QFETCH(bool, ends);
        Start start(installerStarted);
        if (stored.isValid())
            start.store.settings->setValue(SettingsKey::UpdateCount, stored);
        start.addCopy(QStringLiteral("Plan.cfs-ar")); // no new-document dialog to answer
        ModalScript script;
        // When the start goes on, the planted copy is restored and reported in one message box. An
        // installer ends the program before that, so no answer is queued.
        if (!ends)
            script.then(Press(QMessageBox::Ok));
        const std::optional<int> status = start.app->InitInstance({});
        QCOMPARE(start.updateChecks, checks);
        QCOMPARE(status.has_value(), ends);
        if (ends) {
            // Neither window nor document exists yet, which shows that the update check comes
            // before both are made.
            QCOMPARE(*status, 0);
            QVERIFY(!start.app->frame());
            QVERIFY(!start.document);
        } else {
            QVERIFY(start.app->frame()->isVisible());
        }
    }

    // A print switch needs its file, and the print-to switch a printer name before it. A second
    // file, an unknown option or an empty name makes the whole line Invalid.
    void commandLineIsParsed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("printer");
        using A = CommandLine::Action;
        const QString plan = QStringLiteral("plan.cfs");
        QTest::newRow("nothing") << QStringList{} << int(A::FileNew) << QString() << QString();
        QTest::newRow("file") << QStringList{plan} << int(A::FileOpen) << plan << QString();
        // After "--" a leading dash no longer marks an option, so "-odd.cfs" is a file name, while
        // "--frob" further down is refused.
        QTest::newRow("file after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-odd.cfs")} << int(A::FileOpen)
            << QStringLiteral("-odd.cfs") << QString();
        QTest::newRow("print") << QStringList{QStringLiteral("--print"), plan} << int(A::FilePrint)
                               << plan << QString();
        QTest::newRow("print to") << QStringList{QStringLiteral("--print-to"),
                                                 QStringLiteral("Office"), plan}
                                  << int(A::FilePrintTo) << plan << QStringLiteral("Office");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << int(A::ShowHelp)
                              << QString() << QString();
        QTest::newRow("print without file")
            << QStringList{QStringLiteral("--print")} << int(A::Invalid) << QString() << QString();
        // The one word after the switch counts as the printer, so the file is missing. The printer
        // already read is not reported in an Invalid result.
        QTest::newRow("print-to without file")
            << QStringList{QStringLiteral("--print-to"), QStringLiteral("Office")}
            << int(A::Invalid) << QString() << QString();
        QTest::newRow("two files")
            << QStringList{plan, plan} << int(A::Invalid) << QString() << QString();
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frob")} << int(A::Invalid) << QString() << QString();
        QTest::newRow("empty name")
            << QStringList{QString()} << int(A::Invalid) << QString() << QString();
    }
    void commandLineIsParsed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(QString, printer);
        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.printer, printer);
        // The error text is filled exactly when the action is Invalid; a request for help leaves
        // it empty.
        QCOMPARE(line.error.isEmpty(), action != int(CommandLine::Action::Invalid));
    }

    // A copy is named after its data file with "-ar" added. Without a file argument the first copy
    // by name is opened; with one, just the copy that matches the file's name. `opened` lists the
    // names the document was asked to open, in order.
    void recoveryCopyIsOpenedBeforeTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("restored");
        const QString plan = QStringLiteral("Plan.cfs");
        const QString planCopy = QStringLiteral("Plan.cfs-ar");
        const QString other = QStringLiteral("Other.cfs-ar");
        QTest::newRow("no file: the copy in the data folder")
            << QStringList{} << QStringList{planCopy} << QStringList{planCopy} << true;
        // The folder of the argument plays no part in the match. "Other.cfs-ar" sorts first and
        // would be taken if no file had been named.
        QTest::newRow("the named file's own copy wins")
            << QStringList{QStringLiteral("/somewhere/else/Plan.cfs")}
            << QStringList{planCopy, other} << QStringList{planCopy} << true;
        QTest::newRow("a name without folder finds its copy")
            << QStringList{plan} << QStringList{planCopy} << QStringList{planCopy} << true;
        QTest::newRow("two copies: the first by name")
            << QStringList{} << QStringList{other, planCopy} << QStringList{other} << true;
        // No copy matches, so the named file itself is opened, without a message and without being
        // marked modified.
        QTest::newRow("another file's copy is left alone")
            << QStringList{plan} << QStringList{other} << QStringList{plan} << false;
    }
    void recoveryCopyIsOpenedBeforeTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, opened);
        QFETCH(bool, restored);
        Start start;
        for (const QString &copy : copies)
            start.addCopy(copy);
        QString title, text;
        ModalScript script;
        if (restored)
            script.then(Press(QMessageBox::Ok, &title, &text));

        QVERIFY(!start.app->InitInstance(arguments).has_value());
        QCOMPARE(start.document->opened, opened);
        // Nothing left in the script proves that the expected message did appear.
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(start.document->isModified(), restored);
        if (!restored)
            return;
        QCOMPARE(title, QStringLiteral("Flowmere"));
        const QString copy = opened.constLast();
        QCOMPARE(text, copy + QStringLiteral(" restored"));
        // Marked modified after the message, so that the fresh recovery copy has the new name.
        QCOMPARE(start.document->modifiedCalls.last(), true);
        // Cuts off "-ar": "Plan.cfs-ar" becomes "Plan.cfs".
        const QString dataFile = copy.chopped(3);
        // windowTitle() returns the text as it was set, so Qt's "[*]" placeholder for the modified
        // mark is still in it.
        QCOMPARE(start.app->frame()->windowTitle(),
                 dataFile + QStringLiteral("[*] - Flowmere Standard"));
        // The restored document's data file, not the copy, is the one to open next time.
        start.app->ExitInstance();
        QCOMPARE(start.store.settings->value(QStringLiteral("Recent File List Std/File1")),
                 QVariant(QStringLiteral("/books/") + dataFile));
        // A second entry would mean that the copy had been listed beside its data file.
        QVERIFY(!start.store.settings->contains(QStringLiteral("Recent File List Std/File2")));
    }

    // Both copies are tried in name order, each failure gets its own message, and the start then
    // goes on as if there had been no copy. With no arguments that leads to the new document's
    // region dialog.
    void copiesThatFailAreReportedThenTheCommandLineIsProcessed()
    {
        Start start;
        start.openErrors.insert(QStringLiteral("A.cfs-ar"), {{}, QStringLiteral("broken A")});
        start.openErrors.insert(QStringLiteral("B.cfs-ar"), {{}, QStringLiteral("broken B")});
        start.addCopy(QStringLiteral("A.cfs-ar"));
        start.addCopy(QStringLiteral("B.cfs-ar"));
        QString first, second;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &first))
            .then(Press(QMessageBox::Ok, nullptr, &second))
            .then(Reject()); // the new document's region

        QVERIFY(!start.app->InitInstance({}).has_value());
        QCOMPARE(first, QStringLiteral("broken A"));
        QCOMPARE(second, QStringLiteral("broken B"));
        QCOMPARE(start.document->opened,
                 (QStringList{QStringLiteral("A.cfs-ar"), QStringLiteral("B.cfs-ar")}));
        // Rejecting the region dialog does not stop the start: a new document of region 0 is made.
        QCOMPARE(start.document->newRegions, QList<int>{0});
        QVERIFY(start.app->frame()->isVisible());
    }

    // A named file that fails ends the program with status 1, unlike a failed recovery copy, after
    // which the start continues.
    void aFileThatCannotBeOpenedEndsTheProgram()
    {
        Start start;
        start.openErrors.insert(QStringLiteral("Plan.cfs"),
                                {QStringLiteral("File Format Not Supported"), QStringLiteral("x")});
        QString title;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, &title));
        QCOMPARE(start.app->InitInstance({QStringLiteral("/books/Plan.cfs")}), std::optional(1));
        QCOMPARE(title, QStringLiteral("File Format Not Supported"));
    }

    void aSecondCopyStartsWhileTheFirstHoldsTheLock()
    {
        Start first;
        QVERIFY(!first.app->InitInstance({QStringLiteral("/books/Plan.cfs")}).has_value());
        const QString lockName =
            first.app->dataFolder() + QStringLiteral("PreventSecondInstanceMutex");
        // The probe shows that the first program really holds the lock. A stale time of 0 keeps
        // the lock's age from counting against it, and tryLock(0) gives up at once instead of
        // waiting.
        QLockFile probe(lockName);
        probe.setStaleLockTime(0);
        QVERIFY(!probe.tryLock(0));

        // Runs on the same data folder while `first` is still alive, so the lock is taken, and yet
        // the second window has to appear.
        Start second(false, first.app->dataFolder());
        QVERIFY(!second.app->InitInstance({QStringLiteral("/books/Other.cfs")}).has_value());
        QVERIFY(second.app->frame()->isVisible());
    }

    // Loading gives a, b. Adding c, d, e and then b ends as b, e, d, c: b is listed once, at the
    // front, and a has dropped out.
    void recentFilesKeepTheFourNewestFirst()
    {
        TemporarySettings store;
        store.settings->setValue(QStringLiteral("Recent File List Std/File1"),
                                 QStringLiteral("/a.cfs"));
        store.settings->setValue(QStringLiteral("Recent File List Std/File2"),
                                 QStringLiteral("/b.cfs"));
        RecentFileList list;
        list.load(*store.settings);
        QCOMPARE(list.files(), (QStringList{QStringLiteral("/a.cfs"), QStringLiteral("/b.cfs")}));
        for (const char *name : {"/c.cfs", "/d.cfs", "/e.cfs", "/b.cfs"})
            list.add(QString::fromLatin1(name));
        list.save(*store.settings);
        QStringList stored;
        // Reads one number past the limit; a missing key yields an empty string, which shows that
        // no fifth file was stored.
        for (int number = 1; number <= 5; ++number) {
            stored << store.settings
                          ->value(QStringLiteral("Recent File List Std/File%1").arg(number))
                          .toString();
        }
        QCOMPARE(stored,
                 (QStringList{QStringLiteral("/b.cfs"), QStringLiteral("/e.cfs"),
                              QStringLiteral("/d.cfs"), QStringLiteral("/c.cfs"), QString()}));
    }

    // The limit is 30 characters. In the third row, keeping "/clients" would give 31, so the cut
    // falls before "/smith" and leaves 23. A file name that is too long by itself is kept whole
    // behind ".../".
    void recentFileNamesAreShortenedForTheMenu_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QStringLiteral("/data/Shop.cfs")
                               << QStringLiteral("/data/Shop.cfs");
        QTest::newRow("exactly 30") << QStringLiteral("/data/books/2024/abcdefghi.cfs")
                                    << QStringLiteral("/data/books/2024/abcdefghi.cfs");
        QTest::newRow("folders dropped from the front")
            << QStringLiteral("/srv/accounts/clients/smith/2024/Shop.cfs")
            << QStringLiteral(".../smith/2024/Shop.cfs");
        QTest::newRow("long name alone, still in a folder")
            << QStringLiteral("/srv/A very long workbook name for one client.cfs")
            << QStringLiteral(".../A very long workbook name for one client.cfs");
    }
    void recentFileNamesAreShortenedForTheMenu()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(RecentFileList::displayName(path), shown);
        // A text over 30 characters is accepted just when no folder is left in it; mid(4) skips
        // the ".../" so that its own slash does not count.
        QVERIFY(shown.size() <= 30 || !shown.mid(4).contains(QLatin1Char('/')));
        QVERIFY(shown.startsWith(QLatin1Char('/')) || shown.startsWith(QLatin1String(".../")));
    }

    void printSwitchesPrintTheFileAndEnd_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("status");
        const QString plan = QStringLiteral("Plan.cfs");
        QTest::newRow("print") << QStringList{QStringLiteral("--print"), plan} << true << 0;
        QTest::newRow("print to") << QStringList{QStringLiteral("--print-to"),
                                                 QStringLiteral("Office"), plan}
                                  << true << 0;
        QTest::newRow("options cancelled")
            << QStringList{QStringLiteral("--print"), plan} << false << 1;
    }
    void printSwitchesPrintTheFileAndEnd()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, confirmed);
        QFETCH(int, status);
        Start start;
        // The count goes from 3 to 4, so no update check takes part in this start.
        start.store.settings->setValue(SettingsKey::UpdateCount, 3);
        ModalScript script;
        // Only the Printing Options are asked; the system's print dialog is not shown.
        script.then([confirmed](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Printing Options"));
            // done() closes the dialog with the given result, which decides the exit status:
            // accepted gives 0, rejected gives 1.
            static_cast<QDialog *>(dialog)->done(confirmed ? QDialog::Accepted : QDialog::Rejected);
        });
        const std::optional<int> ended = start.app->InitInstance(arguments);
        QCOMPARE(ended, std::optional<int>(status));
        QCOMPARE(script.remaining(), 0);
        // The file is opened in the cancelled case as well.
        QCOMPARE(start.document->opened, QStringList{QStringLiteral("Plan.cfs")});
    }
};

// The class is local to this source file, so other code gets the test object here. It has no
// parent; the caller owns it.
QObject *MakeStartupTest()
{
    return new StartupTest;
}

#include "startup_test.moc"
