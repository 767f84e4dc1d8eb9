#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyle>

#include <optional>

namespace View {

/**
 * A scroll bar that keeps its last drawing and shows it again while nothing it is drawn from has
 * changed. The statement repaints its whole area after every edit, and the desktop style's
 * gradients down two long bars (split by Qt across its thread pool and waited for) cost a
 * third of that repaint. While the pointer is on the bar or a button is held on it, and in
 * styles that may animate it, it draws as any scroll bar does.
 */
class KeptScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Everything the style draws the bar from.
    struct Look
    {
        QSize size;
        qreal pixelRatio = 1;
        int orientation = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        const QStyle *style = nullptr;
        bool operator==(const Look &) const = default;
    };

    std::optional<Look> m_kept;
    QImage m_drawing;
    bool m_pressed = false;
};

} // namespace View
