/*
 * Watches the whole application's events for the end of "What's This?" mode or a hidden popup,
 * then queues one pass that corrects the hover state of the window's child widgets.
 */
#include "app/frame/hoverreset.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

HoverReset::HoverReset(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Installed on the application because a popup is a window of its own, whose events would not
    // reach a filter on m_window.
    QCoreApplication::instance()->installEventFilter(this);
}

HoverReset::~HoverReset()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool HoverReset::eventFilter(QObject *watched, QEvent *event)
{
    const bool modeLeft = event->type() == QEvent::LeaveWhatsThisMode;
    // The widget check must come before the cast, since watched can be any QObject.
    const bool popupGone = event->type() == QEvent::Hide && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->windowType() == Qt::Popup;
    if ((modeLeft || popupGone) && !m_queued) {
        // After the event has done its own work: the bubble may still be on its way out.
        m_queued = true;
        QMetaObject::invokeMethod(this, &HoverReset::reset, Qt::QueuedConnection);
    }
    return false;
}

void HoverReset::reset()
{
    // Cleared first, so that an event raised during this pass can queue another.
    m_queued = false;
    const QPoint cursor = QCursor::pos();
    const QList<QWidget *> widgets = m_window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->testAttribute(Qt::WA_UnderMouse)
            || widget->rect().contains(widget->mapFromGlobal(cursor)))
            continue;
        // The attribute is cleared before the Leave event, so the widget's handler and the repaint
        // both see the mouse as gone.
        widget->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
        widget->update();
    }
}
