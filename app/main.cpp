#include "app/cflowmereapp.h"
#include "fileio/temporaries.h"
#include "flowmere/version.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Flowmere Limited"));
    QApplication::setApplicationName(QStringLiteral("Flowmere Standard"));
    QApplication::setApplicationVersion(QLatin1String(Version::kText));
    QApplication::setDesktopFileName(QStringLiteral("flowmere"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("flowmere")));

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
