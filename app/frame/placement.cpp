/*
 * Saves the main window's place in the settings and works out where to open it again.
 * ReadPlacement gathers the raw entries without judging them, and RestorePlacement, which touches
 * no settings, checks and scales them. Any doubt about the entries leads to the default rectangle.
 */
#include "app/frame/placement.h"

#include "app/frame/usersettings.h"

#include <QSettings>

namespace {

QString Key(const char *entry)
{
    return SettingsKey::PlacementSection + QLatin1Char('/') + QLatin1String(entry);
}

std::optional<int> ReadOptional(const QSettings &settings, const char *entry)
{
    // toInt reports failure for an absent entry as well as for text that is not a number, so both
    // come back empty.
    bool ok = false;
    const int value = settings.value(Key(entry)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

StoredPlacement ReadPlacement(const QSettings &settings)
{
    StoredPlacement stored;
    stored.maximized = ReadInt(settings, Key("maximized"), 0) != 0;
    // RestorePlacement ignores the remaining entries when maximized is set, so they are not read.
    if (stored.maximized)
        return stored;
    stored.screenX = ReadOptional(settings, "screenx");
    stored.screenY = ReadOptional(settings, "screeny");
    stored.top = ReadOptional(settings, "top");
    stored.height = ReadOptional(settings, "height");
    stored.left = ReadOptional(settings, "left");
    stored.width = ReadOptional(settings, "width");
    return stored;
}

void WritePlacement(QSettings &settings, bool maximized, QSize screen, const QRect &rect)
{
    settings.setValue(Key("maximized"), maximized ? 1 : 0);
    if (maximized)
        return;
    settings.setValue(Key("screenx"), screen.width());
    settings.setValue(Key("screeny"), screen.height());
    settings.setValue(Key("top"), rect.top());
    settings.setValue(Key("height"), rect.height());
    settings.setValue(Key("left"), rect.left());
    settings.setValue(Key("width"), rect.width());
}

Placement RestorePlacement(const StoredPlacement &stored, QSize screen, const QRect &desktop,
                           const QRect &defaultRect)
{
    if (stored.maximized)
        return {true, defaultRect};
    // All four are needed. A missing screen size is no obstacle: the current one stands in, which
    // makes the factor 1.
    if (!stored.left || !stored.top || !stored.width || !stored.height)
        return {false, defaultRect};
    const int screenX = stored.screenX.value_or(screen.width());
    const int screenY = stored.screenY.value_or(screen.height());
    // Keeps the divisions below from dividing by zero.
    if (screenX <= 0 || screenY <= 0)
        return {false, defaultRect};
    // Integer division: from 1920 to 3840 wide the factor is 2, and a window at 100 with width 800
    // opens at 200 with width 1600. From 1920 to 2560 it is 1 and nothing changes. The factors are
    // 64-bit so that the products cannot overflow.
    const qint64 factorX = screen.width() / screenX;
    const qint64 factorY = screen.height() / screenY;
    const qint64 left = *stored.left * factorX, width = *stored.width * factorX;
    const qint64 top = *stored.top * factorY, height = *stored.height * factorY;
    // Hand-edited values far outside any screen are not a placement.
    constexpr qint64 limit = 1 << 24;
    // Must come before the casts to int, which could not hold every product.
    for (const qint64 value : {left, width, top, height}) {
        if (value < -limit || value > limit)
            return {false, defaultRect};
    }
    const QRect rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                     static_cast<int>(height));
    // Overlapping the desktop in part is enough. A zero or negative width or height counts as
    // empty.
    if (rect.isEmpty() || !rect.intersects(desktop))
        return {false, defaultRect};
    return {false, rect};
}
