#pragma once

#include <QStringList>

class QSettings;

// The four most recently used data files, newest first.
class RecentFileList
{
public:
    static constexpr int Size = 4;

    void load(const QSettings &settings);
    void save(QSettings &settings) const;

    const QStringList &files() const { return m_files; }
    void add(const QString &path); // moves it to the front
    void remove(int index);

    // The name shown in the File menu: at most maxLength characters where the file's own name
    // allows, keeping the name and as much of its folder as fits.
    static QString displayName(const QString &path, int maxLength = 30);

private:
    QStringList m_files;
};
