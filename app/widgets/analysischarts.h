#pragma once

#include "analysis/bridge.h"
#include "analysis/sensitivity.h"

#include <QWidget>

class QPainter;

// The tornado chart of a sensitivity: one bar per item, left and right of the base line, the
// effect on the lowest balance of moving the item down and up, labelled with the item and the
// amounts. Draws itself on screen and, through paint(), on paper.
class TornadoChart : public QWidget
{
    Q_OBJECT
public:
    explicit TornadoChart(QWidget *parent = nullptr);
    void setSensitivity(const Analysis::Sensitivity &sensitivity, bool cents, bool brackets);
    const Analysis::Sensitivity &sensitivity() const { return m_sensitivity; }
    void paint(QPainter &painter, const QRect &area) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Analysis::Sensitivity m_sensitivity;
    bool m_cents = true;
    bool m_brackets = true;
};

// The waterfall chart of a bridge: the opening difference, each line's and the rest, each bar
// starting where the one before ended, and the total at the end.
class WaterfallChart : public QWidget
{
    Q_OBJECT
public:
    explicit WaterfallChart(QWidget *parent = nullptr);
    void setBridge(const Analysis::Bridge &bridge, bool cents, bool brackets);
    const Analysis::Bridge &bridge() const { return m_bridge; }
    void paint(QPainter &painter, const QRect &area) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Analysis::Bridge m_bridge;
    bool m_cents = true;
    bool m_brackets = true;
};
