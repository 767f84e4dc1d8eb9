/*
 * Reads and writes single settings entries. The start counter and the region both read through
 * ReadInt, so a damaged entry behaves like an absent one.
 */
#include "app/frame/usersettings.h"

#include <QSettings>

int ReadInt(const QSettings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

int AdvanceUpdateCount(QSettings &settings)
{
    const int read = ReadInt(settings, SettingsKey::UpdateCount, 7);
    // Without an entry the fallback 7 gives 0, so the very first start returns 0; then come 1 to 7
    // and 0 again, every eighth start.
    const int next = read >= 7 ? 0 : read + 1;
    settings.setValue(SettingsKey::UpdateCount, next);
    settings.sync();
    return next;
}

int ReadRegion(const QSettings &settings)
{
    return ReadInt(settings, SettingsKey::Region, 0);
}

void WriteRegion(QSettings &settings, int region)
{
    settings.setValue(SettingsKey::Region, region);
}

QString CurrencySymbol(const QSettings &settings)
{
    constexpr int kUnitedKingdom = 2;
    return ReadRegion(settings) == kUnitedKingdom ? QStringLiteral("\u00A3") : QStringLiteral("$");
}
