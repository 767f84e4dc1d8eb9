#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "compare/comparison.h"
#include "statement/lowestbalance.h"
#include "view/cellrequest.h"
#include "view/cgraphspage.h"
#include "view/cmainview.h"
#include "view/paperlayout.h"
#include "view/textcache.h"
#include "view/viewlayout.h"

class QLineEdit;

namespace Storage {
struct Document;
}

/**
 * The statement view: caption, the scenario, company and year tabs, and the statement of the
 * selected year as a scrolling grid. A paint computes nothing: the document recalculates each
 * change as it is committed. It shows statements it kept while the workbook's change serial
 * stays the same; the rectangles of the last paint answer the mouse.
 */
class CFlowmereStdView : public CMainView
{
    Q_OBJECT
public:
    /**
     * The document is not owned; it must outlive the view or be replaced first. The view only
     * reads it, recalculated: every change is asked of the frame by a signal.
     */
    explicit CFlowmereStdView(const Storage::Document *document, QWidget *parent = nullptr);

    void setDocument(const Storage::Document *document);
    const Storage::Document *document() const { return m_document; }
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
    /** The baseline compared with; null when not comparing. */
    const Storage::Document *baseline() const { return m_baseline.get(); }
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
     * layout, scroll bars and check box stay as they are. A job passes tabs, empty at first:
     * the tab rows are laid out into it on the first sheet and reused on every later one.
     */
    void PaintSheet(QPainter &painter, const QRect &content, const View::Selection &selection,
                    View::Sheet &sheet, bool draw, std::optional<View::TabRows> *tabs = nullptr);
    /** What the last paint laid out. */
    const View::TabRows &tabRows() const { return m_tabs; }
    const View::Rows &rows() const { return m_rows; }
    const View::CGraphsPage &graphsPage() const { return m_graphs; }
    /** The statement the screen showed last; null before the first paint. */
    const Statement::CashFlowStatement *shownStatement() const;

    /** A cell of the shown statement: a line and a calendar month, or Edit::kTotalColumn. */
    struct Cell
    {
        int line = -1;
        int column = -1;
        bool valid() const { return line >= 0 && column >= 0; }
        bool operator==(const Cell &) const = default;
    };
    /** The cell cursor and the other corner of the selected block (the cursor when one cell). */
    Cell cellCursor() const { return m_cursor; }
    Cell cellAnchor() const { return m_anchor; }
    /** Where the last paint put the cell; empty when it is not shown. */
    QRect cellRect(Cell cell) const;
    /** The first line of the shown statement whose label (without leading blanks) is label. */
    int lineOf(std::u16string_view label) const;

    /**
     * How cells are typed into: the editor (the number field) and how its text is read, in
     * hundredths; nothing when the text is not a figure.
     */
    using CellEditorFactory = std::function<QLineEdit *(QWidget *parent)>;
    using CellTextParser = std::function<std::optional<std::int64_t>(const QString &)>;
    void setCellEditing(CellEditorFactory factory, CellTextParser parse);
    /** The open in-place editor; null when none is open. */
    QLineEdit *cellEditor() const { return m_editor; }

