#pragma once

#include <optional>

#include <QColor>
#include <QPoint>
#include <QRect>

#include "view/graphspage.h"

class QCheckBox;
class QPainter;

namespace Storage {
struct Document;
}

namespace View {

/**
 * The Graphs page as the view shows it: which legend entry is chosen for colour editing, the
 * colour last under the mouse, and the mouse on the legend and the palette. The shown flags,
 * colours and "Offset Year" live in the document; the series is rebuilt on every paint.
 */
class CGraphsPage
{
public:
    /** What an input did: nothing, something to redraw, or a change of the document. */
    enum class Effect { None, Redraw, Modified };

    /** The check box belongs to the view; the page places, shows and hides it. */
    explicit CGraphsPage(QCheckBox *offsetYear);

    /** Recalculated figures are expected; draws the page of scenario and company into page. */
    void Paint(QPainter &painter, const QRect &page, const Sizes &sizes,
               const Storage::Document &document, int scenario, int company);
    /** The page on paper: the legend of the shown lines and the chart, without the palette. */
    static void PaintPaper(QPainter &painter, const QRect &page, const Sizes &sizes,
                           const Storage::Document &document, int scenario, int company);
    /** The page is off screen: its check box goes and a colour drag ends. */
    void Hide();

    /**
     * A left press on the page (not on a tab): Modified when it toggles the line of the legend
     * entry it chooses, which the view asks the frame to do.
     */
    Effect Press(QPoint point, const Storage::Document &document);
    /** The mouse moved; leftHeld while the left button is down. */
    Effect Move(QPoint point, bool leftHeld, const Storage::Document &document);
    /**
     * The left button went up: the colour a press and drag chose for the chosen line, when it
     * differs from the document's. Until then the page shows the colour being chosen.
     */
    std::optional<int32_t> Release();
    /** A press elsewhere (on a tab) drops the chosen entry. */
    void ClearChoice() { m_chosen = -1; }

    int chosen() const { return m_chosen; }
    std::optional<QColor> colourUnderMouse() const { return m_underMouse; }
    /** What the last paint laid out. */
    const GraphsPageLayout &layout() const { return m_layout; }

private:
    QCheckBox *m_offsetYear;
    int m_chosen = -1;
    // The chosen entry shows colour, noting whether it differs from the document's.
    void Recolour(const QColor &colour, const Storage::Document &document);

    bool m_holding = false; // the left button went down on the palette and is still down
    bool m_recoloured = false; // the colour shown differs from the document's
    std::optional<int32_t> m_colour; // shown for the chosen entry during a press and drag
    std::optional<QColor> m_underMouse;
    GraphsPageLayout m_layout;
};

} // namespace View
