#include "app/document/userdatafolder.h"

#include <QDir>
#include <QStandardPaths>

QString GetUserDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A fixed folder when the system names none, so that recovery copies are still found again.
    const QString folder = base.isEmpty()
        ? QDir::rootPath() + QStringLiteral("{4F1D2C7A-9B3E-4A61-8C05-7E2B9D1F6A34}/")
        : base + QStringLiteral("/Flowmere-Std/");
    QDir().mkpath(folder);
    return folder;
}
