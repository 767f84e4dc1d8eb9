#pragma once

#include <QString>

// The per-user folder for recovery copies and update downloads, created when missing. It always
// ends with "/" so that file names can be appended directly.
QString GetUserDataFolder();
