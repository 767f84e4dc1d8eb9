/*
 * Drives the update dialog through whole checks against a local HTTP server and verifies what it
 * requests, offers, leaves on disk and hands to the desktop. A test fills the server's routes,
 * calls start(), lets the event loop run inside the QTRY macros, clicks buttons, then reads the
 * result, the opened paths, the requested paths and the remaining files. Routes have to be in
 * place before start(), because the version file is requested without any click. Each Check owns
 * its server, settings and data folder, so no case sees another's state. Two tests come from
 * further out: one launches the built program, the other triggers the Help menu entry.
 */
#include "app/document/userdatafolder.h"
#include "app/frame/cautoupdate.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/commands.h"
#include "app/frame/recentfilelist.h"
#include "flowmere/version.h"

#include "../support/testsigner.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

// What the test server answers for one path under /files/.
struct Route
{
    // Unless declaredLength is set, Content-Length is taken from this body, so a route built from
    // bytes alone is a complete 200 answer.
    QByteArray body;
    int status = 200;
    qint64 declaredLength = -1; // more than the body: the connection closes early
    bool stall = false; // send the first bytes of the body, then nothing more
};

// A small HTTP server on 127.0.0.1 that the test controls; it records every path asked for.
class TestServer : public QObject
{
public:
    TestServer()
    {
        // No port is given, so the system picks a free one; base() has to be asked for it
        // afterwards.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // A pending socket belongs to the QTcpServer at first. Reparented here, it lives
                // as long as the TestServer, so its address stays a unique key in m_pending.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
    }

    std::map<QString, Route> routes; // by file name
    // Paths in order of arrival, those answered with 404 included, so a test can also prove that
    // something was never requested.
    QStringList asked;

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes are gathered per socket and nothing
        // is answered until the blank line that ends the headers.
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        // The request line "GET /files/Setup.deb HTTP/1.1" splits into three words; the second is
        // the path, and its last section, "Setup.deb", is the key into routes.
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        asked << path;
        const QString name = path.section(QLatin1Char('/'), -1);
        const auto found = routes.find(name);
        // The lookup uses just the last path section, so "/files/sub/Setup.deb" would be served as
        // "Setup.deb". A test about folder parts must therefore look at asked, not at whether a
        // download failed.
        if (!path.startsWith(QStringLiteral("/files/")) || found == routes.end()) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const Route &route = found->second;
        const qint64 length = route.declaredLength >= 0 ? route.declaredLength : route.body.size();
        socket->write(
            QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: %2\r\nConnection: close\r\n\r\n")
                .arg(route.status)
                .arg(length)
                .toLatin1());
        // The headers have already announced the full length. With 400000 bytes the client gets
        // 100000 and an open connection, so it keeps waiting instead of seeing an error.
        if (route.stall) {
            socket->write(route.body.left(route.body.size() / 4));
            return; // the rest never comes
        }
        socket->write(route.body);
        // Qt sends what is still queued before it closes, so a normal body arrives whole; with a
        // larger declaredLength this close is what cuts the transfer short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QTcpSocket *, QByteArray> m_pending;
};

// The test's stand-in for the maker's key, in the Qt types the dialog's test speaks.
class Signer
{
public:
    // Check stores this key in the settings, so the dialog verifies against check.maker; a
    // signature from a second Signer has to be refused.
    QString publicKey() const { return QString::fromStdString(m_signer.PublicKeyBase64()); }
    QByteArray sign(const QByteArray &data) const
    {
        const std::vector<uint8_t> signature = m_signer.Sign(
            std::span(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())));
        return QByteArray(reinterpret_cast<const char *>(signature.data()),
                          qsizetype(signature.size()));
    }

private:
    TestSigner m_signer;
};

// The running version in every Check; the version numbers in the tests below are chosen relative
// to it.
const Update::Version Program{1, 3, 24, 1};

QByteArray Info(const QByteArray &version, const QByteArray &installer = "Setup.deb")
{
    QByteArray text = version;
    text.replace('.', '\n');
    return text + '\n' + installer + '\n';
}

// One check against the test server, with the test's key and a data folder of its own.
struct Check
{
    // The settings are filled here but read by the dialog later, so a test can still overwrite
    // them before start(), as the unreachable server case does.
    Check()
    {
        store.settings->setValue(SettingsKey::UpdateServer, server.base());
        store.settings->setValue(SettingsKey::UpdateKey, maker.publicKey());
    }

