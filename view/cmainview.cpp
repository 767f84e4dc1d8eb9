#include "cmainview.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QScrollBar>

#include "keptscrollbar.h"

CMainView::CMainView(QWidget *parent)
    : QWidget(parent)
    , m_horizontal(new View::KeptScrollBar(Qt::Horizontal, this))
    , m_vertical(new View::KeptScrollBar(Qt::Vertical, this))
    , m_offsetYear(new QCheckBox(tr("Offset Year"), this))
{
    // The bars are placed by the first paint, once the layout is known.
    m_horizontal->hide();
    // A bar covers its rectangle, so a new range or position repaints the bar alone rather
    // than the whole view beneath it too.
    m_horizontal->setAutoFillBackground(true);
    m_vertical->setAutoFillBackground(true);
    m_vertical->hide();
    // Shown by the Graphs page only; a click leaves the keyboard with the view.
    m_offsetYear->setFocusPolicy(Qt::NoFocus);
    m_offsetYear->hide();
    // The box sits on the white page and paints it beneath itself, so showing or moving it
    // while the view paints needs no second paint of the view.
    m_offsetYear->setAutoFillBackground(true);
    // The statement is drawn on white paper in its own colours whatever the desktop's scheme,
    // so whatever sits on it takes a light palette too: a dark scheme's light text would
    // vanish on the page. The scroll bars belong to the window and keep the desktop's.
    setPalette(PaperPalette());
    m_horizontal->setPalette(QApplication::palette(m_horizontal));
    m_vertical->setPalette(QApplication::palette(m_vertical));
}

QPalette CMainView::PaperPalette()
{
    QPalette paper(QColor(240, 240, 240), Qt::white);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        paper.setColor(role, Qt::white);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        paper.setColor(role, Qt::black);
    return paper;
}

void CMainView::ResetScroll()
{
    m_horizontal->setValue(0);
    m_vertical->setValue(0);
}

void CMainView::InvalidateAll()
{
    update();
}
