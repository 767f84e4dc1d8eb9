/*
 * Reads sheet names and cell text out of an xlsx workbook, which is a zip archive of XML parts.
 * The workbook and relationship parts are parsed first, to turn a sheet into the path of its part;
 * shared strings come next, because cells refer to them by index, and the sheet itself last. Each
 * part is inflated in blocks straight into an Expat parser, whose callbacks reach a PartParser
 * subclass. One Budget runs through the shared strings and the sheet, and exceeding it, like
 * damaged data, makes the whole read fail.
 */
#include "import/xlsxreader.h"

#include "import/textencoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include <expat.h>
#include <zip.h>

namespace FlowmereImportLib {

namespace {

// A part inflates to a few dozen times its deflated size at most, however repetitive; a zip
// bomb stops at this many times the file (within fixed bounds), never in memory.
constexpr uint64_t kPartPerFileByte = 256;
// The bounds are 16 MiB and 512 MiB: a 10 KiB file would be allowed 2.5 MiB by the ratio and gets
// 16, while a 4 MiB file would get 1 GiB and is held to 512 MiB.
constexpr uint64_t kMinPartBytes = 16ull << 20;
constexpr uint64_t kMaxPartBytes = 512ull << 20;
// Kept text and cells are bounded by the file's size, as a genuine workbook's are: shared
// strings are stored deflated in it, and every cell with a value costs the file some bytes.
constexpr uint64_t kTextPerFileByte = 16;
// A fixed allowance on top of the proportional one, so that small workbooks are not refused for
// being small.
constexpr uint64_t kSpareText = 1 << 20;
constexpr uint64_t kSpareCells = 4096;
constexpr size_t kMaxColumns = 1024; // as the delimited readers allow per line
constexpr size_t kMaxRow = 1048576; // the spreadsheet's own last row

struct ZipCloser
{
    // Discarding closes the archive without writing anything and, unlike zip_close, cannot fail
    // and leave it open.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ParserFree
{
    void operator()(XML_ParserStruct *parser) const { XML_ParserFree(parser); }
};

using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ParserPtr = std::unique_ptr<XML_ParserStruct, ParserFree>;

// The name after the namespace separator the parsers are made with.
std::string_view LocalName(const XML_Char *name)
{
    std::string_view n(name);
    // Expat delivers "uri|local". The last bar is taken because the URI part could hold one
    // itself.
    const size_t bar = n.rfind('|');
    return bar == std::string_view::npos ? n : n.substr(bar + 1);
}

// Expat's list alternates names and values and ends with a null. Without namespaceEnd only an
// attribute that has no namespace matches. With it the URI needs just to end that way, since the
// strict and transitional forms of the format use different URIs with the same ending. Gives null
// when nothing matches.
const XML_Char *Attribute(const XML_Char **attributes, std::string_view local,
                          std::string_view namespaceEnd = {})
{
    for (size_t i = 0; attributes[i]; i += 2) {
        std::string_view name(attributes[i]);
        const size_t bar = name.rfind('|');
        const std::string_view uri =
            bar == std::string_view::npos ? std::string_view() : name.substr(0, bar);
        if (LocalName(attributes[i]) != local)
            continue;
        if (namespaceEnd.empty() ? uri.empty()
                                 : uri.size() >= namespaceEnd.size()
                    && uri.substr(uri.size() - namespaceEnd.size()) == namespaceEnd)
            return attributes[i + 1];
    }
    return nullptr;
}

/** Parses one part of the archive as it inflates, into handler. */
class PartParser
{
public:
    virtual ~PartParser() = default;
    virtual void Start(std::string_view name, const XML_Char **attributes) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;

