#include "cgraphspage.h"

#include <QCheckBox>
#include <QPainter>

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
    m_layout = DrawGraphsPage(painter, page, sizes, input);

    // setChecked does not emit clicked, so following the document marks nothing modified.
    m_offsetYear->setChecked(document.offsetYear != 0);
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

CGraphsPage::Effect CGraphsPage::Press(QPoint point, Storage::Document &document)
{
    m_holding = true;
    if (const int entry = HitLegend(m_layout, point); entry >= 0) {
        document.graphShown[size_t(entry)] = !document.graphShown[size_t(entry)];
        m_chosen = entry;
        return Effect::Modified;
    }
    if (const auto colour = PaletteColourAt(m_layout, point)) {
        m_underMouse = colour;
        if (m_chosen >= 0)
            document.graphColour[size_t(m_chosen)] = GraphColourValue(*colour);
        return Effect::Redraw;
    }
    if (m_chosen < 0)
        return Effect::None;
    m_chosen = -1;
    return Effect::Redraw;
}

CGraphsPage::Effect CGraphsPage::Move(QPoint point, bool leftHeld, Storage::Document &document)
{
    m_holding = m_holding && leftHeld;
    const auto colour = PaletteColourAt(m_layout, point);
    if (!colour || colour == m_underMouse)
        return Effect::None;
    m_underMouse = colour;
    // A colour change stays out of the modified flag; the next save writes it all the same.
    if (m_chosen >= 0 && m_holding)
        document.graphColour[size_t(m_chosen)] = GraphColourValue(*colour);
    return Effect::Redraw;
}

void CGraphsPage::Release()
{
    m_holding = false;
}

} // namespace View
