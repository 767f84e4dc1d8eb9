// The cell cursor of the statement: moving it, the in-place editor, the clipboard.
#include "cflowmerestdview.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "compare/comparison.h"
#include "model/edit/itemeditor.h"
#include "model/months.h"
#include "model/workbook.h"
#include "statement/format.h"
#include "storage/document.h"
#include "view/monthtexts.h"
#include "view/viewcolours.h"

namespace {

QString Text(std::u16string_view text)
{
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The result is a view into the caller's text, so it must not outlive it. A label of nothing but
// blanks gives an empty view.
std::u16string_view Unindented(std::u16string_view label)
{
    const size_t first = label.find_first_not_of(u' ');
    return first == std::u16string_view::npos ? std::u16string_view() : label.substr(first);
}

// "1234.50": a figure any spreadsheet reads.
QString PlainFigure(int64_t cents)
{
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest int64_t, which
    // has no positive counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    const unsigned hundredths = unsigned(magnitude % 100);
    // The sign is put in separately because the whole part alone would lose it: -5 cents has whole
    // part 0 and digits 0 and 5, which gives "-0.05".
    return QStringLiteral("%1%2.%3%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(hundredths / 10)
        .arg(hundredths % 10);
}

} // namespace

const Statement::CashFlowStatement *CFlowmereStdView::shownStatement() const
{
    // The pointer leads into m_shown, so callers should fetch it again after the shown statement
    // changes rather than keep it.
    return m_shown ? &m_shown->lines : nullptr;
}

// copyCells writes the exact figures under this type and pasteCells looks for it before it settles
// for plain text.
QString CFlowmereStdView::plainFiguresMimeType()
{
    return QStringLiteral("application/x-flowmere-figures");
}

// Either function may be empty: OpenEditor then makes an ordinary QLineEdit, and CommitEditor
// reads the text itself. The factory is asked only while there is no editor yet, so it must be set
// before the first cell is opened to have an effect.
void CFlowmereStdView::setCellEditing(CellEditorFactory factory, CellTextParser parse)
{
    m_editorFactory = std::move(factory);
    m_parse = std::move(parse);
}

// Blanks in front of the shown label are ignored, but those in the argument are not. The first
// match wins, the summary line is passed over, and -1 means no such line.
int CFlowmereStdView::lineOf(std::u16string_view label) const
{
    if (!m_shown)
        return -1;
    const auto &lines = m_shown->lines.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Unindented(lines[i].label) == label && int(i) != m_shown->summaryLine)
            return int(i);
    }
    return -1;
}

// Gives the columns in the order in which the cursor steps through them, with Total at the end.
// The list is never empty, even without a selected year, and StepCursor and BlockFrom rely on
// that.
std::vector<int> CFlowmereStdView::CellColumns() const
{
    const Database::CYear *year = SelectedYearObject();
    std::vector<int> columns = year ? Edit::YearMonths(*year) : std::vector<int>();
    columns.push_back(Edit::kTotalColumn);
    return columns;
}

// Gives the lines the cursor may stand on, as ascending indices into m_shown->lines.lines. Titles
// and the summary line are left out, so stepping and blocks pass over them.
std::vector<int> CFlowmereStdView::CellLines() const
{
    std::vector<int> lines;
    if (!m_shown || !StatementShown())
        return lines;
    const auto &all = m_shown->lines.lines;
    // Stopping at the end of lineTop as well means that each index returned can be used on
    // m_rows.lineTop without a further check, as HitCell does.
    for (size_t i = 0; i < all.size() && i < m_rows.lineTop.size(); ++i) {
        if (!all[i].IsTitle() && int(i) != m_shown->summaryLine)
            lines.push_back(int(i));
    }
    return lines;
}

