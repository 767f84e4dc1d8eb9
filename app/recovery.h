#pragma once

#include <QStringList>

// The recovery copies to try at start-up, in order. Without a file on the command line: every
// "*.cfs-ar" in the data folder, as the file system lists them; with one: that file's own copy
// (its name without folder + "-ar"), when it exists.
QStringList RecoveryCandidates(const QString &dataFolder, const QString &commandLineFile);

// What the user is told after a recovery copy has been restored.
QString RestoreMessage(const QString &copyName, const QString &dataFile);
