#pragma once

#include "storage/document.h"

namespace Storage {

/** A calendar date (month 1..12). */
struct Date
{
    int year = 2000;
    int month = 1;
    int day = 1;
};

/** The regions of the Regional Settings dialog, by index. */
inline constexpr int kRegionCount = 13;

/**
 * Makes the document a new workbook for region (outside 1..12 counts as 0) as of today: one
 * hidden tab view "Default", the hidden consolidated scenario and company, "Scenario 1" with
 * "Company 1", the region's financial year that contains today, and its taxes. The root's own
 * settings and the graph lines stay; font, size, zoom and the last-modified time are reset.
 * The caller deletes the previous recovery copy first.
 */
void NewDocument(Document &document, int region, Date today);

} // namespace Storage
