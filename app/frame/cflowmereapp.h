#pragma once

#include "app/frame/recentfilelist.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CFlowmereStdFrame;
struct CommandLine;
class DocumentInterface;
class QLockFile;
class QSettings;

// The parts of the start-up that come from elsewhere; empty ones take the program's own.
struct StartupHooks
{
    // Runs the update check; true when it started an installer and the program must end.
    std::function<bool()> updateCheck;
    std::function<QString()> userDataFolder;
    std::function<std::unique_ptr<DocumentInterface>(const QString &dataFolder)> makeDocument;
};

// The program's start-up and end: settings, start counter and update check, data folder,
// recovery copies, command line, main window.
class CFlowmereApp
{
public:
    explicit CFlowmereApp(QSettings &settings, StartupHooks hooks = {});
    ~CFlowmereApp();

    // Help, version and command-line errors: printed, with the exit status; nothing for the
    // rest. Needs no application object, so it works without a display.
    static std::optional<int> AnswerAtOnce(const CommandLine &commandLine);

    // Runs the start-up sequence on the command line's arguments (without the program's name).
    // Returns the exit status when the program is to end at once, nothing when the main window
    // is up and the event loop is to run.
    std::optional<int> InitInstance(const QStringList &arguments);
    // Stores what is kept from one run to the next once the event loop has ended.
    void ExitInstance();

    CFlowmereStdFrame *frame() const { return m_frame.get(); }
    const QString &dataFolder() const { return m_dataFolder; }

private:
    QSettings &m_settings;
    StartupHooks m_hooks;
    QString m_dataFolder;
    std::unique_ptr<QLockFile> m_runningLock;
    RecentFileList m_recentFiles;
    // The frame goes first: the document ends last, deleting its recovery copy.
    std::unique_ptr<DocumentInterface> m_document;
    std::unique_ptr<CFlowmereStdFrame> m_frame;
};