    void start()
    {
        // The callback takes the place of the desktop's opener: it records the path and answers
        // with openSucceeds, so no installer is really launched.
        dialog = std::make_unique<Dialog::CAutoUpdate>(*store.settings, folder.path(), Program,
                                                       [this](const QString &path) {
                                                           opened << path;
                                                           return openSucceeds;
                                                       });
        // Connected before open(), so that even a check that ends at once leaves its code in
        // result.
        QObject::connect(dialog.get(), &QDialog::finished, dialog.get(),
                         [this](int code) { result = code; });
        // open() returns immediately, unlike exec(), which leaves the test free to click buttons
        // while the dialog is running.
        dialog->open();
    }

    QPushButton *button(const char *text) const
    {
        // The text must include the mnemonic, as in "&Yes". Hidden buttons are found too, which
        // lets a test assert that one is not visible; an unknown text gives nullptr.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String(text))
                return b;
        }
        return nullptr;
    }

    QLabel *versionLabel() const { return dialog->findChild<QLabel *>(QStringLiteral("version")); }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    // Members are destroyed in reverse order, so the dialog goes before the server, the folder and
    // the settings it was given. Keep it declared after them.
    TemporarySettings store;
    QTemporaryDir folder;
    TestServer server;
    Signer maker;
    std::unique_ptr<Dialog::CAutoUpdate> dialog;
    bool openSucceeds = true;
    QStringList opened;
    // Neither Rejected (0) nor Accepted (1), so a dialog that has not finished cannot pass for
    // either.
    int result = -1;
};

} // namespace

class UpdateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The program started as a user starts it, on a start the update check is due, with the
    // update server on a local port: a build with its own update check asks it, a
    // distribution's never.
    void theProgramAsksTheUpdateServerAtStartOnlyWhenBuiltToCheck()
    {
        TestServer server;
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        {
            // The inner scope matters: QSettings writes the file at the latest in its destructor,
            // and the program must find it when it starts.
            QSettings settings(config + QStringLiteral("/Flowmere Limited/Flowmere Standard.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("Settings/UpdateCount"), 7); // due on this start
            settings.setValue(SettingsKey::UpdateServer, server.base());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display, and the home and XDG folders all point into the
        // temporary directory, so the program reads the settings written above and leaves the
        // user's own alone.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(FLOWMERE_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        // The check runs before the first window; the new workbook's Regional Settings dialog
        // then waits for the user. Long enough for the request either way.
        if (Version::kUpdateCheck)
            QTRY_VERIFY_WITH_TIMEOUT(!server.asked.isEmpty(), 30000);
        else
            QTest::qWait(3000);
        // The program would sit in its dialog for ever, so it is killed, and waited for before the
        // temporary home is removed.
        program.kill();
        program.waitForFinished();
        // Covers both builds: with the check built in, the list must not be empty; without it, the
        // list must still be empty after the three seconds.
        QCOMPARE(server.asked.isEmpty(), !Version::kUpdateCheck);
    }

    void versionDecidesWhetherAnythingIsOffered_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("offered"); // empty: closes by itself
        QTest::newRow("same") << Info("1.3.24.1") << QString();
        QTest::newRow("revision") << Info("1.3.24.2") << QStringLiteral("V1.3.24.2");
        QTest::newRow("build") << Info("1.3.25.0") << QStringLiteral("V1.3.25.0");
        QTest::newRow("minor") << Info("1.4.0.0") << QStringLiteral("V1.4.0.0");
        QTest::newRow("major") << Info("2.0.0.0") << QStringLiteral("V2.0.0.0");
        // The first part decides: 0 is below 1, so the larger 9, 99 and 99 after it must not
        // count.
        QTest::newRow("older") << Info("0.9.99.99") << QString();
        // A first line that is not a number must not lead to an offer, even though the following
        // parts exceed the program's.
        QTest::newRow("abc") << QByteArray("abc\n9\n99\n99\nSetup.deb\n") << QString();
        // The version is newer, but the line with the installer name is absent, so there is
        // nothing to offer.
        QTest::newRow("four lines") << QByteArray("2\n0\n0\n0\n") << QString();
    }
    void versionDecidesWhetherAnythingIsOffered()
    {
        QFETCH(QByteArray, info);
        QFETCH(QString, offered);
        Check check;
        check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {info};
        check.start();
        if (offered.isEmpty()) {
            // The QTRY macros run the event loop until the condition holds or a timeout passes;
            // the network replies are delivered meanwhile.
            QTRY_COMPARE(check.result, int(QDialog::Rejected));
        } else {
            QTRY_VERIFY(check.button("&Yes")->isVisible());
            QCOMPARE(check.versionLabel()->text(), offered);
            QVERIFY(check.button("&Yes")->isDefault());
            QVERIFY(!check.button("&Cancel")->isVisible());
            QTest::mouseClick(check.button("&No"), Qt::LeftButton);
            QCOMPARE(check.result, int(QDialog::Rejected));
        }
        // Exactly one request: neither an automatic close nor a click on No may start fetching the
        // installer.
        QCOMPARE(check.server.asked, QStringList{QStringLiteral("/files/Flowmere-Std.ini")});
        QVERIFY(check.files().isEmpty()); // Ver.ini is gone
        QVERIFY(check.opened.isEmpty());
    }

    void aSignedInstallerIsOpenedAndStays()
    {
        Check check;
        const QByteArray installer(300000, 'i');
        check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {Info("1.4.0.0")};
        check.server.routes[QStringLiteral("Setup.deb")] = {installer};
        check.server.routes[QStringLiteral("Setup.deb.sig")] = {check.maker.sign(installer)};
        check.start();
        QTRY_VERIFY(check.button("&Yes")->isVisible());
        QTest::mouseClick(check.button("&Yes"), Qt::LeftButton);
        QTRY_COMPARE(check.result, int(QDialog::Accepted));
        const QString path = QDir(check.folder.path()).filePath(QStringLiteral("Setup.deb"));
        QCOMPARE(check.opened, QStringList{path});
        // The exact list also proves that neither the version file nor the signature is left
        // beside the installer.
        QCOMPARE(check.files(), QStringList{QStringLiteral("Setup.deb")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), installer);
    }

    void nothingUnverifiedIsOpened_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("signature by another key") << 0;
        QTest::newRow("no signature on the server") << 1;
        QTest::newRow("truncated installer") << 2;
        QTest::newRow("installer missing") << 3;
        QTest::newRow("the desktop cannot open it") << 4;
    }
    void nothingUnverifiedIsOpened()
    {
        QFETCH(int, fault);
        Check check;
        const QByteArray installer(100000, 'i');
        check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {Info("2.0.0.0")};
        check.server.routes[QStringLiteral("Setup.deb")] = {installer};
        check.server.routes[QStringLiteral("Setup.deb.sig")] = {check.maker.sign(installer)};
        switch (fault) {
        case 0:
            // A well-formed signature over the right bytes, made with a different key from the one
            // in the settings.
            check.server.routes[QStringLiteral("Setup.deb.sig")] = {Signer().sign(installer)};
            break;
        case 1:
            check.server.routes.erase(QStringLiteral("Setup.deb.sig"));
            break;
        case 2:
            // The server announces 200000 bytes, sends 100000 and closes, so the signature, which
            // fits the bytes that did arrive, must not be what decides.
            check.server.routes[QStringLiteral("Setup.deb")].declaredLength = installer.size() * 2;
            break;
        case 3:
            check.server.routes.erase(QStringLiteral("Setup.deb"));
            break;
        case 4:
            check.openSucceeds = false;
            break;
        }
        check.start();
        // The version file is intact in all five cases, so the offer always appears and the fault
        // shows only after Yes.
        QTRY_VERIFY(check.button("&Yes")->isVisible());
        QTest::mouseClick(check.button("&Yes"), Qt::LeftButton);
        QTRY_COMPARE(check.result, int(QDialog::Rejected));
        // Fault 4 passes verification and reaches the opener once, which refuses. The other faults
        // must stop before it, and in every case the folder has to end up empty.
        QCOMPARE(check.opened.size(), fault == 4 ? 1 : 0);
        QVERIFY2(check.files().isEmpty(), qPrintable(check.files().join(QLatin1Char(' '))));
    }

    void aNameWithFolderPartsIsNeverFetched()
    {
        for (const QByteArray &name : {QByteArray("../Setup.deb"), QByteArray("sub/Setup.deb"),
                                       QByteArray(".."), QByteArray("")}) {
            Check check;
            check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {Info("2.0.0.0", name)};
            // The route exists on purpose: if "../Setup.deb" were reduced to its last part, the
            // download would succeed and show up in asked.
            check.server.routes[QStringLiteral("Setup.deb")] = {"installer"};
            check.start();
            QTRY_VERIFY(check.button("&Yes")->isVisible());
            QTest::mouseClick(check.button("&Yes"), Qt::LeftButton);
            QTRY_COMPARE(check.result, int(QDialog::Rejected));
            // The one request is the version file; the name is refused before any download starts.
            QCOMPARE(check.server.asked.size(), 1);
            QVERIFY(check.files().isEmpty());
        }
    }

    void cancelDuringTheDownloadAbortsIt()
    {
        Check check;
        Route slow{QByteArray(400000, 'i')};
        slow.stall = true;
        check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {Info("1.3.25.0")};
        check.server.routes[QStringLiteral("Setup.deb")] = slow;
        check.start();
        QTRY_VERIFY(check.button("&Yes")->isVisible());
        QTest::mouseClick(check.button("&Yes"), Qt::LeftButton);
        QProgressBar *progress = check.dialog->findChild<QProgressBar *>();
        // Waits until part of the body has arrived, so that Cancel hits a running transfer. The
        // stalled route sends a quarter, so the download cannot finish first.
        QTRY_VERIFY(progress->value() > 0);
        QCOMPARE(progress->maximum(), 100000); // bytes ÷ 4
        QVERIFY(check.button("&Cancel")->isDefault());
        QTest::mouseClick(check.button("&Cancel"), Qt::LeftButton);
        QTRY_COMPARE(check.result, int(QDialog::Rejected));
        QVERIFY(check.files().isEmpty());
        QVERIFY(check.opened.isEmpty());
    }

    void anUnreachableServerEndsQuietly()
    {
        Check check;
        // Replaces the address of the test server with a port where no server is expected, so the
        // connection itself fails.
        check.store.settings->setValue(SettingsKey::UpdateServer,
                                       QStringLiteral("http://127.0.0.1:1"));
        check.start();
        QTRY_COMPARE(check.result, int(QDialog::Rejected));
        // Guards the loop below, which would pass without checking anything if there were no
        // top-level widgets.
        QVERIFY(QApplication::topLevelWidgets().size() >= 1);
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox *>(widget) || !widget->isVisible());
        QVERIFY(check.files().isEmpty());
    }

    void theHelpMenuRunsTheCheck()
    {
        Check check;
        check.server.routes[QStringLiteral("Flowmere-Std.ini")] = {Info("1.3.24.1")};
        FakeDocument document;
        RecentFileList recent;
        // The frame shares the Check's settings, so its own update check goes to the test server;
        // check.start() is not used here.
        CFlowmereStdFrame frame(*check.store.settings, document, recent);
        frame.show();
        QAction *action = nullptr;
        for (QAction *menu : frame.menuBar()->actions()) {
            if (menu->text() != QStringLiteral("&Help"))
                continue;
            const QList<QAction *> entries = menu->menu()->actions();
            if (!Version::kUpdateCheck) {
                // A distribution's build has no entry for it.
                for (QAction *entry : entries)
                    QVERIFY(entry->text() != QStringLiteral("Check For Updates"));
                return;
            }
            // Room for at least one other entry, the separator and the update entry, which must
            // come last.
            QVERIFY(entries.size() >= 3);
            QVERIFY(entries[entries.size() - 2]->isSeparator());
            action = entries.last();
        }
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Check For Updates"));
        QVERIFY(action->isEnabled());
        action->trigger(); // the check finds nothing newer and ends by itself
        // Compared without waiting, so the test relies on trigger() returning only after the check
        // has made its request.
        QCOMPARE(check.server.asked, QStringList{QStringLiteral("/files/Flowmere-Std.ini")});
        QVERIFY(frame.isVisible());
    }
};

QObject *MakeUpdateTest()
{
    // Created without a parent, so the caller takes over ownership.
    return new UpdateTest;
}

#include "update_test.moc"
