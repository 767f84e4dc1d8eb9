/*
 * Keeps a short list of file paths in memory, newest first, and copies it to and from numbered
 * settings entries. Adding and removing change only the list in memory, so a change outlasts the
 * run only when the list is saved afterwards. A separate helper shortens a path for display and
 * touches no list.
 */
#include "app/frame/recentfilelist.h"

#include "app/frame/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString EntryKey(int number)
{
    // Entries count from 1, so the first key is "Recent File List Std/File1".
    return SettingsKey::RecentFileSection + QStringLiteral("/File%1").arg(number);
}

} // namespace

void RecentFileList::load(const QSettings &settings)
{
    m_files.clear();
    for (int number = 1; number <= Size; ++number) {
        const QString file = settings.value(EntryKey(number)).toString();
        // Blank and repeated entries are skipped and the gap closes: File1 = a, File2 empty, File3
        // = b loads as a, b.
        if (!file.isEmpty() && !m_files.contains(file))
            m_files << file;
    }
}

void RecentFileList::save(QSettings &settings) const
{
    for (int number = 1; number <= Size; ++number) {
        if (number <= m_files.size())
            settings.setValue(EntryKey(number), m_files[number - 1]);
        else
            settings.remove(EntryKey(number));
    }
}

void RecentFileList::add(const QString &given)
{
    // Always the full path, so that one file is one entry however it was named.
    const QString path = given.isEmpty() ? given : QFileInfo(given).absoluteFilePath();
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > Size)
        m_files.removeLast();
}

void RecentFileList::remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString RecentFileList::displayName(const QString &path, int maxLength)
{
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator is part of the test so that home "/home/u" does not match "/home/u2/x". The
    // size check leaves paths alone when home is just the root.
    if (home.size() > 1 && shown.startsWith(home + QDir::separator()))
        shown = QLatin1Char('~') + shown.mid(home.size());
    if (shown.size() <= maxLength)
        return shown;

    const QString ellipsis = QStringLiteral("...") + QDir::separator();
    const QStringList parts = shown.split(QDir::separator());
    QString tail = parts.last();
    // A name too long for the width still shows that it lies in a folder, like its neighbours.
    if (ellipsis.size() + tail.size() > maxLength)
        return ellipsis + tail;
    // Adds folders from the right while they fit. With maxLength 14, "~/docs/plan/a.cfs" grows to
    // "plan/a.cfs" (4 + 10 = 14), "docs" would make 19, and ".../plan/a.cfs" is returned.
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        const QString longer = parts[i] + QDir::separator() + tail;
        if (ellipsis.size() + longer.size() > maxLength)
            break;
        tail = longer;
    }
    return ellipsis + tail;
}
