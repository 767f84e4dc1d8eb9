#include "app/dialogs/caboutdlg.h"

#include "app/dialogs/csplashwnd.h"

#include <QMouseEvent>
#include <QPainter>

namespace SplashScreens {

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("About Flowmere Standard"));
    setFixedSize(Width, Height);
}

void CAboutDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintSplash(painter);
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
