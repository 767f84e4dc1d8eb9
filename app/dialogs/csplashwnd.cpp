#include "app/dialogs/csplashwnd.h"

#include "flowmere/version.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace SplashScreens {

namespace {

const QColor Pale(176, 222, 176);
const QColor Band(65, 157, 65);
const QColor Deep(28, 92, 40);

// Text with its own opaque background box; (x, y) is the top of the text.
void DrawBoxedText(QPainter &painter, const QRect &area, int flags, const QString &text,
                   const QColor &ink, const QColor &background)
{
    // The box shrinks to the text, so only the part behind the letters is filled; the same flags
    // then place the text in it unchanged.
    const QRect box = painter.fontMetrics().boundingRect(area, flags, text);
    painter.fillRect(box, background);
    painter.setPen(ink);
    painter.drawText(box, flags, text);
}

void PaintPicture(QPainter &painter)
{
    painter.fillRect(0, 0, Width, Height, Pale);

    // A rising cash-flow line over monthly bars, on the right.
    painter.setRenderHint(QPainter::Antialiasing);
    const int base = 190;
    const int bars[] = {34, 22, 46, 38, 58, 50, 72, 66, 88, 96};
    for (int i = 0; i < 10; ++i)
        painter.fillRect(QRect(300 + i * 20, base - bars[i], 13, bars[i]), QColor(120, 190, 120));
    QPainterPath line;
    line.moveTo(296, 160);
    line.cubicTo(350, 150, 380, 175, 420, 130);
    line.cubicTo(450, 100, 470, 95, 500, 60);
    painter.setPen(QPen(Deep, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(line);
    painter.setBrush(Deep);
    painter.drawEllipse(QPoint(500, 60), 6, 6);

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(54);
    title.setBold(true);
    title.setItalic(true);
    painter.setFont(title);
    painter.setPen(Deep);
    painter.drawText(QRect(40, 40, 300, 64), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Flowmere"));
    title.setPixelSize(30);
    title.setBold(false);
    painter.setFont(title);
    painter.drawText(QRect(84, 104, 240, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Standard"));

    painter.fillRect(0, 205, Width, Height - 205, Band);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void PaintSplash(QPainter &painter)
{
    // The painter belongs to the caller, so the pen, brush, font and render hints changed below
    // are put back by restore().
    painter.save();
    PaintPicture(painter);

    // The face of earlier editions where it is installed, otherwise an installed italic.
    QFont font(QStringLiteral("Harlow Solid Italic"), 14);
    font.setItalic(true);
    painter.setFont(font);
    DrawBoxedText(painter, QRect(85, 163, Width - 85, 40), Qt::AlignLeft | Qt::AlignTop,
                  QStringLiteral("Version ") + QLatin1String(Version::kText), Qt::black, Pale);
    DrawBoxedText(painter, QRect(0, 222, Width, 30), Qt::AlignHCenter | Qt::AlignTop,
                  QStringLiteral("Copyright \u00A9 Flowmere Limited. All rights reserved."),
                  QColor(255, 255, 0), Band);
    painter.restore();
}

// With a ready test the object must come from new, because the timer handler ends in
// deleteLater(). Without one no timer is made, and the window's lifetime is left to its owner or
// creator.
CSplashWnd::CSplashWnd(QWidget *owner, std::function<bool()> ready)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_ready(std::move(ready))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Width, Height);
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (259, 126), so the
    // window goes to (700, 413).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    if (m_ready) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (!m_ready())
                return;
            // Deletion waits for the event loop; stopping first keeps another timeout from calling
            // the test again meanwhile.
            m_timer->stop();
            deleteLater();
        });
        m_timer->start(1);
    }
}

void CSplashWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintSplash(painter);
}

} // namespace SplashScreens
