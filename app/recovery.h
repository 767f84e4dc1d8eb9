#pragma once

#include <QStringList>

// The recovery copies to try at start-up, in order. Without a file on the command line: every
// "*.cfs-ar" in the data folder, by name; with one: that file's own copy (its name without
// folder + "-ar"), when it exists.
QStringList RecoveryCandidates(const QString &dataFolder, const QString &commandLineFile);
