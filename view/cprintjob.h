#pragma once

#include <QRect>

#include "view/paperlayout.h"
#include "view/viewlayout.h"

class CFlowmereStdView;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace View {

/**
 * One print job of the statement view: for each scenario (the consolidated one first), each
 * company (likewise), the statement of each year top to bottom and then strip by strip to the
 * right, and after the years the company's Graphs page, as the view's print settings choose.
 * While the view compares with a baseline, each year's statement is followed by its Bridge
 * page.
 *
 * A request for page n continues from the page last produced when that lies before n, and
 * otherwise lays the job out again from its start; only page n is drawn. The view's own
 * selection is saved when the job is made and restored when it ends.
 */
class CPrintJob
{
public:
    /** The view and its document must outlive the job. */
    explicit CPrintJob(CFlowmereStdView &view);
    ~CPrintJob();
    CPrintJob(const CPrintJob &) = delete;
    CPrintJob &operator=(const CPrintJob &) = delete;

    /** Neither statements nor a Graphs page would be printed. */
    bool IsEmpty() const { return m_empty; }

    /**
     * Lays out the pages up to n (from 1) and draws page n with painter into content; false
     * when the job has fewer pages (nothing is drawn then).
     */
    bool PrintPage(QPainter &painter, const QRect &content, int n);

    /** The number of pages once the last one has been laid out; -1 until then. */
    int maxPage() const { return m_maxPage; }

    /** Restores the view's selection and redraws it; the destructor does it too. */
    void End();

private:
    void StartPass();
    bool Advance();
    bool BridgeFollows() const;
    int FirstYear() const;
    int FirstCompany() const;

    CFlowmereStdView &m_view;
    PrintSettings m_settings;
    Selection m_saved;
    Selection m_current;
    Sheet m_sheet;
    int m_savedXOffset = 0;
    int m_pageCounter = -1;
    int m_maxPage = -1;
    bool m_empty = true;
    bool m_ended = false;
    bool m_bridgePage = false; // the page being laid out is the year's Bridge page
};

/** The content rectangle of a sheet of device inside the document's margins (in mm). */
QRect SheetContent(const QPaintDevice &device, const Edges &marginsMm);

/**
 * Prints the whole job of the view onto printer, one page after another. Returns the number
 * of pages, 0 for an empty job (the printer is not started), or -1 when the printer could not
 * be started.
 */
int PrintSheets(CFlowmereStdView &view, QPrinter &printer);

} // namespace View
