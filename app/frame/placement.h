#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QSettings;

// The window placement as stored at the last close; an entry that is absent stays empty.
struct StoredPlacement
{
    bool maximized = false;
    std::optional<int> screenX, screenY;
    std::optional<int> left, top, width, height;
};

struct Placement
{
    bool maximized = false;
    QRect rect; // the normal (not maximised) window rectangle
};

StoredPlacement ReadPlacement(const QSettings &settings);
// Maximised: only "maximized" = 1 is written, the last normal rectangle stays as it was.
void WritePlacement(QSettings &settings, bool maximized, QSize screen, const QRect &rect);

// Where the window opens. The stored rectangle is scaled by the integer quotients of the current
// and the stored screen size, so a screen twice as large doubles it. When the result would be
// empty (a smaller screen gives a factor of 0) or lies wholly outside the desktop, or the stored
// screen size is not positive, the default placement is used instead.
Placement RestorePlacement(const StoredPlacement &stored, QSize screen, const QRect &desktop,
                           const QRect &defaultRect);
