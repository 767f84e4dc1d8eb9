#include "textcache.h"

#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace View {

namespace {

// Enough for every cell of several statements; past it the cache starts again.
constexpr size_t kMostEntries = 8192;

// Characters drawText treats specially (breaks, tabs, length variants): those texts go to it.
bool Plain(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case u'\t':
        case u'\x9c':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

struct TextCache::Entry
{
    Entry(const QString &text, const QFont &font)
        : layout(text, font)
    { }

    QTextLayout layout;
    qreal width = 0; // natural width and height, for the fit and the alignment
    qreal height = 0;
    qreal advance = 0;
};

size_t TextCache::Hash::operator()(const QString &text) const noexcept
{
    return size_t(qHash(text));
}

TextCache::TextCache() = default;
TextCache::~TextCache() = default;

const TextCache::Entry &TextCache::Layout(const QString &text)
{
    auto found = m_entries.find(text);
    if (found != m_entries.end())
        return *found->second;
    if (m_entries.size() >= kMostEntries)
        m_entries.clear();
    // Laid out as drawText lays out one line: left to right (right-to-left painters and texts
    // never get here, and an automatic painter lays these out left to right too), left
    // aligned, on a line too long to break.
    auto entry = std::make_unique<Entry>(text, m_font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    entry->layout.setTextOption(option);
    entry->layout.setCacheEnabled(true);
    entry->layout.beginLayout();
    QTextLine line = entry->layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    entry->layout.endLayout();
    entry->width = line.naturalTextWidth();
    entry->height = line.ascent() + line.descent();
    entry->advance = line.horizontalAdvance();
    return *m_entries.emplace(text, std::move(entry)).first->second;
}

void TextCache::Draw(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    constexpr int kAlignment = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop
        | Qt::AlignBottom | Qt::AlignVCenter;
    if (text.isEmpty() || (flags & ~kAlignment) != 0 || painter.layoutDirection() == Qt::RightToLeft
        || !Plain(text) || text.isRightToLeft()) {
        painter.drawText(rect, flags, text);
        return;
    }
    // The layouts hold the font's shapes at the device's resolution.
    const QPaintDevice *device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    // Not the painter's direction: a widget's painter says left to right and an image's
    // automatic, and keying on it emptied the cache at every switch between the two.
    if (painter.font() != m_font || dpiX != m_dpiX || dpiY != m_dpiY) {
        m_entries.clear();
        m_font = painter.font();
        m_dpiX = dpiX;
        m_dpiY = dpiY;
    }
    const Entry &entry = Layout(text);

    // The placement drawText makes of a single line.
    const QRectF r(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - entry.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - entry.height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - entry.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - entry.width) / 2;
    // A text that does not fit is clipped to rect, which drawText does best.
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, entry.width, entry.height))) {
        painter.drawText(rect, flags, text);
        return;
    }
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - entry.advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - entry.advance) / 2;
    entry.layout.lineAt(0).draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
}

} // namespace View
