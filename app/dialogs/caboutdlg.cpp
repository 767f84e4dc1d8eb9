/*
 * Shows a frameless, fixed-size window that it paints by hand and that closes through accept() on
 * a left click or any key.
 */
#include "app/dialogs/caboutdlg.h"

#include "app/dialogs/csplashwnd.h"
#include "flowmere/version.h"

#include <QMouseEvent>
#include <QPainter>

namespace SplashScreens {

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("About Flowmere Standard"));
    // Without its own update check the program says where new versions come from.
    setFixedSize(Width, Version::kUpdateCheck ? Height : Height + UpdatesNoteHeight);
}

QString CAboutDlg::UpdatesNote()
{
    return QStringLiteral("Updates come from your system's package manager.");
}

void CAboutDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintSplash(painter);
    if (!Version::kUpdateCheck) {
        // The strip starts at y = Height, right under the picture, and fills the 28 pixels that
        // the constructor added under the same kUpdateCheck condition. Change both together, or
        // the note is cut off or an empty band stays.
        const QRect strip(0, Height, Width, UpdatesNoteHeight);
        painter.fillRect(strip, palette().window());
        painter.setPen(palette().windowText().color());
        painter.drawText(strip, Qt::AlignCenter, UpdatesNote());
    }
}

void CAboutDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

void CAboutDlg::keyPressEvent(QKeyEvent *)
{
    accept();
}

} // namespace SplashScreens
