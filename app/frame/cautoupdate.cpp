/*
 * Runs the update dialog as a chain of downloads, each started by fetch() together with the step
 * to run after it. check() gets the information file and infoArrived() offers a newer version;
 * after Yes the installer is fetched, then its signature, and signatureArrived() opens the
 * installer only if the two match. A failed step goes through fail() to reject(), which deletes
 * what was downloaded. m_reply and m_target serve one transfer at a time, so a step starts the
 * next fetch only after the last one has ended.
 */
#include "app/frame/cautoupdate.h"

#include "flowmere/version.h"
#include "update/signature.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <vector>

namespace Dialog {

namespace {

// Limits for the small files; an installer may be as large as it is.
constexpr qint64 InfoFileLimit = 64 * 1024;
constexpr qint64 SignatureFileLimit = 4 * 1024;

void Show(QWidget *widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

QString SignaturePath(const QString &installerPath)
{
    return installerPath + QStringLiteral(".sig");
}

// A missing file, one above the limit and an empty one all give an empty vector, so callers have a
// single failure case to handle. A limit of 0 means no limit.
std::vector<uint8_t> ReadAll(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || (limit > 0 && file.size() > limit))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

// The maker's server and the public half of the key its installers are signed with; the
// private half never leaves the maker's signing machine. Both can be replaced in the settings.
const char *const CAutoUpdate::DefaultServer = "https://www.flowmere.com/";
const char *const CAutoUpdate::DefaultKey = "mbjCcEMAkw49whDHTCxyeZ0W/8tNoeRQnOP66lEBOEM=";

CAutoUpdate::CAutoUpdate(QSettings &settings, QString dataFolder, Update::Version current,
                         Opener openInstaller, QWidget *parent)
    : QDialog(parent)
    , m_server(
          settings.value(SettingsKey::UpdateServer, QString::fromLatin1(DefaultServer)).toString())
    , m_key(settings.value(SettingsKey::UpdateKey, QString::fromLatin1(DefaultKey)).toString())
    , m_dataFolder(std::move(dataFolder))
    , m_current(current)
    , m_open(std::move(openInstaller))
    , m_network(new QNetworkAccessManager(this))
{
    // Without the slash, "files/" would run into the last part of the address.
    if (!m_server.endsWith(QLatin1Char('/')))
        m_server += QLatin1Char('/');
    // An empty folder stays empty: a slash added to it would turn every file name into a path from
    // the root.
    if (!m_dataFolder.isEmpty() && !m_dataFolder.endsWith(QLatin1Char('/')))
        m_dataFolder += QLatin1Char('/');
    // RunUpdateCheck passes an empty opener and so gets the desktop's.
    if (!m_open) {
        m_open = [](const QString &path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        };
    }
    // Nothing of ours may come from a cache: a stale information file would hide an update.
    m_network->setCache(nullptr);

    setWindowTitle(QString());
    m_checking = new QLabel(QStringLiteral("Checking for Updates..."), this);
    m_found = new QLabel(QStringLiteral("Newer Version Found: "), this);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("version"));
    m_question = new QLabel(QStringLiteral("Do you wish to download and install?"), this);
    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_progressLabel = new QLabel(QStringLiteral("Download Progress"), this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Buttons in a QDialog are auto-default, so Enter could press one that nobody chose. With that
    // off, only the explicit setDefault() calls in the later steps decide.
    for (QPushButton *button : {m_yes, m_no, m_cancel})
        button->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_checking, 0, 0, 1, 2);
    layout->addWidget(m_found, 1, 0);
    layout->addWidget(m_version, 1, 1);
    layout->addWidget(m_question, 2, 0, 1, 2);
    layout->addWidget(m_yes, 3, 0);
    layout->addWidget(m_no, 3, 1);
    layout->addWidget(m_progressLabel, 4, 0, 1, 2);
    layout->addWidget(m_progress, 5, 0, 1, 2);
    layout->addWidget(m_cancel, 6, 1);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_checking, m_found, m_version, m_question, m_yes, m_no,
                                          m_progressLabel, m_progress, m_cancel})
        Show(widget, false);
    setMinimumSize(198, 114);

    connect(m_yes, &QPushButton::clicked, this, &CAutoUpdate::download);
    connect(m_no, &QPushButton::clicked, this, &CAutoUpdate::reject);
    connect(m_cancel, &QPushButton::clicked, this, &CAutoUpdate::reject);
    // The delay makes check() run from the event loop. Called directly, a fetch that cannot open
    // its file would reject the dialog before exec() had begun, and exec() would then show it with
    // nothing left to happen.
    QTimer::singleShot(100, this, &CAutoUpdate::check);
}

CAutoUpdate::~CAutoUpdate()
{
    // abort() emits finished() at once, and its handler would call fail() on a dialog being
    // destroyed, hence the disconnect first. The file is closed before removal because Windows
    // does not delete an open one. Without a running reply nothing is removed, which keeps an
    // installer that was just started.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_target.close();
        removeDownloads();
    }
}

void CAutoUpdate::check()
{
    m_installer.clear();
    Show(m_checking, true);
    fetch(m_server + QStringLiteral("files/") + QLatin1String(Update::InfoFileName),
          m_dataFolder + QLatin1String(Update::LocalInfoFileName), &CAutoUpdate::infoArrived);
}

