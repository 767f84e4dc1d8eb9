#include "analysischarts.h"

#include "view/analysispages.h"
#include "view/bridgepage.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TornadoChart::TornadoChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(480, 240);
}

void TornadoChart::setSensitivity(const Analysis::Sensitivity &sensitivity, bool cents,
                                  bool brackets)
{
    m_sensitivity = sensitivity;
    m_cents = cents;
    m_brackets = brackets;
    updateGeometry();
    update();
}

QSize TornadoChart::sizeHint() const
{
    return {720, std::max(240, 40 + 26 * int(m_sensitivity.rows.size()))};
}

void TornadoChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, rect());
}

void TornadoChart::paint(QPainter &painter, const QRect &area) const
{
    View::PaintTornado(painter, area, m_sensitivity, m_cents, m_brackets);
}

WaterfallChart::WaterfallChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(480, 280);
}

void WaterfallChart::setBridge(const Analysis::Bridge &bridge, bool cents, bool brackets)
{
    m_bridge = bridge;
    m_cents = cents;
    m_brackets = brackets;
    update();
}

QSize WaterfallChart::sizeHint() const
{
    return {std::max(480, 90 * int(m_bridge.bars.size() + 1)), 360};
}

void WaterfallChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, rect());
}

void WaterfallChart::paint(QPainter &painter, const QRect &area) const
{
    View::PaintWaterfall(painter, area, m_bridge, m_cents, m_brackets);
}
