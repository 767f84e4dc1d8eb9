#pragma once

#include <memory>
#include <unordered_map>

#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QTextLayout;

namespace View {

/**
 * Texts laid out once and drawn on every paint after. QPainter::drawText lays its text out
 * (itemizes, shapes, breaks) on each call, which is most of the time a statement's paint takes;
 * a kept layout draws the same glyphs at the same place. Screen only: the layouts belong to the
 * font and resolution of the last painter.
 */
class TextCache
{
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache &) = delete;
    TextCache &operator=(const TextCache &) = delete;

    /**
     * What painter.drawText(rect, flags, text) draws, pixel for pixel, for flags of alignment
     * only; anything else (text flags, line breaks, tabs, right-to-left text or painter, a text
     * wider or taller than rect) is handed to drawText itself.
     */
    void Draw(QPainter &painter, const QRect &rect, int flags, const QString &text);

private:
    struct Entry;
    struct Hash
    {
        size_t operator()(const QString &text) const noexcept;
    };
    const Entry &Layout(const QString &text);

    QFont m_font;
    int m_dpiX = 0;
    int m_dpiY = 0;
    std::unordered_map<QString, std::unique_ptr<Entry>, Hash> m_entries;
};

} // namespace View
