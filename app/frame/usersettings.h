#pragma once

#include <QString>

class QSettings;

// Names of the per-user settings; the sections and entries are shared with earlier editions.
namespace SettingsKey {
inline const QString UpdateCount = QStringLiteral("Settings/UpdateCount");
// Pages side by side when the print preview was last closed.
inline const QString PreviewPages = QStringLiteral("Settings/PreviewPages");
inline const QString RecentFileSection = QStringLiteral("Recent File List Std");
inline const QString PlacementSection = QStringLiteral("clientStd");
inline const QString ToolbarState = QStringLiteral("ToolbarSettingsStd/State");
inline const QString StatusBarVisible = QStringLiteral("ToolbarSettingsStd/StatusBar");
inline const QString Region = QStringLiteral("client/Region");
} // namespace SettingsKey

// An integer entry, or fallback when it is absent or not a number.
int ReadInt(const QSettings &settings, const QString &key, int fallback);

// Counts one start and stores the new count at once: 7 (the default, and anything above it)
// wraps to 0, anything else goes up by one. The update check is due when this returns 0.
int AdvanceUpdateCount(QSettings &settings);

// The region last chosen for a new document (0 when none was).
int ReadRegion(const QSettings &settings);
void WriteRegion(QSettings &settings, int region);
// The currency symbol of the region last chosen: "£" in the United Kingdom, "$" elsewhere. It
// labels amounts in dialogs and messages; the statement's figures carry none.
QString CurrencySymbol(const QSettings &settings);