// Nobody has to clear the cursor when the statement changes; it is checked here on each use
// instead. It counts only for the scenario, company and year it was placed in, and only while its
// line and column are still on offer.
bool CFlowmereStdView::CursorValid() const
{
    if (!m_cursor.valid() || !m_shown || !StatementShown())
        return false;
    if (m_cursorOf.scenario != m_selection.scenario || m_cursorOf.company != m_selection.company
        || m_cursorOf.year != m_selection.year)
        return false;
    const std::vector<int> lines = CellLines();
    const std::vector<int> columns = CellColumns();
    const auto fits = [&](Cell cell) {
        return std::find(lines.begin(), lines.end(), cell.line) != lines.end()
            && std::find(columns.begin(), columns.end(), cell.column) != columns.end();
    };
    // The anchor is checked as well, because copying, clearing and filling work on the block
    // between the two.
    return fits(m_cursor) && fits(m_anchor);
}

// A cell without a place on screen, such as one in a column of no width, gives an empty rectangle.
// EnsureCellVisible then leaves the scroll bars alone, and HitCell finds no point inside it.
QRect CFlowmereStdView::cellRect(Cell cell) const
{
    if (!cell.valid() || size_t(cell.line) >= m_rows.lineTop.size() || cell.column > 12)
        return {};
    const QRect column =
        cell.column == Edit::kTotalColumn ? m_columns.total : m_columns.months[size_t(cell.column)];
    if (column.width() <= 0)
        return {};
    return QRect(column.left(), m_rows.lineTop[size_t(cell.line)], column.width(),
                 m_sizes.rowHeight);
}

