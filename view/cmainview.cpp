#include "cmainview.h"

#include <QCheckBox>
#include <QPalette>
#include <QScrollBar>

CMainView::CMainView(QWidget *parent)
    : QWidget(parent)
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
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
    QPalette page = m_offsetYear->palette();
    page.setColor(m_offsetYear->backgroundRole(), Qt::white);
    m_offsetYear->setPalette(page);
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
