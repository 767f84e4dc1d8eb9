/*
 * Shows the lock keys in three status bar labels. ReadLockStates asks the X server and gives no
 * value where that is impossible. The constructor uses a first read to decide whether to watch the
 * application's events at all; after that, eventFilter calls refresh, which reads the states anew
 * and rewrites the labels.
 */
#include "app/frame/lockkeypanes.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include <optional>

#ifdef FLOWMERE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

struct LockStates
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

std::optional<LockStates> ReadLockStates()
{
#ifdef FLOWMERE_HAVE_XCB
    // Null when Qt does not run on its X11 platform, for example under Wayland, even if XCB was
    // compiled in.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    // Waits for the server's answer. A failed request gives a null reply.
    xcb_get_keyboard_control_reply_t *reply =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    if (!reply)
        return std::nullopt;
    // The keyboard's lights one to three are Caps, Num and Scroll Lock.
    const LockStates states{(reply->led_mask & 1u) != 0, (reply->led_mask & 2u) != 0,
                            (reply->led_mask & 4u) != 0};
    // The caller must free an XCB reply; the states were copied out before. A mask of 5, for
    // instance, means Caps and Scroll Lock on, Num Lock off.
    std::free(reply);
    return states;
#else
    return std::nullopt;
#endif
}

QLabel *MakePane(QStatusBar *bar, const QString &widest)
{
    auto *pane = new QLabel(bar);
    pane->setAlignment(Qt::AlignCenter);
    // Reserves room for the text, so the status bar does not shift when a pane goes blank.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + 8);
    bar->addPermanentWidget(pane);
    return pane;
}

} // namespace

LockKeyPanes::LockKeyPanes(QStatusBar *bar)
    : QObject(bar)
    , m_caps(MakePane(bar, QStringLiteral("CAP")))
    , m_num(MakePane(bar, QStringLiteral("NUM")))
    , m_scroll(MakePane(bar, QStringLiteral("SCRL")))
{
    if (!ReadLockStates())
        return; // nothing to show on this platform
    qApp->installEventFilter(this);
    refresh();
}

bool LockKeyPanes::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Activation counts too, because a lock key may have been pressed while another application
    // had the keyboard.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::ApplicationActivate)
        refresh();
    return QObject::eventFilter(watched, event);
}

void LockKeyPanes::refresh()
{
    // If a later read fails, all three count as off and the panes go blank.
    const LockStates states = ReadLockStates().value_or(LockStates{});
    m_caps->setText(states.caps ? QStringLiteral("CAP") : QString());
    m_num->setText(states.num ? QStringLiteral("NUM") : QString());
    m_scroll->setText(states.scroll ? QStringLiteral("SCRL") : QString());
}