    /** Stops the parse: the part is out of proportion or wrong. */
    void Refuse()
    {
        // Expat may still deliver a few callbacks after being stopped, so handlers can run once
        // more after a refusal; the flag makes Parse fail in any case.
        m_refused = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

    bool Parse(zip_t *archive, const std::string &path, uint64_t limit);

private:
    // Borrowed from the parser that Parse owns, so Refuse may be called only from the callbacks
    // while Parse runs.
    XML_Parser m_parser = nullptr;
    bool m_refused = false;
};

// True only when the part exists, inflates completely within limit bytes and is well-formed to its
// end. After a false result the subclass may hold part of the content, which callers must not use.
bool PartParser::Parse(zip_t *archive, const std::string &path, uint64_t limit)
{
    const zip_int64_t index = zip_name_locate(archive, path.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    zip_stat_t stat;
    // An early exit on the size the archive states. That size may be absent or untrue, so the loop
    // below counts the real bytes as well.
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0
        || ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit))
        return false;
    // Closes the entry on every return path, before the caller lets go of the archive.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
        zip_fopen_index(archive, zip_uint64_t(index), 0), zip_fclose);
    if (!file)
        return false;
    // The bar must agree with the separator that LocalName and Attribute look for.
    ParserPtr parser(XML_ParserCreateNS(nullptr, '|'));
    if (!parser)
        return false;
    m_parser = parser.get();
    // Hands over a PartParser pointer, the exact type the callbacks cast back to. They are lambdas
    // without captures because Expat takes plain C function pointers.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(
        m_parser,
        [](void *self, const XML_Char *name, const XML_Char **attributes) {
            static_cast<PartParser *>(self)->Start(LocalName(name), attributes);
        },
        [](void *self, const XML_Char *name) {
            static_cast<PartParser *>(self)->End(LocalName(name));
        });
    // Expat may split one run of text over several calls, which is why the handlers append rather
    // than assign.
    XML_SetCharacterDataHandler(m_parser, [](void *self, const XML_Char *text, int length) {
        static_cast<PartParser *>(self)->Text(std::string_view(text, size_t(length)));
    });
    // A workbook's parts never declare a document type; one that does may define entities
    // that expand without end.
    XML_SetStartDoctypeDeclHandler(
        m_parser, [](void *self, const XML_Char *, const XML_Char *, const XML_Char *, int) {
            static_cast<PartParser *>(self)->Refuse();
        });

    char buffer[1 << 16];
    uint64_t total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer, sizeof buffer);
        if (read < 0)
            return false; // damaged data or a wrong checksum
        total += uint64_t(read);
        if (total > limit)
            return false;
        // The end of the data is passed on as an empty final block; only then does Expat report
        // elements left open.
        const bool last = read == 0;
        if (XML_Parse(m_parser, buffer, int(read), last) != XML_STATUS_OK || m_refused)
            return false;
        if (last)
            return true;
    }
}

/** Limits on what the reading keeps, in proportion to the file. */
struct Budget
{
    uint64_t text;
    uint64_t cells;

    bool TakeText(size_t bytes)
    {
        // Compared before subtracting, as the unsigned remainder would otherwise wrap to a huge
        // allowance. A refused request takes nothing.
        if (bytes > text)
            return false;
        text -= bytes;
        return true;
    }
    bool TakeCell()
    {
        if (cells == 0)
            return false;
        --cells;
        return true;
    }
};

struct SheetEntry
{
    BaseStruct::String name;
    // The id that ties the sheet to its entry in the relationships part, kept as UTF-8 on both
    // sides.
    std::string relationship;
};

// Collects the sheets in workbook order, the order in which ReadXlsxSheet counts when a sheet is
// chosen by number.
class WorkbookParser : public PartParser
{
public:
    std::vector<SheetEntry> sheets;

    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name != "sheet")
            return;
        const XML_Char *sheetName = Attribute(attributes, "name");
        // The id carries the relationships namespace, unlike the plain attributes beside it.
        const XML_Char *id = Attribute(attributes, "id", "relationships");
        if (!sheetName || !id || sheets.size() > 10000)
            return Refuse();
        // Both values are copied, because Expat's attribute strings last only for the duration of
        // the callback.
        sheets.push_back({Utf8ToWindows1252(sheetName), id});
    }
    void End(std::string_view) override { }
    void Text(std::string_view) override { }
};

class RelationshipsParser : public PartParser
{
public:
    struct Relationship
    {
        std::string id;
        std::string type;
        std::string target;
    };
    std::vector<Relationship> relationships;

    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name != "Relationship")
            return;
        const XML_Char *id = Attribute(attributes, "Id");
        const XML_Char *type = Attribute(attributes, "Type");
        const XML_Char *target = Attribute(attributes, "Target");
        // An incomplete entry, or one past the limit, is passed over instead of refusing the file;
        // a sheet that depended on it is then not found.
        if (id && type && target && relationships.size() < 10000)
            relationships.push_back({id, type, target});
    }
    void End(std::string_view) override { }
    void Text(std::string_view) override { }
};

