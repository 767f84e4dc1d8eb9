/*
 * Turns a laid-out sheet into a worksheet of an .xlsx workbook through libxlsxwriter, in two
 * stages. Preparing a sheet touches neither the library nor the console: it cuts texts, rewrites
 * formulas and reduces styles to small indexes. Adding it then walks columns, rows, merges and
 * cells in that order, turning the indexes into library formats that the whole workbook shares.
 * Closing writes the file and gives the library's workbook up, while destruction without closing
 * just frees it. Every stretch that calls the library holds a process-wide lock while standard
 * error is redirected, so two workbooks take turns there.
 */
#include "xlsxfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <tuple>
#include <unistd.h>

#include <xlsxwriter.h>

#include "export/exporterror.h"
#include "export/formula.h"

namespace Export {

namespace {

// The most characters a spreadsheet cell holds.
constexpr size_t kCellTextLimit = 32767;

// A text cut to what a cell holds, at a character boundary.
std::string CellText(const std::string &text)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // falls on the first byte of character 32768, never inside a sequence.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > kCellTextLimit)
            return text.substr(0, i);
    }
    return text;
}

// Colours are kept as red + 256 x green + 65536 x blue; the file wants 0xRRGGBB.
lxw_color_t FileColour(int32_t colour)
{
    // For example 16737380 is 0xFF6464: red 0x64, green 0x64, blue 0xFF, which gives 0x6464FF.
    const uint32_t red = uint32_t(colour) & 0xFF;
    const uint32_t green = (uint32_t(colour) >> 8) & 0xFF;
    const uint32_t blue = (uint32_t(colour) >> 16) & 0xFF;
    const uint32_t rgb = (red << 16) | (green << 8) | blue;
    // The library takes a plain 0 as "no colour set", so black needs its own constant.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// libxlsxwriter reports its errors on the console as well as in its return values. Ours go to
// the user as one line of our own, so while it works its console output is discarded. The
// standard error stream is the process's: any other thread's lines are lost meanwhile.
class ConsoleQuiet
{
public:
    // The lock comes before the descriptor is touched: a second instance overlapping this one
    // would save /dev/null as the stream to restore. The mutex is not recursive, so nesting two
    // instances on one thread would deadlock.
    ConsoleQuiet()
        : m_lock(Mutex())
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If either descriptor could not be had, standard error stays as it is and the work goes
        // on with its output visible.
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~ConsoleQuiet()
    {
        // Whatever is still buffered must go to /dev/null before the real stream is back.
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    ConsoleQuiet(const ConsoleQuiet &) = delete;
    ConsoleQuiet &operator=(const ConsoleQuiet &) = delete;

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    // Released after the destructor's body, so the stream is restored before the next holder saves
    // it.
    std::lock_guard<std::mutex> m_lock;
    int m_saved = -1;
};

// The library's errors that come from the system say only "file operation failed"; the
// system's own reason, when it is one a user can act on, says more.
std::string CloseErrorText(lxw_error status, int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOENT:
        return std::strerror(error);
    default:
        return lxw_strerror(status);
    }
}

} // namespace

struct XlsxFile::Workbook
{
    lxw_workbook *book = nullptr;
    // Keyed by the resolved number format too, because the amount format belongs to a sheet: equal
    // styles on sheets with different amount formats need separate entries.
    std::map<std::tuple<CellStyle, std::string>, lxw_format *> formats;

    lxw_format *Format(const CellStyle &style, const std::string &amountFormat)
    {
        // A null format means the workbook's default one to the library.
        if (style == CellStyle{})
            return nullptr;
        const std::string numberFormat = style.numberFormat == NumberFormat::Amount ? amountFormat
            : style.numberFormat == NumberFormat::Whole                             ? "0"
                                                                                    : "";
        // A new key starts as null and the reference writes straight into the map, so a creation
        // that failed leaves null and is tried again next time.
        auto &format = formats[{style, numberFormat}];
        if (format)
            return format;
        format = workbook_add_format(book);
        if (!format)
            throw ExportError("Could not format cell.");
        if (style.bold)
            format_set_bold(format);
        if (style.colour >= 0)
            format_set_font_color(format, FileColour(style.colour));
        if (style.fontSize > 0)
            format_set_font_size(format, style.fontSize);
        if (style.centred)
            format_set_align(format, LXW_ALIGN_CENTER);
        if (style.topBorder)
            format_set_top(format, LXW_BORDER_THIN);
        if (!numberFormat.empty())
            format_set_num_format(format, numberFormat.c_str());
        return format;
    }
};

