#include "cmainview.h"

#include <QCheckBox>
#include <QScrollBar>

CMainView::CMainView(QWidget *parent)
    : QWidget(parent)
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
    , m_offsetYear(new QCheckBox(QStringLiteral("Offset Year"), this))
{
    // The bars are placed by the first paint, once the layout is known.
    m_horizontal->hide();
    m_vertical->hide();
    // Shown by the Graphs page only; a click leaves the keyboard with the view.
    m_offsetYear->setFocusPolicy(Qt::NoFocus);
    m_offsetYear->hide();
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