// Gathers the string table that cells index into. Each "si" item adds exactly one string, even an
// empty one, since a skipped item would shift every later index. An item of several formatted runs
// holds several "t" elements, whose texts are joined.
class SharedStringsParser : public PartParser
{
public:
    explicit SharedStringsParser(Budget &budget)
        : m_budget(budget)
    { }
    std::vector<std::string> strings;

    void Start(std::string_view name, const XML_Char **) override
    {
        if (name == "si") {
            m_inItem = true;
            m_text.clear();
        } else if (name == "rPh") {
            m_inPhonetic = true; // the reading aid of East Asian text, not its content
        } else if (name == "t") {
            m_inText = m_inItem && !m_inPhonetic;
        }
    }
    void End(std::string_view name) override
    {
        if (name == "si") {
            std::string text = Utf8ToWindows1252(m_text);
            // The string object is charged along with its text, so a flood of empty items also
            // uses up the budget.
            if (!m_budget.TakeText(text.size() + sizeof(std::string)))
                return Refuse();
            strings.push_back(std::move(text));
            m_inItem = false;
        } else if (name == "rPh") {
            m_inPhonetic = false;
        } else if (name == "t") {
            m_inText = false;
        }
    }
    void Text(std::string_view text) override
    {
        if (!m_inText)
            return;
        // Bounds the item while it grows; nothing is taken from the budget until the item closes.
        if (m_text.size() + text.size() > m_budget.text)
            return Refuse();
        m_text.append(text);
    }

private:
    Budget &m_budget;
    std::string m_text;
    bool m_inItem = false;
    // While set, "t" elements belong to the reading aid and are not collected.
    bool m_inPhonetic = false;
    bool m_inText = false;
};

// "B12" gives column 1; nothing when the reference holds no column letters.
std::optional<size_t> ColumnOf(std::string_view reference)
{
    size_t column = 0;
    size_t letters = 0;
    for (char c : reference) {
        if (c >= 'A' && c <= 'Z') {
            // Letters are digits of base 26 running from 1 to 26: "AB12" gives 1, then 1 * 26 + 2
            // = 28, and returns 27. The limit of three letters also keeps the sum from
            // overflowing.
            column = column * 26 + size_t(c - 'A' + 1);
            if (++letters > 3)
                return std::nullopt;
        } else {
            break;
        }
    }
    if (letters == 0)
        return std::nullopt;
    return column - 1;
}

// A number cell as text: four decimal places at most, trailing zeros dropped.
std::string NumberText(std::string_view value)
{
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Text that is not wholly a number stays as it is. So do values from 1e14 up: below that the
    // product with 10000 stays under 1e18, which fits a long long.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number)
        || std::fabs(number) >= 1e14)
        return std::string(value);
    // Rounding to ten-thousandths removes binary residue: 1234.5600000000001 becomes 12345600,
    // which prints as "1234.56".
    const long long scaled = std::llround(number * 10000.0);
    const unsigned long long magnitude =
        scaled < 0 ? 0ull - (unsigned long long)scaled : (unsigned long long)scaled;
    // The sign is written separately because the whole part may be 0: -0.5 is -5000 scaled and
    // must print as "-0.5".
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    // Restores leading zeros: 0.05 scales to 500, is padded to "0500" and ends as "0.05".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// Builds rows from the stream of elements. A row's start resets the cell position, a cell's start
// sets its type and column, the value text gathers in m_value, and the closing tags store the cell
// and then the row. Positions that the file leaves out follow from the previous row or cell.
class SheetParser : public PartParser
{
public:
    SheetParser(Budget &budget, const std::vector<std::string> &shared)
        : m_budget(budget)
        , m_shared(shared)
    { }
    std::vector<SheetRow> rows;