void CAutoUpdate::infoArrived()
{
    const QString infoPath = m_dataFolder + QLatin1String(Update::LocalInfoFileName);
    const std::vector<uint8_t> bytes = ReadAll(infoPath, InfoFileLimit);
    // The information is in memory by now, so the file goes whether or not it proves usable.
    QFile::remove(infoPath);
    const auto info = Update::ReadUpdateInfo(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    if (!info || !(info->version > m_current))
        return fail();
    // Only a plain name is ever kept, so no path built from it can leave the data folder.
    const QString name =
        QString::fromLocal8Bit(info->installer.data(), qsizetype(info->installer.size()));
    // Any other name leaves m_installer empty. The version is still offered, and download() then
    // ends the dialog.
    if (Update::IsPlainFileName(info->installer))
        m_installer = name;

    Show(m_checking, false);
    Show(m_found, true);
    m_version->setText(QString::fromStdString(Update::FormatVersion(info->version)));
    Show(m_version, true);
    Show(m_question, true);
    Show(m_yes, true);
    Show(m_no, true);
    m_yes->setDefault(true);
    m_yes->setFocus();
    activateWindow();
}

void CAutoUpdate::download()
{
    Show(m_question, false);
    Show(m_yes, false);
    Show(m_no, false);
    Show(m_progressLabel, true);
    Show(m_progress, true);
    Show(m_cancel, true);
    // Enter now cancels, since Yes is hidden.
    m_yes->setDefault(false);
    m_cancel->setDefault(true);
    if (m_installer.isEmpty())
        return fail(); // no name, or one with folder parts: nothing is fetched
    fetch(m_server + QStringLiteral("files/") + m_installer, m_dataFolder + m_installer,
          &CAutoUpdate::installerArrived);
}

void CAutoUpdate::installerArrived()
{
    // m_installer is still set here, so cancelling during this transfer removes the finished
    // installer as well.
    fetch(m_server + QStringLiteral("files/") + m_installer + QStringLiteral(".sig"),
          SignaturePath(m_dataFolder + m_installer), &CAutoUpdate::signatureArrived);
}

void CAutoUpdate::signatureArrived()
{
    const QString installerPath = m_dataFolder + m_installer;
    const std::vector<uint8_t> signature =
        ReadAll(SignaturePath(installerPath), SignatureFileLimit);
    // The signature file is not needed after this read, while the installer must stay on disk for
    // the opener.
    QFile::remove(SignaturePath(installerPath));
    const std::vector<uint8_t> installer = ReadAll(installerPath, 0);
    const QByteArray key = m_key.toLatin1();
    if (!Update::VerifySignature(installer, signature, std::string_view(key.data(), key.size())))
        return fail();
    // An installer that could not be started is deleted again through fail().
    if (!m_open(installerPath))
        return fail();
    accept(); // the installer stays: it is running
}

void CAutoUpdate::fail()
{
    reject();
}

// Reached from No, Cancel, Escape and fail(). With a transfer running it takes two passes: abort()
// emits finished(), whose handler clears m_reply and calls fail(), and that second call finds no
// reply, removes the files and closes the dialog.
void CAutoUpdate::reject()
{
    // A running download is only asked to stop; its failure comes back here.
    if (m_reply) {
        m_reply->abort();
        return;
    }
    removeDownloads();
    QDialog::reject();
}

void CAutoUpdate::removeDownloads()
{
    QFile::remove(m_dataFolder + QLatin1String(Update::LocalInfoFileName));
    // With an empty name the path would be the data folder itself.
    if (!m_installer.isEmpty()) {
        QFile::remove(m_dataFolder + m_installer);
        QFile::remove(SignaturePath(m_dataFolder + m_installer));
    }
}

void CAutoUpdate::fetch(const QString &url, const QString &path, void (CAutoUpdate::*then)())
{
    m_target.setFileName(path);
    m_writeFailed = false;
    // No reply exists yet, so this fail() closes the dialog directly.
    if (!m_target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail();

    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = m_network->get(request);
    // Progress is counted here rather than from downloadProgress, which Qt throttles.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        const QByteArray chunk = m_reply->readAll();
        // A short write, as on a full disk, stops the transfer. The flag is set before abort()
        // because the finished handler runs inside that call and reads it; m_reply is null
        // afterwards, hence the immediate return.
        if (m_target.write(chunk) != chunk.size() && !m_writeFailed) {
            m_writeFailed = true;
            m_reply->abort();
            return;
        }
        // Without a Content-Length header total is 0 and the bar stays as it is.
        const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && m_progress->isVisible()) {
            // QProgressBar counts in int, so bytes are divided by 4: 10,000,000 bytes give a range
            // of 2,500,000, and sizes up to about 8 GB fit before the cap applies.
            m_progress->setRange(0, int(std::min<qint64>(total / 4, INT_MAX)));
            m_progress->setValue(int(std::min<qint64>(m_target.size() / 4, INT_MAX)));
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, [this, then] {
        // m_reply is cleared first, so that fail() reaches the closing pass of reject() and the
        // next step can start its own fetch. The reply is emitting this signal, so it may only be
        // deleted later.
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        reply->deleteLater();
        const QByteArray rest = reply->readAll();
        // Writes are buffered, so the flush is what brings out a late disk error. The file is then
        // closed before the next step reads it.
        const bool written =
            !m_writeFailed && m_target.write(rest) == rest.size() && m_target.flush();
        m_target.close();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that the reply carries no HTTP status, as with a file address; an HTTP
        // reply must be exactly 200.
        if (reply->error() != QNetworkReply::NoError || !written || (status != 0 && status != 200))
            return fail();
        (this->*then)();
    });
}

bool RunUpdateCheck(QSettings &settings, const QString &dataFolder, QWidget *parent)
{
    const Update::Version current{Version::kMajor, Version::kMinor, Version::kPatch,
                                  Version::kBuild};
    CAutoUpdate dialog(settings, dataFolder, current, {}, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Dialog
