/*
 * Holds a document's path and display settings without reading any file content. Opening only
 * proves that the file can be opened for reading, and saving returns an error whatever the path.
 */
#include "app/placeholderdocument.h"

#include <QFile>
#include <QFileInfo>

QString PlaceholderDocument::title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

void PlaceholderDocument::resetFonts()
{
    m_fontName = QStringLiteral("Times New Roman");
    // Kept in tenths, so 100 means size 10; the zoom below is a percentage.
    m_fontSize = 100;
    m_zoom = 100;
}

std::optional<DocumentError> PlaceholderDocument::newDocument(int)
{
    // The empty path is what makes title() answer "Untitled".
    m_path.clear();
    resetFonts();
    return std::nullopt;
}

std::optional<DocumentError> PlaceholderDocument::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentError{{},
                             QStringLiteral("Cannot open %1.\n%2").arg(path, file.errorString())};
    // Reached only after a successful open: a failed one returns above and leaves the previous
    // path and fonts in place.
    m_path = QFileInfo(path).absoluteFilePath();
    resetFonts();
    return std::nullopt;
}

std::optional<DocumentError> PlaceholderDocument::save(const QString &)
{
    return DocumentError{{}, QStringLiteral("This build cannot save workbooks yet.")};
}

QString PlaceholderDocument::statementText() const
{
    return QStringLiteral("%1\n\nThe cash-flow statement will be shown here once this build can "
                          "read and calculate workbooks.")
        .arg(m_path.isEmpty() ? title() : m_path);
}