    void Start(std::string_view name, const XML_Char **attributes) override
    {
        if (name == "row") {
            // Row numbers are optional in the format; a row without one comes directly after the
            // row before it.
            size_t line = m_line + 1;
            if (const XML_Char *r = Attribute(attributes, "r")) {
                std::string_view text(r);
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), line);
                if (error != std::errc() || line == 0 || line > kMaxRow)
                    return Refuse();
            }
            m_line = line;
            m_row.clear();
            m_column = 0;
        } else if (name == "c") {
            const XML_Char *reference = Attribute(attributes, "r");
            const XML_Char *type = Attribute(attributes, "t");
            // A cell that states no type is numeric by the format's default.
            m_type = type ? type : "n";
            if (reference) {
                const std::optional<size_t> column = ColumnOf(reference);
                if (!column)
                    return Refuse();
                // Without a reference the cell stays at m_column, which the previous cell's end
                // has moved on by one.
                m_column = *column;
            }
            m_value.clear();
            m_hasValue = false;
        } else if (name == "v" || (name == "t" && m_type == "inlineStr" && !m_inPhonetic)) {
            m_collect = true;
            m_hasValue = true;
        } else if (name == "rPh") {
            m_inPhonetic = true;
        }
    }

    void End(std::string_view name) override
    {
        if (name == "v" || name == "t") {
            m_collect = false;
        } else if (name == "rPh") {
            m_inPhonetic = false;
        } else if (name == "c") {
            if (m_hasValue)
                TakeCell();
            // Must follow TakeCell, which stores at m_column. A cell without a value still uses up
            // its column.
            ++m_column;
        } else if (name == "row") {
            EndRow();
        }
    }

    void Text(std::string_view text) override
    {
        if (!m_collect)
            return;
        if (m_value.size() + text.size() > m_budget.text)
            return Refuse();
        m_value.append(text);
    }

private:
    // Turns the gathered value into text according to the cell type and puts it in the current
    // row. Blank results are not stored, so they cost nothing.
    void TakeCell()
    {
        std::string text;
        if (m_type == "s") {
            size_t index = 0;
            const auto [end, error] =
                std::from_chars(m_value.data(), m_value.data() + m_value.size(), index);
            // An index outside the table, or any index when the workbook has no table, means a
            // broken file.
            if (error != std::errc() || index >= m_shared.size())
                return Refuse();
            // This copy is charged to the budget again below, so one long shared string cannot be
            // multiplied by many cells that point to it.
            text = m_shared[index];
        } else if (m_type == "n") {
            text = NumberText(m_value);
        } else if (m_type == "b") {
            text = m_value == "1" ? "TRUE" : "FALSE";
        } else {
            text = Utf8ToWindows1252(m_value); // inline and formula strings, dates, errors
        }
        if (text.empty())
            return;
        // Tests that the budget covers the cells needed to reach this column before any are added.
        if (m_column >= kMaxColumns || m_column + 1 > m_row.size() + m_budget.cells
            || !m_budget.TakeText(text.size()))
            return Refuse();
        // Fills skipped columns with empty cells, each of which is paid for: after a value in A, a
        // value in D appends three cells, for B, C and D.
        while (m_row.size() <= m_column) {
            if (!m_budget.TakeCell())
                return Refuse();
            m_row.emplace_back();
        }
        m_row[m_column] = Cell(BaseStruct::String(std::move(text)));
    }

    void EndRow()
    {
        // A row without stored cells vanishes here and later shows as a gap before the next row.
        if (m_row.empty())
            return;
        if (!m_budget.TakeCell())
            return Refuse();
        // A gap between rows reads as one blank line, as it would in a text export.
        if (!rows.empty() && m_line > rows.back().line + 1) {
            if (!m_budget.TakeCell())
                return Refuse();
            // The blank line takes the number after the last row: between rows 3 and 7 there is
            // one blank row, numbered 4.
            rows.push_back({rows.back().line + 1, {}});
        }
        rows.push_back({m_line, std::move(m_row)});
        // Gives the moved-from row a defined, empty state again.
        m_row = Row();
    }

    // This reference and the next belong to the caller and must outlive the parser.
    Budget &m_budget;
    const std::vector<std::string> &m_shared;
    // Number of the current row, counted from 1, whereas m_column counts from 0.
    size_t m_line = 0;
    size_t m_column = 0;
    Row m_row;
    std::string m_type;
    std::string m_value;
    bool m_hasValue = false;
    bool m_collect = false;
    bool m_inPhonetic = false;
};

// Opens the archive over the caller's bytes without copying or owning them, so they must outlive
// the result. Null means that the archive could not be opened.
ZipPtr OpenArchive(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    // On success the archive owns the source; on failure ownership stays here and it has to be
    // freed.
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return ZipPtr(archive);
}

// A relationship's target as a path in the archive: relative to xl/, or absolute.
std::string PartPath(const std::string &target)
{
    // Names in the archive have no leading slash: "/xl/worksheets/sheet1.xml" loses it, and
    // "worksheets/sheet1.xml" gains "xl/".
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    return "xl/" + target;
}

// The length is tested first because the unsigned difference would wrap for a shorter text.
bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct WorkbookParts
{
    std::vector<SheetEntry> sheets;
    std::vector<RelationshipsParser::Relationship> relationships;
};