PreparedSheet::PreparedSheet(SheetLayout sheet)
    : layout(std::move(sheet))
    , styles{CellStyle{}}
{
    // Returns the position of a style, appending it when new. The default is put in first, so
    // index 0 always means the default style.
    const auto index = [this](const CellStyle &style) {
        const auto found = std::find(styles.begin(), styles.end(), style);
        if (found != styles.end())
            return uint32_t(found - styles.begin());
        styles.push_back(style);
        return uint32_t(styles.size() - 1);
    };
    const int rows = layout.RowCount();
    const int columns = layout.ColumnCount();
    columnStyles.reserve(size_t(columns));
    for (const Column &column : layout.columns)
        columnStyles.push_back(index(column.style));
    rowStyles.reserve(size_t(rows));
    rowHeights.reserve(size_t(rows));
    cellStyles.reserve(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        // A row with larger type is made taller, as a spreadsheet does when it is typed in.
        int points = 0;
        for (int c = 0; c < columns; ++c) {
            // Not const, since texts and formulas are replaced in this object's own layout.
            Cell &cell = layout.At(r, c);
            points = std::max(points, cell.style.fontSize);
            cellStyles.push_back(index(cell.style));
            if (cell.kind == CellKind::Text)
                cell.text = CellText(cell.text);
            else if (cell.kind == CellKind::Formula)
                cell.text = FormulaToA1(cell.text, r, c);
        }
        const CellStyle &style = layout.rowStyles[size_t(r)];
        rowStyles.push_back(index(style));
        // Larger type gets 1.34 times its size, rounded to quarter points: 14 gives int(75.54) / 4
        // = 18.75. A styled row of ordinary height still needs a height above 0, because AddSheet
        // skips rows with 0 and their format would be lost.
        rowHeights.push_back(points > 11                ? int(points * 1.34 * 4 + 0.5) / 4.0
                                 : style != CellStyle{} ? LXW_DEF_ROW_HEIGHT
                                                        : 0);
    }
}

XlsxFile::XlsxFile(const std::filesystem::path &path)
    : m_workbook(std::make_unique<Workbook>())
{
    const ConsoleQuiet quiet;
    m_workbook->book = workbook_new(path.c_str());
    if (!m_workbook->book)
        throw ExportError("Error Creating Workbook.");
}

XlsxFile::~XlsxFile()
{
    // Null after Close, which has already let the library free the workbook.
    if (m_workbook->book) {
        const ConsoleQuiet quiet;
        lxw_workbook_free(m_workbook->book);
    }
}

void XlsxFile::AddSheet(const PreparedSheet &prepared)
{
    const ConsoleQuiet quiet;
    const SheetLayout &sheet = prepared.layout;
    lxw_worksheet *ws = workbook_add_worksheet(m_workbook->book, sheet.name.c_str());
    if (!ws)
        throw ExportError("Could not add sheet.");
    // Each format is looked up where it is first used, so that the file's formats come in the
    // same order however the sheet was prepared.
    std::vector<lxw_format *> formats(prepared.styles.size());
    // Kept apart from the pointers because null is a valid answer, the one for the default style.
    std::vector<bool> known(prepared.styles.size());
    auto format = [&](uint32_t style) {
        if (!known[style]) {
            formats[style] = m_workbook->Format(prepared.styles[style], sheet.amountFormat);
            known[style] = true;
        }
        return formats[style];
    };
    const int columns = sheet.ColumnCount();
    for (int c = 0; c < columns; ++c) {
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columns[size_t(c)].width,
                             format(prepared.columnStyles[size_t(c)]));
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
        const double height = prepared.rowHeights[size_t(r)];
        if (height > 0)
            worksheet_set_row(ws, lxw_row_t(r), height, format(prepared.rowStyles[size_t(r)]));
    }
    // Merges go before the cells: merging writes an empty string into the first cell and blanks
    // into the others, and the loop below then puts the real contents over them. A merge starting
    // outside the grid has no cell style to take and gets the default.
    for (const Merge &merge : sheet.merges) {
        worksheet_merge_range(
            ws, lxw_row_t(merge.row), lxw_col_t(merge.first), lxw_row_t(merge.row),
            lxw_col_t(merge.last), "",
            format(
                merge.row < sheet.RowCount() && merge.first < columns
                    ? prepared.cellStyles[size_t(merge.row) * size_t(columns) + size_t(merge.first)]
                    : 0));
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell &cell = sheet.At(r, c);
            const uint32_t style = prepared.cellStyles[size_t(r) * size_t(columns) + size_t(c)];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            lxw_error status = LXW_NO_ERROR;
            // Empty cells are not written and so leave what a merge put there; Blank ones are
            // written to carry their format.
            switch (cell.kind) {
            case CellKind::Empty:
                break;
            case CellKind::Blank:
                status = worksheet_write_blank(ws, row, col, format(style));
                break;
            case CellKind::Text:
                status = worksheet_write_string(ws, row, col, cell.text.c_str(), format(style));
                break;
            case CellKind::Number:
                status = worksheet_write_number(ws, row, col, cell.value, format(style));
                break;
            case CellKind::Formula:
                // The stored result is what a reader shows until it recalculates: the number, or
                // the error's text when the formula has one.
                status = cell.error.empty()
                    ? worksheet_write_formula_num(ws, row, col, cell.text.c_str(), format(style),
                                                  cell.value)
                    : worksheet_write_formula_str(ws, row, col, cell.text.c_str(), format(style),
                                                  cell.error.c_str());
                break;
            }
            if (status != LXW_NO_ERROR)
                throw ExportError("Could not set data.");
        }
    }
    worksheet_freeze_panes(ws, lxw_row_t(sheet.freezeRow), lxw_col_t(sheet.freezeColumn));
}

void XlsxFile::Close()
{
    lxw_workbook *book = m_workbook->book;
    // workbook_close frees the workbook even when it fails, so the pointer is dropped first and
    // the destructor cannot free it again. No sheet can be added afterwards.
    m_workbook->book = nullptr;
    const ConsoleQuiet quiet;
    // Cleared so that an older error is not taken for the reason of this one, and read right after
    // the call, before restoring the console can change it.
    errno = 0;
    const lxw_error status = workbook_close(book);
    const int error = errno;
    if (status != LXW_NO_ERROR)
        throw ExportError(CloseErrorText(status, error));
}

} // namespace Export
