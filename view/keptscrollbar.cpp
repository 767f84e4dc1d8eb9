#include "keptscrollbar.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace View {

bool KeptScrollBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
        m_kept.reset(); // the rest of what it is drawn from is in its look
        break;
    default:
        break;
    }
    return QScrollBar::event(event);
}

void KeptScrollBar::paintEvent(QPaintEvent *event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A bar the user points at or holds shows which part is under the pointer or pressed, and
    // a style other than these plain ones may animate the bar from state of its own: drawn as
    // Qt draws it, and kept no longer.
    const QString styleName = style()->name();
    const bool plainStyle =
        (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
         || styleName.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
        && !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this);
    if (!plainStyle || underMouse() || m_pressed || isSliderDown()) {
        m_kept.reset();
        QScrollBar::paintEvent(event);
        return;
    }
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const Look look{size(),
                    devicePixelRatioF(),
                    int(option.orientation),
                    option.minimum,
                    option.maximum,
                    option.sliderPosition,
                    option.sliderValue,
                    option.singleStep,
                    option.pageStep,
                    option.upsideDown,
                    int(option.state),
                    int(option.direction),
                    qint64(option.palette.cacheKey()),
                    style()};
    if (m_kept != look) {
        m_drawing = QImage((QSizeF(size()) * look.pixelRatio).toSize(),
                           QImage::Format_ARGB32_Premultiplied);
        m_drawing.setDevicePixelRatio(look.pixelRatio);
        m_drawing.fill(palette().color(backgroundRole()));
        // Begun as a painter on the bar itself begins.
        QPainter painter(&m_drawing);
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(font());
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        m_kept = look;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_drawing);
}

} // namespace View