uint64_t PartLimit(size_t fileBytes)
{
    return std::clamp(kPartPerFileByte * fileBytes, kMinPartBytes, kMaxPartBytes);
}

// Both parts are required: one lists the sheets, the other says where their content lies.
std::optional<WorkbookParts> ReadWorkbookParts(zip_t *archive, uint64_t limit)
{
    WorkbookParser workbook;
    RelationshipsParser relationships;
    if (!workbook.Parse(archive, "xl/workbook.xml", limit)
        || !relationships.Parse(archive, "xl/_rels/workbook.xml.rels", limit))
        return std::nullopt;
    return WorkbookParts{std::move(workbook.sheets), std::move(relationships.relationships)};
}

} // namespace

bool LooksLikeZip(std::string_view bytes)
{
    // This is the signature of a zip entry, so an archive without entries is not recognised.
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

// The names come in workbook order and in Windows-1252, the form in which ReadXlsxSheet compares
// them.
std::optional<std::vector<BaseStruct::String>> XlsxSheetNames(std::string_view bytes)
{
    if (!LooksLikeZip(bytes))
        return std::nullopt;
    const ZipPtr archive = OpenArchive(bytes);
    const std::optional<WorkbookParts> parts =
        archive ? ReadWorkbookParts(archive.get(), PartLimit(bytes.size())) : std::nullopt;
    if (!parts)
        return std::nullopt;
    std::vector<BaseStruct::String> names;
    for (const SheetEntry &sheet : parts->sheets)
        names.push_back(sheet.name);
    return names;
}

// An empty sheet argument selects the first sheet. Otherwise the argument is tried as an exact
// name and then as a number counted from 1, so a sheet named "2" is preferred to the second sheet.
// Nothing is returned when no sheet fits or when a needed part cannot be read.
std::optional<std::vector<SheetRow>> ReadXlsxSheet(std::string_view bytes, std::string_view sheet)
{
    if (!LooksLikeZip(bytes))
        return std::nullopt;
    const ZipPtr archive = OpenArchive(bytes);
    if (!archive)
        return std::nullopt;
    const uint64_t limit = PartLimit(bytes.size());
    const std::optional<WorkbookParts> parts = ReadWorkbookParts(archive.get(), limit);
    if (!parts || parts->sheets.empty())
        return std::nullopt;

    const SheetEntry *chosen = sheet.empty() ? &parts->sheets.front() : nullptr;
    for (const SheetEntry &entry : parts->sheets) {
        if (!chosen && entry.name.Bytes() == sheet)
            chosen = &entry;
    }
    size_t number = 0;
    if (!chosen) {
        const auto [end, error] =
            std::from_chars(sheet.data(), sheet.data() + sheet.size(), number);
        // The whole argument must be a number within the list, so "2nd" selects nothing.
        if (error == std::errc() && end == sheet.data() + sheet.size() && number >= 1
            && number <= parts->sheets.size())
            chosen = &parts->sheets[number - 1];
    }
    if (!chosen)
        return std::nullopt;

    std::string sheetPath;
    std::string sharedPath;
    for (const auto &relationship : parts->relationships) {
        // The type is checked as well as the id, since a workbook's sheet entry may also lead to a
        // chart sheet, which has no cells.
        if (relationship.id == chosen->relationship && EndsWith(relationship.type, "/worksheet"))
            sheetPath = PartPath(relationship.target);
        // The string table belongs to the whole workbook, so its type alone identifies it.
        if (EndsWith(relationship.type, "/sharedStrings"))
            sharedPath = PartPath(relationship.target);
    }
    if (sheetPath.empty())
        return std::nullopt;

    // A file of 100000 bytes may keep 1048576 + 1600000 bytes of text and 4096 + 100000 cells.
    Budget budget{kSpareText + kTextPerFileByte * bytes.size(), kSpareCells + bytes.size()};
    SharedStringsParser shared(budget);
    // A workbook may have no string table, but one that is declared must be readable, or cells
    // would lose their text.
    if (!sharedPath.empty() && !shared.Parse(archive.get(), sharedPath, limit))
        return std::nullopt;
    SheetParser parser(budget, shared.strings);
    if (!parser.Parse(archive.get(), sheetPath, limit))
        return std::nullopt;
    // A member is not moved implicitly on return, so without the move the rows would be copied.
    return std::move(parser.rows);
}

} // namespace FlowmereImportLib
