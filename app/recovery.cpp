/*
 * Lists recovery copies by name only, without opening them; the result is empty when there are
 * none.
 */
#include "app/recovery.h"

#include <QDir>
#include <QFileInfo>

QStringList RecoveryCandidates(const QString &dataFolder, const QString &commandLineFile)
{
    if (commandLineFile.isEmpty()) {
        QStringList candidates;
        const QDir folder(dataFolder);
        const QStringList names = folder.entryList({QStringLiteral("*.cfs-ar")}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names)
            candidates << folder.filePath(name);
        return candidates;
    }
    // Plain concatenation, so dataFolder must end with a separator: "/data/" and
    // "/home/u/plan.cfs" give "/data/plan.cfs-ar".
    const QString own = dataFolder + QFileInfo(commandLineFile).fileName() + QStringLiteral("-ar");
    if (QFileInfo(own).isFile())
        return {own};
    return {};
}
