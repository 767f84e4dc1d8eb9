#pragma once

#include <optional>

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
 * page. The analysis pages the settings ask for close each company: its Scenarios at a Glance
 * (once in the job, with the first scenario printed, as it covers them all) and the Sensitivity
 * of an ordinary company.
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

    /** No page at all would be printed. */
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
    // What the place the job stands at prints: the view's sheets of a statement year or of the
    // Graphs page (year == YearCount()), or a page of its own.
    enum class Page { Sheet, Bridge, Scenarios, Sensitivity };

    void StartPass();
    bool Step();
    bool HasPage() const;
    bool Advance();
    bool BridgeFollows() const;
    int FirstYear() const;
    int FirstCompany() const;
    Page FirstPage() const;

    CFlowmereStdView &m_view;
    PrintSettings m_settings;
    Selection m_saved;
    Selection m_current;
    Sheet m_sheet;
    // The tab rows of every sheet, laid out on the first.
    std::optional<TabRows> m_tabs;
    int m_savedXOffset = 0;
    int m_pageCounter = -1;
    int m_maxPage = -1;
    bool m_empty = true;
    bool m_ended = false;
    bool m_sheets = false; // statements or Graphs pages are printed
    int m_firstScenario = 0; // the scenario a pass starts with
    Page m_page = Page::Sheet;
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
