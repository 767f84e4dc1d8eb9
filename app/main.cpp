#include "app/frame/cflowmereapp.h"
#include "app/frame/commandline.h"
#include "app/frame/translations.h"
#include "fileio/temporaries.h"
#include "flowmere/version.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

int main(int argc, char *argv[])
{
    // A file-size limit then fails a save with its reason instead of killing the program.
    FileIo::IgnoreFileSizeSignal();
    // Help, version and usage errors need no display, and a PDF is written without one: the
    // command line is read before the window system is asked for. Qt's own options (-platform,
    // -style ...) are only taken out by QApplication, so with one of those the line is read
    // again below.
    QStringList arguments;
    bool qtOption = false;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        const QString &argument = arguments.constLast();
        qtOption = qtOption
            || (argument.size() > 2 && argument.startsWith(QLatin1Char('-'))
                && !argument.startsWith(QLatin1String("--")));
    }
    const CommandLine early = ParseCommandLine(arguments);
    if (early.action != CommandLine::Action::Invalid || !qtOption) {
        if (const auto status = CFlowmereApp::AnswerAtOnce(early))
            return *status;
    }
    if (early.action == CommandLine::Action::ExportPdf
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Flowmere Limited"));
    QApplication::setApplicationName(QStringLiteral("Flowmere Standard"));
    QApplication::setApplicationVersion(QLatin1String(Version::kText));
    QApplication::setDesktopFileName(QStringLiteral("flowmere"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("flowmere")));
    Translations::Install(QLocale(), Translations::Folders());

    QSettings settings(QStringLiteral("Flowmere Limited"), QStringLiteral("Flowmere Standard"));
    CFlowmereApp flowmere(settings);
    if (const auto status = flowmere.InitInstance(QApplication::arguments().mid(1)))
        return *status;
    const int status = QApplication::exec();
    flowmere.ExitInstance();
    // A save or export still under way at the end (an export thread) leaves no temporary.
    FileIo::RemoveActiveTemporaries();
    return status;
}
