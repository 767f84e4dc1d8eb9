/*
 * Takes the program from its command line to a shown frame. InitInstance() answers help, version
 * and PDF requests first, then offers an update, and only after that builds the document and the
 * frame and loads something into them. A number it returns is an exit status; nothing means that
 * the frame is up and the program goes on. ExitInstance() stores the recent-file list that
 * InitInstance() loaded.
 */
#include "app/frame/cflowmereapp.h"

#include "app/dialogs/csplashwnd.h"
#include "app/document/cflowmerestddoc.h"
#include "app/document/userdatafolder.h"
#include "app/frame/cautoupdate.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/commandline.h"
#include "app/frame/pdfcommand.h"
#include "app/frame/usersettings.h"
#include "flowmere/version.h"
#include "storage/datafile.h"
#include "storage/recovery.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

// Hooks left empty get the program's own behaviour. The default update check asks
// m_hooks.userDataFolder when it runs, so it follows a replaced folder hook too.
CFlowmereApp::CFlowmereApp(QSettings &settings, StartupHooks hooks)
    : m_settings(settings)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.userDataFolder)
        m_hooks.userDataFolder = GetUserDataFolder;
    if (!m_hooks.updateCheck) {
        m_hooks.updateCheck = [this] {
            return Dialog::RunUpdateCheck(m_settings, m_hooks.userDataFolder());
        };
    }
    if (!m_hooks.makeDocument) {
        m_hooks.makeDocument = [](const QString &dataFolder) {
            return std::unique_ptr<DocumentInterface>(
                std::make_unique<CFlowmereStdDoc>(dataFolder));
        };
    }
}

CFlowmereApp::~CFlowmereApp() = default;

// Nothing means that the command line asks for more than a printed answer. Errors go to stderr
// with status 2, which keeps them out of piped output.
std::optional<int> CFlowmereApp::AnswerAtOnce(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        Print(stdout, CommandLineUsage());
        return 0;
    case CommandLine::Action::ShowVersion:
        Print(stdout, QStringLiteral("Flowmere Standard %1\n").arg(QLatin1String(Version::kText)));
        return 0;
    case CommandLine::Action::Invalid:
        Print(stderr, QStringLiteral("flowmere: %1\n").arg(commandLine.error) + CommandLineUsage());
        return 2;
    default:
        return std::nullopt;
    }
}

std::optional<int> CFlowmereApp::InitInstance(const QStringList &arguments)
{
    // Questions about the program itself are answered before anything else happens.
    const CommandLine commandLine = ParseCommandLine(arguments);
    if (const auto status = AnswerAtOnce(commandLine))
        return status;
    // A PDF for a script: no window, no recovery copies, no settings.
    if (commandLine.action == CommandLine::Action::ExportPdf)
        return RunPdfCommand(commandLine);
    const QString file =
        commandLine.file.isEmpty() ? QString() : QFileInfo(commandLine.file).absoluteFilePath();

    auto splash = std::make_unique<SplashScreens::CSplashWnd>();
    splash->show();
    // No event loop is turning yet, so the splash needs this to be painted.
    QApplication::processEvents();

    // The order matters: a build without update checks does not advance the count, and the check
    // runs only when the count comes back as 0. No document or lock exists yet when an installer
    // takes over.
    if (Version::kUpdateCheck && AdvanceUpdateCount(m_settings) == 0 && m_hooks.updateCheck())
        return 0; // an installer is replacing the program

    m_dataFolder = m_hooks.userDataFolder();
    m_recentFiles.load(m_settings);
    m_document = m_hooks.makeDocument(m_dataFolder);

    // Only lets an installer see that the program runs; a second copy starts all the same.
    m_runningLock =
        std::make_unique<QLockFile>(m_dataFolder + QStringLiteral("PreventSecondInstanceMutex"));
    // With 0 the lock never goes stale by age, so a session left open for hours still holds it.
    m_runningLock->setStaleLockTime(0);
    m_runningLock->tryLock(0);

    // The frame is given the document and the recent-file list, so both are ready before it.
    m_frame = std::make_unique<CFlowmereStdFrame>(m_settings, *m_document, m_recentFiles);
    CFlowmereStdFrame *frame = m_frame.get();
    splash.reset();
    auto *ownedSplash =
        new SplashScreens::CSplashWnd(frame, [frame] { return frame->hasActiveDocument(); });
    ownedSplash->show();

    bool opened = false;
    const auto candidates = Storage::RecoveryCandidates(
        Storage::ToPath(m_dataFolder.toStdU16String()), Storage::ToPath(file.toStdU16String()));
    for (const auto &candidate : candidates) {
        // Stops at the first copy that loads; one that fails gives way to the next. Once a copy is
        // open, the action of the command line is skipped.
        if ((opened = frame->openDocument(QString::fromStdU16String(Storage::FromPath(candidate)))))
            break;
    }
    if (!opened) {
        switch (commandLine.action) {
        case CommandLine::Action::FileOpen:
            opened = frame->openDocument(file);
            break;
        case CommandLine::Action::FilePrint:
        case CommandLine::Action::FilePrintTo:
            // Prints the file without the system's print dialog, then the program ends.
            if (!frame->openDocument(file))
                return 1;
            // Returns before show(), so printing puts no frame on the screen.
            return frame->printDirect(commandLine.printer) ? 0 : 1;
        default:
            opened = frame->fileNew();
            break;
        }
    }
    if (!opened)
        return 1;

    // Files can be dropped only once a first document is in place.
    frame->setAcceptDrops(true);
    frame->show();
    return std::nullopt;
}

void CFlowmereApp::ExitInstance()
{
    m_recentFiles.save(m_settings);
    // Writes the settings out now instead of leaving it to QSettings' own timing.
    m_settings.sync();
}
