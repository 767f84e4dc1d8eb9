#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QPoint>
#include <QRect>

#include "compare/comparison.h"
#include "view/cgraphspage.h"
#include "view/cmainview.h"
#include "view/paperlayout.h"
#include "view/textcache.h"
#include "view/viewlayout.h"

namespace Storage {
struct Document;
}

/**
 * The statement view: caption, the scenario, company and year tabs, and the statement of the
 * selected year as a scrolling grid. Every paint recalculates the workbook and builds the
 * statement afresh; the rectangles of the last paint answer the mouse.
 */
class CFlowmereStdView : public CMainView
{
    Q_OBJECT
public:
    /** The document is not owned; it must outlive the view or be replaced first. */
    explicit CFlowmereStdView(Storage::Document *document, QWidget *parent = nullptr);

    void setDocument(Storage::Document *document);
    Storage::Document *document() const { return m_document; }
    /** Zoom percent of the screen; printing passes 100. */
    void setZoom(int percent);
    /** The font or its size changed: the next paint places the scroll bars again. */
    void Relayout();

    void ResetScroll() override;
    int SelectedItemKind() const override;
    int SelectedItemIndex() const override;
    void SelectItem(const Database::ModelAddress &address) override;
    void SelectItem() override;
    int SelectedTabView() const override { return 0; }
    int SelectedScenario() const override { return m_selection.scenario; }
    int SelectedCompany() const override { return m_selection.company; }
    int SelectedYear() const override { return m_selection.year; }
    void SetSelectedScenario(int index) override;
    void SetSelectedCompany(int index) override;
    void SetSelectedYear(int index) override;

    /**
     * Shows every statement, on screen and on paper, as its differences from the baseline, a
     * recalculated workbook of its own that nothing edits; name is how the header calls it.
     * A new document (setDocument) ends the comparison.
     */
    void setBaseline(std::shared_ptr<const Storage::Document> baseline, const QString &name);
    void clearBaseline();
    bool comparing() const { return m_baseline != nullptr; }
    /** The lowest-balance line of the statement the screen showed last. */
    const QString &lowestBalanceText() const { return m_lowestBalance; }

    const View::Selection &selection() const { return m_selection; }
    bool StatementShown() const;
    bool GraphsShown() const;

    /** What the next print job covers, as the Printing Options dialog last set it. */
    View::PrintSettings &printSettings() { return m_printSettings; }
    /**
     * One sheet of paper: the caption, the unfocused tabs and the statement or Graphs page of
     * selection, at zoom 100 on the painter's device, inside content. The sheet's offsets say
     * which strip and sheet of the statement it is, and it learns what lies beyond. Nothing is
     * drawn unless draw is set; the workbook is expected to be recalculated, and the screen's
     * layout, scroll bars and check box stay as they are.
     */
    void PaintSheet(QPainter &painter, const QRect &content, const View::Selection &selection,
                    View::Sheet &sheet, bool draw);
    /** What the last paint laid out. */
    const View::TabRows &tabRows() const { return m_tabs; }
    const View::Rows &rows() const { return m_rows; }
    const View::CGraphsPage &graphsPage() const { return m_graphs; }

Q_SIGNALS:
    void editScenarioRequested(int scenario);
    void editCompanyRequested(int company);
    void editYearRequested(int year);
    void editItemRequested(int kind, int index);
    /** Ctrl+wheel: one entry along the frame's zoom list. */
    void zoomStepRequested(bool up);
    /**
     * The document is to be marked modified: a drop changed (or tried to change) the order, or
     * the Graphs page changed which lines are shown, a line's colour or "Offset Year".
     */
    void documentModified();
    /** The screen's statement has a new lowest-balance line (empty: none). */
    void lowestBalanceChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Drag { None, Scenario, Company, Row };

    // One paint: of the screen, or of a sheet of paper.
    struct Pass
    {
        View::Selection selection;
        View::Sheet *sheet = nullptr; // paper only
        bool draw = true;
        bool paper() const { return sheet != nullptr; }
    };

    void Paint(QPainter &painter, const QRect &content, const Pass &pass);
    void PaintTabs(QPainter &painter, const View::TabRows &tabs, const View::Sizes &sizes,
                   const Pass &pass);
    void PaintStatement(QPainter &painter, const QRect &content, const Pass &pass,
                        const View::Sizes &sizes, const View::TabRows &tabs);
    /** painter.drawText on paper; on screen the same through the kept layouts. */
    void DrawText(QPainter &painter, const Pass &pass, const QRect &rect, int flags,
                  const QString &text);
    void PlaceScrollBars(const QRect &area, int hRange, int vRange);
    bool SpecificSelection() const;
    const Database::CYear *SelectedYearObject() const;
    const Database::CYear *YearObject(const View::Selection &selection) const;
    bool Press(QPoint point, bool armDrag, bool anyRow);
    void Drop();
    void StepFocusRow(int direction);
    void StepTab(int direction);
    void ScrollBy(int dx, int dy);
    QRect DragLabelRect() const;
    /** The current and baseline figures of the compared cell under point, for its tooltip. */
    QString CompareTip(QPoint point) const;

    Storage::Document *m_document;
    int m_zoom = 100;
    View::Selection m_selection;
    bool m_shiftDown = false;
    bool m_relayout = true;

    Drag m_drag = Drag::None;
    bool m_dragging = false;
    int m_dragIndex = 0; // scenario, company or item index
    int m_dragSection = -1;
    int m_dragKind = -1;
    QRect m_dragOrigin; // tab or row at the press
    QPoint m_pressPoint;
    QPoint m_lastPoint;

    View::CGraphsPage m_graphs;
    View::PrintSettings m_printSettings;

    // What the last paint laid out; the mouse is tested against it.
    View::Sizes m_sizes;
    View::TabRows m_tabs;
    View::Columns m_columns;
    View::Rows m_rows;
    QRect m_area;
    int m_statementTop = 0;

    std::shared_ptr<const Storage::Document> m_baseline;
    QString m_baselineName;
    QString m_lowestBalance;
    // The compared lines of the last screen paint, one per laid-out line (none: not compared).
    std::vector<std::optional<Compare::ComparedLine>> m_comparedLines;
    // The screen's texts, laid out once.
    View::TextCache m_texts;
};