    /** The block as tab-separated text onto the clipboard, the plain figures beside it. */
    void copyCells();
    /** Asks for the clipboard's figures to be pasted from the cursor. */
    void pasteCells();
    void clearCells();
    void fillCells(bool right);
    /** The clipboard format of the plain figures (no separators, no brackets). */
    static QString plainFiguresMimeType();
    /** The move last asked for was made: the selection follows the moved element. */
    void MoveMade();

Q_SIGNALS:
    /** Cells are to change; the frame makes the change one undo step. */
    void cellsEditRequested(const View::CellRequest &request);
    /** A short word for the status bar: why a cell takes no figure, or what it holds. */
    void cellHint(const QString &text);
    void editScenarioRequested(int scenario);
    void editCompanyRequested(int company);
    void editYearRequested(int year);
    void editItemRequested(int kind, int index);
    /** Ctrl+wheel: one entry along the frame's zoom list. */
    void zoomStepRequested(bool up);
    /**
     * A dragged scenario or company tab, or a statement row of item kind kind, was dropped:
     * the element at from is to move before to (the count: to the end). Once the frame made
     * the move it calls MoveMade, and the selection follows the element.
     */
    void moveScenarioRequested(int from, int to);
    void moveCompanyRequested(int from, int to);
    void moveItemRequested(int kind, int from, int to);
    /** The Graphs page: a legend click toggles a line; a press and drag on the palette. */
    void graphLineToggled(int entry);
    void graphColourChosen(int entry, int colour);
    void offsetYearToggled(bool on);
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Scenario, Company, Row };

    // One paint: of the screen, or of a sheet of paper.
    struct Pass
    {
        View::Selection selection;
        View::Sheet *sheet = nullptr; // paper only
        // Paper only: the tab rows laid out once for a whole print job.
        std::optional<View::TabRows> *tabs = nullptr;
        bool draw = true;
        QRegion region; // screen only: what the window paints; empty for all of it
        bool paper() const { return sheet != nullptr; }
    };

    void Paint(QPainter &painter, const QRect &content, const Pass &pass);
    void PaintTabs(QPainter &painter, const View::TabRows &tabs, const View::Sizes &sizes,
                   const Pass &pass);
    /** On screen: the white page with the tabs and their panels, drawn once and kept. */
    void PaintBackdrop(QPainter &painter, const View::TabRows &tabs, const View::Sizes &sizes,
                       const Pass &pass);
    void PaintStatement(QPainter &painter, const QRect &content, const Pass &pass,
                        const View::Sizes &sizes, const View::TabRows &tabs);
    /** painter.drawText on paper; on screen the same through the kept layouts. */
    void DrawText(QPainter &painter, const Pass &pass, const QRect &rect, int flags,
                  const QString &text);
    void PlaceScrollBars(const QRect &area, int hRange, int vRange);
    /**
     * Shows or hides the scroll bars and the Graphs page's check box as far as the selection
     * alone decides, before the paint: a child hidden or shown while the view paints has the
     * view paint again beneath it.
     */
    void SettleChildren();
    bool SpecificSelection() const;
    const Database::CYear *SelectedYearObject() const;
    const Database::CYear *YearObject(const View::Selection &selection) const;
    bool Press(QPoint point, bool armDrag, bool anyRow);
    /** Asks for the dragged element's move, if any. */
    void Drop();
    void StepFocusRow(int direction);
    void StepTab(int direction);
    void ScrollBy(int dx, int dy);
    QRect DragLabelRect() const;
    /** The current and baseline figures of the compared cell under point, for its tooltip. */
    QString CompareTip(QPoint point) const;

    // The cell cursor.
    /** The columns the cursor steps through: the year's months in order, then Total. */
    std::vector<int> CellColumns() const;
    /** The lines it steps through: every line with figures. */
    std::vector<int> CellLines() const;
    std::optional<Cell> HitCell(QPoint point) const;
    Edit::CellRow RowOfLine(int line) const;
    /** The rows and columns between two corners, or from one corner to the statement's end. */
    Edit::CellBlock BlockBetween(Cell a, Cell b) const;
    Edit::CellBlock BlockFrom(Cell from) const;
    /** Why the cell takes no figure; nothing when it does. */
    std::optional<QString> CellRefusal(Cell cell) const;
    void PlaceCursor(Cell cell, bool extend);
    void StepCursor(int lines, int columns, bool extend);
    void EnsureCellVisible(Cell cell);
    /** Drops a cursor that no longer fits the shown statement. */
    bool CursorValid() const;
    /** Handles a key of the cell cursor; false when it is not one. */
    bool CellKey(QKeyEvent *event);
    void OpenEditor(QKeyEvent *typed);
    /** Commits the editor's figure; false (the editor stays) when it is not a figure. */
    bool CommitEditor();
    void CloseEditor();
    void PaintCells(QPainter &painter, const QRect &clip, const View::Columns &columns,
                    const View::Rows &rows, bool cursor) const;

    const Storage::Document *m_document;
    // The drop last asked for, until the frame has made it.
    Drag m_moveAsked = Drag::None;
    int m_moveFrom = 0;
    int m_moveTo = 0;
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
    // A statement as the screen shows it: the statement's lines, or the comparison's, with the
    // lowest-balance line under the bank block. The screen keeps the last few while the workbook
    // stays unchanged, so a repaint or a click back to a tab builds nothing again.
    struct ShownStatement
    {
        // What it was made from.
        const Database::CPERT *root = nullptr;
        uint64_t serial = 0;
        int scenario = 0;
        int company = 0;
        int year = 0;
        const Storage::Document *baseline = nullptr;

        Statement::StatementOptions options;
        std::optional<Compare::Comparison> comparison;
        QString header; // names the baseline; empty without one
        Statement::CashFlowStatement lines;
        std::vector<const Compare::ComparedLine *> compared; // per line; null when not compared
        int summaryLine = -1;
        QString summary;
        bool beyondLimit = false;

        // The texts of a line's twelve months, Total and percentage, made when the line is
        // first drawn.
        using Figures = std::array<QString, 14>;
        mutable std::vector<std::unique_ptr<const Figures>> figures;
    };

    // The lowest balance of one company, which takes the statements of all its years.
    struct KeptLowestBalance
    {
        const Database::CPERT *root = nullptr;
        uint64_t serial = 0;
        int scenario = 0;
        int company = 0;
        Statement::LowestBalance lowest;
    };
    /** The statement of selection as shown, kept on screen while nothing changes. */
    std::shared_ptr<const ShownStatement> StatementOf(const View::Selection &selection,
                                                      const Database::CYear &year, bool paper);
    const Statement::LowestBalance &LowestBalanceOf(const Database::CPERT &root, uint64_t serial,
                                                    int scenario, int company,
                                                    const Statement::StatementOptions &options);
    static void PlaceLines(ShownStatement &shown, const Statement::CashFlowStatement &statement,
                           const Statement::LowestBalance &lowest);
    static const ShownStatement::Figures &FiguresOf(const ShownStatement &shown, size_t line);
    void ForgetStatements();

    // The statements of the last screen paints, the most recent (the one shown) first.
    std::vector<std::shared_ptr<const ShownStatement>> m_statements;
    std::shared_ptr<KeptLowestBalance> m_lowestKept;
    // What the screen showed last; its compared lines answer the tooltips.
    std::shared_ptr<const ShownStatement> m_shown;
    // The screen's texts, laid out once.
    View::TextCache m_texts;
    // The page, tabs and panels of the last screen paint and what they were drawn from: a
    // full-window fill and three nested panels cost more than the figures on them.
    struct Backdrop
    {
        // Everything it is drawn from.
        struct Look
        {
            QImage::Format format = QImage::Format_Invalid;
            QSize size;
            qreal pixelRatio = 0;
            int dpiX = 0;
            int dpiY = 0;
            QFont font;
            View::TabRows tabs;
            View::Sizes sizes;
            std::array<int, 3> selected{};
            int focus = -1;
            bool operator==(const Look &) const = default;
        };
        Look look;
        QImage image;
    };
    std::array<Backdrop, 2> m_backdrops;
    bool m_drawingBackdrop = false;

    Cell m_cursor;
    Cell m_anchor;
    View::Selection m_cursorOf; // the tabs the cursor was placed on
    bool m_cellDrag = false;
    Qt::KeyboardModifiers m_pressModifiers;
    CellEditorFactory m_editorFactory;
    CellTextParser m_parse;
    QLineEdit *m_editor = nullptr;
    Cell m_editing;
    bool m_closingEditor = false;
};