// Rectangles are in view coordinates and move with the scroll bars, so a scrolled cell can lie
// beneath the headings or the labels. The first test keeps a press there from reaching it.
std::optional<CFlowmereStdView::Cell> CFlowmereStdView::HitCell(QPoint point) const
{
    if (!m_area.contains(point) || point.y() < m_statementTop
        || point.x() < m_columns.monthAreaLeft)
        return std::nullopt;
    for (int line : CellLines()) {
        const int top = m_rows.lineTop[size_t(line)];
        // The lower edge belongs to the next line: with a top of 100 and a row height of 16, this
        // line takes y from 100 to 115.
        if (point.y() < top || point.y() >= top + m_sizes.rowHeight)
            continue;
        for (int column : CellColumns()) {
            if (cellRect({line, column}).contains(point))
                return Cell{line, column};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Translates a line on screen into the row that the Edit functions work with. The label is filled
// in for every existing line, but the field, kind and index only where a figure can be typed.
// Other lines, and all lines while comparing, keep the defaults for those.
Edit::CellRow CFlowmereStdView::RowOfLine(int line) const
{
    Edit::CellRow row;
    if (!m_shown || line < 0 || size_t(line) >= m_shown->lines.lines.size())
        return row;
    const Statement::StatementLine &shown = m_shown->lines.lines[size_t(line)];
    row.label = std::u16string(Unindented(shown.label));
    const Database::CYear *year = SelectedYearObject();
    if (!year || shown.kind != Statement::LineKind::ItemRow || m_baseline)
        return row;
    if (shown.section <= Statement::kCapitalPaymentsSection && shown.slot >= 0) {
        // A slot counts lines within the section, whereas Edit needs the kind and the index within
        // that kind, so the slot is looked up in the year.
        const View::ItemRef item = View::SelectedItem(shown.section, shown.slot, *year);
        if (Edit::IsOrdinaryKind(item.kind)) {
            row.field = Edit::CellField::Expected;
            row.kind = item.kind;
            row.index = item.index;
        }
    } else if (shown.section == Statement::kBankSection) {
        // The two bank lines that take typing are known only by their label. If the wording of the
        // statement changes, these texts must change with it, or the lines can no longer be
        // edited.
        const bool opening = row.label == u"Opening Balance";
        const bool limit = row.label == u"O/D Limit";
        if (opening || limit) {
            row.field = opening ? Edit::CellField::Opening : Edit::CellField::OverdraftLimit;
            row.kind = Item::kBank;
            row.index = 0;
        }
    }
    return row;
}

Edit::CellBlock CFlowmereStdView::BlockBetween(Cell a, Cell b) const
{
    Edit::CellBlock block{m_selection.scenario, m_selection.company, m_selection.year, {}, {}};
    const std::vector<int> lines = CellLines();
    const std::vector<int> columns = CellColumns();
    const auto position = [](const std::vector<int> &list, int value) {
        return std::find(list.begin(), list.end(), value) - list.begin();
    };
    // Positions first: std::minmax answers with references to its arguments.
    const auto lineA = position(lines, a.line);
    const auto lineB = position(lines, b.line);
    const auto columnA = position(columns, a.column);
    const auto columnB = position(columns, b.column);
    const auto firstLine = std::min(lineA, lineB);
    const auto lastLine = std::max(lineA, lineB);
    const auto firstColumn = std::min(columnA, columnB);
    const auto lastColumn = std::max(columnA, columnB);
    // A corner that is not in the list gets the position just past its end. The second test stops
    // the loop there, so two unknown corners give a block without rows, which CellRefusal checks
    // for.
    for (auto i = firstLine; i <= lastLine && i < std::ssize(lines); ++i)
        block.rows.push_back(RowOfLine(lines[size_t(i)]));
    for (auto i = firstColumn; i <= lastColumn && i < std::ssize(columns); ++i)
        block.columns.push_back(columns[size_t(i)]);
    return block;
}

// Reaches from the given cell to the last line and column. pasteCells uses it because it does not
// measure the clipboard text itself.
Edit::CellBlock CFlowmereStdView::BlockFrom(Cell from) const
{
    const std::vector<int> lines = CellLines();
    const std::vector<int> columns = CellColumns();
    // back() on an empty list is undefined, so without lines BlockBetween makes the empty block.
    if (lines.empty())
        return BlockBetween(from, from);
    return BlockBetween(from, {lines.back(), columns.back()});
}

// There are three answers: nullopt means the cell can be typed in, an empty string refuses without
// a message, and any other string is the reason to show the user.
std::optional<QString> CFlowmereStdView::CellRefusal(Cell cell) const
{
    // This test must stay first and must always give a text: clearCells and fillCells use the
    // answer while comparing without checking that there is one.
    if (m_baseline)
        return tr("Figures are not typed while comparing; stop comparing first.");
    if (!m_document || !m_document->root)
        return QString();
    const Edit::CellBlock block = BlockBetween(cell, cell);
    // Besides giving a reason, this protects the calls to front() below.
    if (block.rows.empty() || block.columns.empty())
        return QString::fromLatin1(Edit::kWorkedOutCell);
    const auto refusal =
        Edit::CellRefusal(*m_document->root, block, block.rows.front(), block.columns.front());
    if (!refusal)
        return std::nullopt;
    return QString::fromStdString(*refusal);
}

void CFlowmereStdView::PlaceCursor(Cell cell, bool extend)
{
    // CursorValid has to be asked before m_cursor and m_cursorOf are overwritten. Afterwards an
    // anchor left from another year could pass as current, and the block would start from it.
    if (!extend || !CursorValid())
        m_anchor = cell;
    m_cursor = cell;
    m_cursorOf = m_selection;
    // The line under the cursor is the selected line, for the commands that act on one.
    if (SpecificSelection() && m_shown && size_t(cell.line) < m_shown->lines.lines.size()) {
        const Statement::StatementLine &line = m_shown->lines.lines[size_t(cell.line)];
        // Lines without a slot and lines of the tax block cannot be the selected line, so the
        // focus is cleared for them while the cursor still stands there.
        const bool row = line.slot >= 0 && line.section != Statement::kTaxSection;
        m_selection.focus = row ? line.section : -1;
        m_selection.focusRow = row ? line.slot : -1;
    }
    EnsureCellVisible(cell);
    update();
}

void CFlowmereStdView::StepCursor(int lines, int columns, bool extend)
{
    const std::vector<int> lineList = CellLines();
    const std::vector<int> columnList = CellColumns();
    if (lineList.empty())
        return;
    const auto step = [](const std::vector<int> &list, int value, int by) {
        const auto at = std::find(list.begin(), list.end(), value) - list.begin();
        // Clamping turns a step that is too long into a move to the edge, which Home, End and the
        // page keys count on. It needs a list that is not empty, hence the return above.
        return list[size_t(std::clamp<std::ptrdiff_t>(at + by, 0, std::ssize(list) - 1))];
    };
    PlaceCursor({step(lineList, m_cursor.line, lines), step(columnList, m_cursor.column, columns)},
                extend);
}

// Scrolls just far enough to bring the cell in, by adding the overshoot to the bar's value. With
// the statement's top at 80, a cell at 60 and the bar at 100, the bar goes to 100 + 60 - 80 = 80.
void CFlowmereStdView::EnsureCellVisible(Cell cell)
{
    const QRect rect = cellRect(cell);
    if (rect.isEmpty())
        return;
    QScrollBar *v = verticalBar();
    if (rect.top() < m_statementTop)
        v->setValue(v->value() + rect.top() - m_statementTop);
    else if (rect.bottom() > m_area.bottom())
        v->setValue(v->value() + rect.bottom() - m_area.bottom());
    QScrollBar *h = horizontalBar();
    if (rect.left() < m_columns.monthAreaLeft)
        h->setValue(h->value() + rect.left() - m_columns.monthAreaLeft);
    else if (rect.right() > m_area.right())
        h->setValue(h->value() + rect.right() - m_area.right());
}

// Tells keyPressEvent whether the key was used. With a valid cursor the cells come first for
// arrows, Tab, paging and typing; on false the key goes on to the handling of tabs and rows.
bool CFlowmereStdView::CellKey(QKeyEvent *event)
{
    if (!CursorValid())
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Counts the whole rows in view. The inner max prevents a division by zero, and the outer one
    // lets a very low window still move by one line.
    const int page =
        std::max(1, (m_area.bottom() - m_statementTop) / std::max(1, m_sizes.rowHeight));
    switch (event->key()) {
    case Qt::Key_Up:
        StepCursor(-1, 0, shift);
        return true;
    case Qt::Key_Down:
        StepCursor(1, 0, shift);
        return true;
    case Qt::Key_Left:
        StepCursor(0, -1, shift);
        return true;
    case Qt::Key_Right:
        StepCursor(0, 1, shift);
        return true;
    case Qt::Key_Tab:
        StepCursor(0, 1, false);
        return true;
    case Qt::Key_Backtab:
        StepCursor(0, -1, false);
        return true;
    case Qt::Key_Home:
        // Thirteen steps are enough to cross twelve months and Total, and the number of lines is
        // enough to cross them all. StepCursor stops at the edge, so from position 5 the step of
        // -13 ends at 0.
        StepCursor(control ? -int(CellLines().size()) : 0, -13, shift);
        return true;
    case Qt::Key_End:
        StepCursor(control ? int(CellLines().size()) : 0, 13, shift);
        return true;
    case Qt::Key_PageUp:
        StepCursor(-page, 0, shift);
        return true;
    case Qt::Key_PageDown:
        StepCursor(page, 0, shift);
        return true;
    case Qt::Key_Escape:
        // The focus goes together with both ends of the block, since PlaceCursor had set it to the
        // cursor's line.
        m_cursor = m_anchor = {};
        m_selection.focus = -1;
        m_selection.focusRow = -1;
        update();
        return true;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenEditor(nullptr);
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    // Combinations with Control and keys that print nothing are left to the caller. A printable
    // character opens the editor and becomes the first one in it.
    if (!control && !typed.isEmpty() && typed.front().isPrint()) {
        OpenEditor(event);
        return true;
    }
    return false;
}

// Opens the editor over the cursor's cell. With a typed key it starts empty and is handed that
// key; with null it starts with the present figure, all selected. CommitEditor or CloseEditor ends
// the editing.
void CFlowmereStdView::OpenEditor(QKeyEvent *typed)
{
    // Getting past this test also proves that there is a document with a root and that the cell's
    // block has a row, which the code below uses unchecked.
    if (const std::optional<QString> refusal = CellRefusal(m_cursor)) {
        QApplication::beep();
        Q_EMIT cellHint(*refusal);
        return;
    }
    const Edit::CellBlock block = BlockBetween(m_cursor, m_cursor);
    const std::optional<Edit::CellEntry> entry =
        Edit::ReadCell(*m_document->root, block, block.rows.front(), m_cursor.column);
    if (!entry)
        return;
    // A larger block shrinks to the one cell being edited.
    m_anchor = m_cursor;
    EnsureCellVisible(m_cursor);
    // One editor serves every cell: it is made at the first use, then hidden and shown again. The
    // event filter gives eventFilter the first look at Enter, Tab and the arrows.
    if (!m_editor) {
        m_editor = m_editorFactory ? m_editorFactory(this) : new QLineEdit(this);
        m_editor->setFrame(false);
        m_editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_editor->installEventFilter(this);
    }
    // The cell is remembered apart from m_cursor, so that the figure is written where editing
    // began.
    m_editing = m_cursor;
    const QRect rect = cellRect(m_cursor);
    // The statement's own font at the screen's zoom, so the figure stays where it was drawn.
    QFont shown = m_document->fontName.empty()
        ? font()
        : QFont(QString::fromStdU16String(m_document->fontName));
    // fontSize is in tenths of a point and the zoom in percent: 100 at a zoom of 150 gives 10 ×
    // 1.5 = 15 points. The lower limit is there because Qt wants a size above zero.
    shown.setPointSizeF(std::max(1.0, m_document->fontSize / 10.0 * m_zoom / 100.0));
    if (m_editor->font() != shown)
        m_editor->setFont(shown);
    m_editor->setGeometry(rect.adjusted(-2, -2, 2, 2));
    // Cents are always included, even when the statement hides them, so that committing the text
    // again does not drop them.
    m_editor->setText(
        typed ? QString()
              : QString::fromStdString(Statement::FormatAmount(entry->value, true, false)));
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (typed)
        QApplication::sendEvent(m_editor, typed); // the number field's own typing rules
    else
        m_editor->selectAll();
    // For a plain amount the hint goes out empty, so that an earlier one can be taken away.
    Q_EMIT cellHint(entry->percentage
                        ? tr("%1, %2: a percentage of income")
                              .arg(Text(block.rows.front().label), View::MonthName(m_cursor.column))
                        : QString());
    update();
}

// True means that nothing is left to commit, which includes an editor that is not open. On false
// the text was no figure, and the editor stays open with it selected for retyping.
bool CFlowmereStdView::CommitEditor()
{
    if (!m_editor || !m_editor->isVisible())
        return true;
    const QString text = m_editor->text();
    std::optional<int64_t> value;
    if (m_parse) {
        value = m_parse(text);
    } else {
        bool ok = false;
        // A comma only ever separates thousands here: "1,234.50" reads as 1234.5, but "12,50"
        // reads as 1250. An empty text is not a number and is turned down below.
        const double number = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
        value = ok ? Edit::ToHundredths(number) : std::nullopt;
    }
    if (!value) {
        QApplication::beep();
        Q_EMIT cellHint(tr("Enter a number."));
        m_editor->selectAll();
        return false;
    }
    // Copied first, because CloseEditor resets m_editing.
    const Cell cell = m_editing;
    // The editor is closed before the signal goes out, so whatever the receiver does to the focus
    // or the view cannot commit the same text twice.
    CloseEditor();
    View::CellRequest request;
    request.action = View::CellRequest::Action::Set;
    request.block = BlockBetween(cell, cell);
    request.value = *value;
    Q_EMIT cellsEditRequested(request);
    return true;
}

// Ends editing without keeping the text. The editor is only hidden, and OpenEditor uses it again.
void CFlowmereStdView::CloseEditor()
{
    if (!m_editor || !m_editor->isVisible())
        return;
    // Hiding the editor and moving the focus sends it a FocusOut. Without this flag eventFilter
    // would take that for a click elsewhere and commit the very text that Escape is meant to drop.
    m_closingEditor = true;
    m_editor->hide();
    setFocus(Qt::OtherFocusReason);
    m_closingEditor = false;
    m_editing = {};
    update();
}

bool CFlowmereStdView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return CMainView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int lines = 0;
        int columns = 0;
        switch (key->key()) {
        case Qt::Key_Escape:
            CloseEditor();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            lines = 1;
            break;
        case Qt::Key_Up:
            lines = -1;
            break;
        case Qt::Key_Tab:
            columns = 1;
            break;
        case Qt::Key_Backtab:
            columns = -1;
            break;
        default:
            // Left, Right, Home and the like stay with the editor, where they move the text caret
            // instead of the cell cursor.
            return false;
        }
        // The cursor moves on only after a successful commit. The key is swallowed either way, so
        // it never reaches the line edit.
        if (CommitEditor())
            StepCursor(lines, columns, false);
        return true;
    }
    if (event->type() == QEvent::FocusOut && !m_closingEditor) {
        // Leaving for another window (a menu, a message) keeps the editor; clicking elsewhere
        // in the program commits what is there, or drops what is not a figure.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // CommitEditor runs only for the remaining reasons. When it fails it has already beeped
        // and given its hint, and the text is then dropped.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && !CommitEditor())
            CloseEditor();
    }
    return false;
}

// Puts the block on the clipboard in two forms, both with tabs between columns and a newline after
// each row: the text as it appears on screen, for other programs, and the exact figures for
// pasteCells.
void CFlowmereStdView::copyCells()
{
    if (!CursorValid() || !m_shown)
        return;
    const ShownStatement &shown = *m_shown;
    const Edit::CellBlock block = BlockBetween(m_anchor, m_cursor);
    // The rows of the block carry no line numbers, so the lines are walked a second time to reach
    // their figures.
    const std::vector<int> lines = CellLines();
    const auto anchor = std::find(lines.begin(), lines.end(), m_anchor.line);
    const auto cursor = std::find(lines.begin(), lines.end(), m_cursor.line);
    const auto first = std::min(anchor, cursor);
    const auto last = std::max(anchor, cursor);
    QString asShown;
    QString plain;
    for (auto at = first; at <= last && at != lines.end(); ++at) {
        const size_t line = size_t(*at);
        const Statement::StatementLine &figures = shown.lines.lines[line];
        // The compared list runs parallel to the lines. A null entry means the line has no
        // comparison, and its ordinary figures are copied.
        const Compare::ComparedLine *compared = shown.compared[line];
        for (size_t c = 0; c < block.columns.size(); ++c) {
            const int column = block.columns[c];
            const bool total = column == Edit::kTotalColumn;
            if (c > 0) {
                asShown += QLatin1Char('\t');
                plain += QLatin1Char('\t');
            }
            if (compared) {
                const Compare::Cell &cell =
                    total ? compared->total : compared->months[size_t(column)];
                asShown += QString::fromStdString(Compare::DifferenceText(cell, shown.options.cents,
                                                                          shown.options.brackets))
                               .trimmed();
            } else {
                // Without the blanks that line figures up with brackets on screen.
                asShown += FiguresOf(shown, line)[size_t(column)].trimmed();
            }
            // These are the workbook's own figures even while comparing, when the visible text
            // holds differences.
            plain += PlainFigure(total ? figures.total : figures.monthly[size_t(column)]);
        }
        asShown += QLatin1Char('\n');
        plain += QLatin1Char('\n');
    }
    auto *data = new QMimeData;
    data->setText(asShown);
    data->setData(plainFiguresMimeType(), plain.toUtf8());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    Q_EMIT cellHint(tr("Copied %1 × %2 cells").arg(block.rows.size()).arg(block.columns.size()));
}

// Hands over the text and the cells it may fill; the receiver of the signal splits the text and
// changes the document.
void CFlowmereStdView::pasteCells()
{
    if (!CursorValid())
        return;
    if (const std::optional<QString> refusal = m_baseline ? CellRefusal(m_cursor) : std::nullopt) {
        Q_EMIT cellHint(*refusal);
        return;
    }
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    View::CellRequest request;
    request.action = View::CellRequest::Action::Paste;
    // The plain figures when they came from here: brackets and rounding to whole amounts
    // would otherwise lose what was copied.
    request.text = data->hasFormat(plainFiguresMimeType())
        ? QString::fromUtf8(data->data(plainFiguresMimeType()))
        : data->text();
    // The paste starts at the top left of the block, whichever way it was drawn. Line numbers
    // ascend on screen and can be compared directly, while the columns are compared below by their
    // place in CellColumns.
    const Cell from{std::min(m_anchor.line, m_cursor.line), m_cursor.column};
    const std::vector<int> columns = CellColumns();
    const auto left = std::min(std::find(columns.begin(), columns.end(), m_anchor.column),
                               std::find(columns.begin(), columns.end(), m_cursor.column));
    request.block = BlockFrom({from.line, left == columns.end() ? from.column : *left});
    Q_EMIT cellsEditRequested(request);
}

void CFlowmereStdView::clearCells()
{
    if (!CursorValid())
        return;
    if (m_baseline) {
        // Safe to use unchecked, as CellRefusal always has an answer while there is a baseline.
        Q_EMIT cellHint(*CellRefusal(m_cursor));
        return;
    }
    View::CellRequest request;
    request.action = View::CellRequest::Action::Clear;
    request.block = BlockBetween(m_anchor, m_cursor);
    Q_EMIT cellsEditRequested(request);
}

void CFlowmereStdView::fillCells(bool right)
{
    if (!CursorValid())
        return;
    if (m_baseline) {
        Q_EMIT cellHint(*CellRefusal(m_cursor));
        return;
    }
    View::CellRequest request;
    request.action =
        right ? View::CellRequest::Action::FillRight : View::CellRequest::Action::FillDown;
    // BlockBetween sorts the corners, so a block drawn upwards asks for the same fill as one drawn
    // downwards.
    request.block = BlockBetween(m_anchor, m_cursor);
    Q_EMIT cellsEditRequested(request);
}

// Draws one of two layers per call, so it has to be called before the figures with cursor false
// and after them with cursor true. Positions come from the columns and rows passed in, not from
// the view's own layout.
void CFlowmereStdView::PaintCells(QPainter &painter, const QRect &clip,
                                  const View::Columns &columns, const View::Rows &rows,
                                  bool cursor) const
{
    if (!CursorValid())
        return;
    // Nothing is checked here: CursorValid vouches for the cells against m_rows, so the rows
    // passed in must cover at least the same lines.
    const auto rectOf = [&](Cell cell) {
        const QRect column =
            cell.column == Edit::kTotalColumn ? columns.total : columns.months[size_t(cell.column)];
        return QRect(column.left(), rows.lineTop[size_t(cell.line)], column.width(),
                     m_sizes.rowHeight);
    };
    painter.save();
    painter.setClipRect(clip);
    // The block under the figures, the cursor's frame over them.
    if (!cursor) {
        // The fill is one rectangle around both corners, so titles between them are coloured too,
        // although they are not part of the block.
        if (m_anchor != m_cursor)
            painter.fillRect(rectOf(m_anchor).united(rectOf(m_cursor)), View::kMiddleFill);
    } else {
        painter.setPen(QPen(View::kAccent, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen two pixels wide straddles its outline; moving it in by one keeps the frame inside
        // the cell.
        painter.drawRect(rectOf(m_cursor).adjusted(1, 1, -1, -1));
    }
    painter.restore();
}
