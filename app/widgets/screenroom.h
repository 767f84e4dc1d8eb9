#pragma once

#include <QScreen>
#include <QSize>
#include <QWidget>

namespace Ui {

// The room a dialog has on its screen, less a title bar and frame: a dialog sized for a large
// screen is cut down to it (and scrolls), so it fits from a small screen to a scale of 2.
inline QSize FitRoom(const QWidget &dialog)
{
    const QScreen *screen = dialog.screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int title = 2 * dialog.fontMetrics().height();
    return screen->availableGeometry().size() - QSize(8, title);
}

} // namespace Ui
