#pragma once

#include "analysis/balances.h"
#include "analysis/sensitivity.h"

#include <QRect>
#include <QStringList>

class QPainter;

namespace View {

/**
 * The tornado of a sensitivity: one bar per row, left and right of the base line, the effect
 * on the lowest balance of moving the item down and up, labelled with the item and the
 * amounts; on screen and on paper.
 */
void PaintTornado(QPainter &painter, const QRect &area, const Analysis::Sensitivity &sensitivity,
                  bool cents, bool brackets);

/**
 * The Sensitivity page of a company on paper: its title and the tornado of every item moved
 * by the default percentage across all months, as many rows as fit with the rest counted; or
 * why there is none.
 */
void PaintSensitivityPage(QPainter &painter, const QRect &content, const Database::CPERT &root,
                          int scenario, int company);

/** The column titles of the scenarios at a glance. */
QStringList ScenarioGlanceHeaders();

/** One line of the scenarios at a glance as its cells read, amounts as the workbook shows them. */
QStringList ScenarioGlanceCells(const Database::CPERT &root, const Analysis::ScenarioGlance &line);

/** The Scenarios at a Glance page of a company on paper: its title and the table. */
void PaintScenariosPage(QPainter &painter, const QRect &content, const Database::CPERT &root,
                        int company);

} // namespace View
