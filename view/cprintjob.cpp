/*
 * Turns the view's print settings into a numbered run of pages and draws the one asked for.
 * PrintPage moves a cursor, m_current with m_sheet, through the job: each step lays out one sheet,
 * and once a statement has no more sheets, BridgeFollows or Advance picks what comes next.
 * m_pageCounter counts the pages laid out so far, so rising page numbers cost one step each, while
 * going back starts over through StartPass. PrintSheets asks for the pages from 1 upwards, and End
 * gives the view its selection back.
 */
#include "cprintjob.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "model/workbook.h"
#include "storage/document.h"
#include "view/bridgepage.h"
#include "view/cflowmerestdview.h"

namespace View {

CPrintJob::CPrintJob(CFlowmereStdView &view)
    : m_view(view)
    , m_settings(view.printSettings())
    , m_saved(view.selection())
{
    const Storage::Document *document = view.document();
    if (!document || !document->root || document->root->TabViewCount() == 0
        || document->root->ScenarioCount() == 0)
        return;
    const Database::CPERT &root = *document->root;
    ResetOutOfRange(m_saved, root.ScenarioCount(), root.CompanyCount(), root.YearCount());
    // A year equal to YearCount stands for the Graphs page: with 3 years, 0 to 2 are statements
    // and 3 is the graphs.
    const bool graphsSelected = m_saved.year >= root.YearCount();
    // A job for the current year's statement alone has nothing to print while the Graphs page is
    // selected.
    m_empty = (!m_settings.cashflow && !m_settings.graphs)
        || (m_settings.cashflow && !m_settings.graphs && !m_settings.allYears && graphsSelected);
    if (!m_settings.cashflow) {
        // Graphs only: one Graphs page for each company and scenario, whatever the years say.
        m_settings.allYears = false;
        // m_settings is a copy, so the view's own settings have to be changed separately.
        view.printSettings().allYears = false;
    }
    if (m_empty)
        m_maxPage = 0;
}

CPrintJob::~CPrintJob()
{
    End();
}

void CPrintJob::End()
{
    // PrintSheets ends the job before the destructor runs; the flag keeps the second call from
    // setting the selection again.
    if (m_ended)
        return;
    m_ended = true;
    m_view.SetSelectedScenario(m_saved.scenario);
    m_view.SetSelectedCompany(m_saved.company);
    m_view.SetSelectedYear(m_saved.year); // lays the window out again and redraws it
}

int CPrintJob::FirstYear() const
{
    if (m_settings.allYears)
        return 0;
    return m_settings.cashflow ? m_saved.year : m_view.document()->root->YearCount();
}

int CPrintJob::FirstCompany() const
{
    if (!m_settings.allCompanies)
        return m_saved.company;
    // Several companies start with the consolidated one, -1, so Advance counts 3 companies as -1,
    // 0, 1, 2; a single company is just 0.
    return m_view.document()->root->CompanyCount() > 1 ? -1 : 0;
}

void CPrintJob::StartPass()
{
    const Database::CPERT &root = *m_view.document()->root;
    m_sheet = {};
    m_savedXOffset = 0;
    m_current = m_saved;
    m_current.focus = m_current.focusRow = -1;
    if (m_settings.allScenarios)
        m_current.scenario = root.ScenarioCount() > 1 ? -1 : 0;
    m_current.company = FirstCompany();
    m_current.year = FirstYear();
    m_pageCounter = 0;
    m_bridgePage = false;
}

bool CPrintJob::BridgeFollows() const
{
    // Graphs pages have no Bridge page, hence the test of the year.
    return m_view.baseline() && m_current.year < m_view.document()->root->YearCount();
}

// Steps m_current to the next page set, innermost choice first: year, Graphs page, company,
// scenario. With all of 2 years, graphs and all companies, the year runs 0, 1, 2 before the
// company goes up and the year starts again.
bool CPrintJob::Advance()
{
    const Database::CPERT &root = *m_view.document()->root;
    const int years = root.YearCount();
    const bool statementYear = m_current.year < years;
    if (m_settings.allYears && statementYear && m_current.year + 1 < years) {
        ++m_current.year;
    } else if (m_settings.graphs && statementYear) {
        m_current.year = years;
    } else if (m_settings.allCompanies && m_current.company + 1 < root.CompanyCount()) {
        ++m_current.company;
        m_current.year = FirstYear();
    } else if (m_settings.allScenarios && m_current.scenario + 1 < root.ScenarioCount()) {
        ++m_current.scenario;
        // With Companies = Current every scenario prints the company that was chosen.
        m_current.company = FirstCompany();
        m_current.year = FirstYear();
    } else {
        return false;
    }
    m_sheet = {};
    m_savedXOffset = 0;
    return true;
}

bool CPrintJob::PrintPage(QPainter &painter, const QRect &content, int n)
{
    if (m_empty || n < 1 || (m_maxPage >= 0 && n > m_maxPage))
        return false;
    if (m_pageCounter < 0 || m_pageCounter >= n)
        StartPass();
    for (;;) {
        if (m_sheet.moreDown) {
            // The next sheet down the same strip of columns.
            m_sheet.yOffset = m_sheet.nextYOffset;
            m_sheet.xOffset = m_savedXOffset;
        } else {
            // A new strip begins at the top, and its x offset is kept for the sheets further down
            // it.
            m_sheet.yOffset = 0;
            if (m_sheet.moreAcross) {
                m_sheet.xOffset = m_sheet.nextXOffset;
                m_savedXOffset = m_sheet.xOffset;
            }
        }
        const bool draw = m_pageCounter + 1 == n;
        painter.save();
        if (!m_bridgePage) {
            // Called even when the page is not drawn, because moreDown and moreAcross decide what
            // follows. A Bridge page is a single sheet and can be skipped outright.
            m_view.PaintSheet(painter, content, m_current, m_sheet, draw);
        } else if (draw) {
            PaintBridgePage(painter, content, *m_view.document()->root, *m_view.baseline()->root,
                            {m_current.scenario, m_current.company, m_current.year});
        }
        painter.restore();
        ++m_pageCounter;
        const bool more = !m_bridgePage && (m_sheet.moreDown || m_sheet.moreAcross);
        if (more && m_pageCounter < n)
            continue;
        if (!more) {
            if (!m_bridgePage && BridgeFollows()) {
                m_bridgePage = true;
            } else {
                m_bridgePage = false;
                // The cursor moves on before page n is reported, so m_maxPage is known as soon as
                // the last page is drawn and PrintSheets adds no blank sheet after it.
                if (!Advance()) {
                    m_maxPage = m_pageCounter;
                    return m_pageCounter == n;
                }
            }
        }
        if (m_pageCounter >= n)
            return true;
    }
}

QRect SheetContent(const QPaintDevice &device, const Edges &marginsMm)
{
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    Edges unprintable;
    if (const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&device)) {
        // The painter starts at the printable area; the paper's edge lies beyond it.
        const QPageLayout layout = paged->pageLayout();
        const QRect full = layout.fullRectPixels(int(dpiX));
        const QRect paint = layout.paintRectPixels(int(dpiX));
        // Both right edges are inclusive, so their difference is the true gap: a full width of 0
        // to 999 and a paint width of 20 to 979 give 20 on either side.
        unprintable = {paint.left() - full.left(), paint.top() - full.top(),
                       full.right() - paint.right(), full.bottom() - paint.bottom()};
    }
    const Edges margins{
        MillimetresToPixels(marginsMm.left, dpiX), MillimetresToPixels(marginsMm.top, dpiY),
        MillimetresToPixels(marginsMm.right, dpiX), MillimetresToPixels(marginsMm.bottom, dpiY)};
    return PaperContent(QSize(device.width(), device.height()), unprintable, margins);
}

int PrintSheets(CFlowmereStdView &view, QPrinter &printer)
{
    CPrintJob job(view);
    if (job.IsEmpty())
        return 0;
    QPainter painter;
    // On failure the job's destructor still restores the selection.
    if (!painter.begin(&printer))
        return -1;
    const Database::CPERT &root = *view.document()->root;
    const QRect content = SheetContent(
        printer, {root.marginLeft, root.marginTop, root.marginRight, root.marginBottom});
    for (int n = 1; job.PrintPage(painter, content, n) && job.maxPage() != n; ++n)
        printer.newPage();
    painter.end();
    job.End();
    return std::max(0, job.maxPage());
}

} // namespace View
