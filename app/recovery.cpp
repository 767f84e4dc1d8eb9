#include "app/recovery.h"

#include <QDir>
#include <QFileInfo>

QStringList RecoveryCandidates(const QString &dataFolder, const QString &commandLineFile)
{
    if (commandLineFile.isEmpty()) {
        QStringList candidates;
        const QDir folder(dataFolder);
        const QStringList names =
            folder.entryList({QStringLiteral("*.cfs-ar")}, QDir::Files, QDir::Unsorted);
        for (const QString &name : names)
            candidates << folder.filePath(name);
        return candidates;
    }
    const QString own = dataFolder + QFileInfo(commandLineFile).fileName() + QStringLiteral("-ar");
    if (QFileInfo(own).isFile())
        return {own};
    return {};
}

QString RestoreMessage(const QString &copyName, const QString &dataFile)
{
    return QStringLiteral("An Auto-Recovery File:\n") + copyName
        + QStringLiteral("\n\nFor data file:\n") + dataFile
        + QStringLiteral(
               "\n\nHas been found and restored.\n\nTo keep the recovered file:\n\n1) Select "
               "File>Save to overwrite the last saved version of the data file\nor\n2) Select "
               "File>Save As... to save to a new location");
}
