#pragma once

#include <QString>

// The workbook-wide choices of how the statement shows figures. A plain value so that the
// dialog never touches the workbook itself.
struct DisplayOptions
{
    bool showBrackets = true;
    bool showCents = true;
    bool showPercentage = true;
    int taxMode = 1; // 0: figures include tax, 1: they exclude it
    QString taxName; // the first tax type's name; empty when the workbook has none

    bool operator==(const DisplayOptions &) const = default;
};
