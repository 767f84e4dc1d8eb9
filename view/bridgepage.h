#pragma once

#include "analysis/bridge.h"

#include <QRect>

class QPainter;

namespace View {

/**
 * The waterfall of a bridge: the opening difference, each line's and the rest, each bar
 * starting where the one before ended, and the total at the end; on screen and on paper.
 */
void PaintWaterfall(QPainter &painter, const QRect &area, const Analysis::Bridge &bridge,
                    bool cents, bool brackets);

/**
 * The Bridge page that follows a compared year on paper: its title and the waterfall of the
 * year's last month, or why there is none.
 */
void PaintBridgePage(QPainter &painter, const QRect &content, const Database::CPERT &current,
                     const Database::CPERT &baseline, const Compare::Selection &selection);

} // namespace View
