#pragma once

#include "update/updateinfo.h"

#include <QDialog>
#include <QFile>
#include <QString>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QSettings;

namespace SettingsKey {
// The update server's base address; the update files lie under its "files/".
inline const QString UpdateServer = QStringLiteral("Settings/UpdateServer");
// The maker's Ed25519 public key (32 bytes, base64) that every installer must be signed with.
inline const QString UpdateKey = QStringLiteral("Settings/UpdateKey");
} // namespace SettingsKey

namespace Dialog {

// Checks the update server for a newer version, offers it, downloads the installer with its
// signature and opens it once the signature holds. Accepted only when an installer was
// started; every other end is a rejection without a message.
class CAutoUpdate : public QDialog
{
public:
    // Opens a downloaded, verified installer; true when the desktop could start it.
    using Opener = std::function<bool(const QString &path)>;

    CAutoUpdate(QSettings &settings, QString dataFolder, Update::Version current,
                Opener openInstaller = {}, QWidget *parent = nullptr);
    ~CAutoUpdate() override;

    static const char *const DefaultServer;
    static const char *const DefaultKey;

    void reject() override;

private:
    void check();
    void infoArrived();
    void download();
    void installerArrived();
    void signatureArrived();
    void fail();

    // Fetches url into path, bypassing every cache; then() runs on success, fail() otherwise.
    void fetch(const QString &url, const QString &path, void (CAutoUpdate::*then)());
    void removeDownloads();

    QString m_server;
    QString m_key;
    QString m_dataFolder;
    Update::Version m_current;
    Opener m_open;

    QString m_installer; // empty until the information file named a plain file name
    QNetworkAccessManager *m_network;
    QNetworkReply *m_reply = nullptr;
    QFile m_target;
    bool m_writeFailed = false;

    QLabel *m_checking;
    QLabel *m_found;
    QLabel *m_version;
    QLabel *m_question;
    QPushButton *m_yes;
    QPushButton *m_no;
    QLabel *m_progressLabel;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};

// The check as the program runs it: the user's settings and data folder, the desktop's opener.
// True when an installer was started and the program must end.
bool RunUpdateCheck(QSettings &settings, const QString &dataFolder, QWidget *parent = nullptr);

} // namespace Dialog
