#include "cgraphspage.h"

#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QPainter>
#include <QSignalBlocker>

#include "statement/graphseries.h"
#include "storage/document.h"

namespace View {

namespace {

Statement::GraphSeries SeriesOf(const Storage::Document &document, int scenario, int company)
{
    return Statement::BuildGraphSeries(*document.root, scenario, company, document.offsetYear != 0);
}

// What screen and paper share: the series and the document's lines, colours and options.
GraphsPageInput InputFor(const Storage::Document &document, const Statement::GraphSeries &series)
{
    GraphsPageInput input;
    input.series = &series;
    input.shown = document.graphShown;
    input.colours = document.graphColour;
    input.cents = document.root->showCents != 0;
    input.brackets = document.root->showBrackets != 0;
    return input;
}

} // namespace

CGraphsPage::CGraphsPage(QCheckBox *offsetYear)
    : m_offsetYear(offsetYear)
{ }

void CGraphsPage::Paint(QPainter &painter, const QRect &page, const Sizes &sizes,
                        const Storage::Document &document, int scenario, int company)
{
    const Statement::GraphSeries series = SeriesOf(document, scenario, company);
    GraphsPageInput input = InputFor(document, series);
    input.chosen = m_chosen;
    input.underMouse = m_underMouse;
    if (m_colour && m_chosen >= 0)
        input.colours[size_t(m_chosen)] = *m_colour;
    m_layout = DrawGraphsPage(painter, page, sizes, input);

    // Following the document is no edit. The box can repaint (and so paint the page under it)
    // in the middle of its own click, before the view has heard of it; the user's toggle is
    // therefore taken from toggled, which comes first, so the document already agrees here.
    if (m_offsetYear->isChecked() != (document.offsetYear != 0)) {
        const QSignalBlocker quiet(m_offsetYear);
        m_offsetYear->setChecked(document.offsetYear != 0);
    }
    m_offsetYear->setGeometry(m_layout.checkBox);
    if (!m_offsetYear->isVisible())
        m_offsetYear->show();
}

void CGraphsPage::PaintPaper(QPainter &painter, const QRect &page, const Sizes &sizes,
                             const Storage::Document &document, int scenario, int company)
{
    const Statement::GraphSeries series = SeriesOf(document, scenario, company);
    GraphsPageInput input = InputFor(document, series);
    input.paper = true;
    DrawGraphsPage(painter, page, sizes, input);
}

void CGraphsPage::Hide()
{
    m_offsetYear->hide();
    m_holding = false;
}

CGraphsPage::Effect CGraphsPage::Press(QPoint point, const Storage::Document &document)
{
    m_holding = false;
    m_recoloured = false;
    m_colour.reset();
    if (const int entry = View::HitLegend(m_layout, point); entry >= 0) {
        m_chosen = entry;
        return Effect::Modified;
    }
    if (const auto colour = PaletteColourAt(m_layout, point)) {
        m_underMouse = colour;
        // Only a press on the palette starts colouring; a drag from a legend entry does not.
        m_holding = true;
        Recolour(*colour, document);
        return Effect::Redraw;
    }
    if (m_chosen < 0)
        return Effect::None;
    m_chosen = -1;
    return Effect::Redraw;
}

CGraphsPage::Effect CGraphsPage::Move(QPoint point, bool leftHeld,
                                      const Storage::Document &document)
{
    m_holding = m_holding && leftHeld;
    const auto colour = PaletteColourAt(m_layout, point);
    if (!colour || colour == m_underMouse)
        return Effect::None;
    m_underMouse = colour;
    if (m_holding)
        Recolour(*colour, document);
    return Effect::Redraw;
}

std::optional<int32_t> CGraphsPage::Release()
{
    m_holding = false;
    // The whole press-and-drag is one change of the document, asked for once it is over.
    const std::optional<int32_t> colour = std::exchange(m_colour, std::nullopt);
    return std::exchange(m_recoloured, false) ? colour : std::nullopt;
}

void CGraphsPage::Recolour(const QColor &colour, const Storage::Document &document)
{
    if (m_chosen < 0)
        return;
    const int32_t value = View::GraphColourValue(colour);
    m_colour = value;
    m_recoloured = document.graphColour[size_t(m_chosen)] != value;
}

} // namespace View
