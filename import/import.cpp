#include "import/import.h"

#include "import/accredoimport.h"
#include "import/amount.h"
#include "import/banklinkimport.h"
#include "import/file.h"
#include "import/genericimport.h"
#include "import/moneyworksimport.h"
#include "import/myobaccountrightimport.h"
#include "import/myobimport.h"
#include "import/qbimport.h"
#include "import/qbonlineimport.h"
#include "import/reckononlinecashbookimport.h"
#include "import/textencoding.h"
#include "import/xeroexcelimport.h"
#include "import/xeroimport.h"
#include "import/xlsxreader.h"
#include "import/xmlparser.h"

#include "fileio/safefile.h"

#include <algorithm>

namespace FlowmereImportLib {

namespace {

template<class Source>
std::optional<LedgerList> ReadLedgers(Source &source, ImportFormat format)
{
    BaseStruct::String line;
    if (format == ImportFormat::Xero) {
        // The document is read as one text with its line ends taken out.
        std::string document;
        while (source.ReadLine(line))
            document.append(line.Bytes());
        XmlParser parser;
        // A syntax error still leaves what was read before it, which may be all that is needed.
        parser.Parse(document);
        return XeroImport::BuildLedgers(parser.Root());
    }
    const std::unique_ptr<LedgerReader> reader = MakeLineReader(format);
    if (!reader)
        return std::nullopt;
    while (source.ReadLine(line))
        reader->AddLine(line);
    return reader->BuildLedgers();
}

// The rows are taken (moved) only when `take` is set: detection reads them with several readers.
std::optional<LedgerList> ReadSheet(std::vector<SheetRow> &rows, ImportFormat format, bool take)
{
    std::unique_ptr<LedgerReader> reader = MakeLineReader(format);
    auto *delimited = dynamic_cast<DelimitedReader *>(reader.get());
    if (!delimited)
        return std::nullopt;
    // The generic layout's header is the sheet's first row with values, and every row reaches
    // as far as the header does, as a CSV line with its empty fields would.
    const bool generic = format == ImportFormat::Spreadsheet;
    delimited->ReserveRows(rows.size());
    size_t width = 0;
    bool started = !generic;
    for (SheetRow &row : rows) {
        if (!started) {
            if (row.cells.empty())
                continue;
            started = true;
            width = row.cells.size();
        }
        Row cells = take ? std::move(row.cells) : row.cells;
        if (cells.size() < width)
            cells.resize(width);
        delimited->AddRow(std::move(cells), row.line);
    }
    if (take)
        std::vector<SheetRow>().swap(rows);
    return delimited->BuildLedgers();
}

std::u16string Refusal(const UnreadableAmount &error)
{
    std::u16string text(kInvalidFileFormat);
    text += u" (row ";
    for (char c : std::to_string(error.Line()))
        text.push_back(char16_t(c));
    text += u": '" + BaseStruct::String(error.Text()).WideText() + u"' is not an amount)";
    return text;
}

// The ledgers of one reader, or the refusal of an amount it could not read.
std::optional<LedgerList> Attempt(const std::function<std::optional<LedgerList>()> &read,
                                  std::u16string &error)
{
    error = kInvalidFileFormat;
    try {
        return read();
    } catch (const UnreadableAmount &unreadable) {
        error = Refusal(unreadable);
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<LedgerReader> MakeLineReader(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Accredo:
        return std::make_unique<AccredoImport>();
    case ImportFormat::QuickBooksReckon:
        return std::make_unique<QBImport>();
    case ImportFormat::BankLink:
        return std::make_unique<BankLinkImport>();
    case ImportFormat::Generic:
    case ImportFormat::Spreadsheet:
        return std::make_unique<GenericImport>();
    case ImportFormat::MYOBAccountantsOffice:
        return std::make_unique<MYOBImport>();
    case ImportFormat::ReckonOnlineCashbook:
        return std::make_unique<ReckonOnlineCashbookImport>();
    case ImportFormat::MoneyWorks:
        return std::make_unique<MoneyWorksImport>();
    case ImportFormat::XeroExcel:
        return std::make_unique<XeroExcelImport>();
    case ImportFormat::QuickBooksOnline:
        return std::make_unique<QBOnlineImport>();
    case ImportFormat::MYOBAccountRight:
        return std::make_unique<MYOBAccountRightImport>();
    case ImportFormat::Xero:
        break;
    }
    return nullptr;
}

bool Import::Run(const std::filesystem::path &path, ImportFormat format, std::string_view sheet)
{
    m_ledgers.reset();
    m_error = kInvalidFileFormat;
    std::vector<uint8_t> bytes;
    try {
        // Whole, or not at all: a FIFO or device is refused without waiting on it, and a read
        // error is not taken for the end of the export.
        bytes = FileIo::ReadWholeFile(path);
    } catch (const FileIo::FileError &) {
        return false;
    }
    return Read(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
                format, sheet);
}

bool Import::Read(std::string_view bytes, ImportFormat format, std::string_view sheet)
{
    m_ledgers.reset();
    m_error = kInvalidFileFormat;
    if (LooksLikeZip(bytes)) {
        if (!ReadsWorkbooks(format))
            return false;
        std::optional<std::vector<SheetRow>> rows = ReadXlsxSheet(bytes, sheet);
        if (!rows)
            return false;
        m_ledgers = Attempt([&] { return ReadSheet(*rows, format, true); }, m_error);
        return m_ledgers.has_value();
    }
    if (!ReadsText(format))
        return false;
    std::string converted;
    BaseStruct::BufferReader source(DecodeExport(bytes, converted));
    m_ledgers = Attempt([&] { return ReadLedgers(source, format); }, m_error);
    return m_ledgers.has_value();
}

std::vector<ImportFormat> DetectFormats(std::string_view bytes, std::string_view sheet,
                                        std::u16string *error)
{
    std::vector<std::pair<ImportFormat, size_t>> accepted; // with the number of ledgers read
    std::u16string refusal(kInvalidFileFormat);
    const auto accept = [&](ImportFormat format, const std::optional<LedgerList> &ledgers,
                            const std::u16string &why) {
        if (ledgers && !ledgers->empty())
            accepted.emplace_back(format, ledgers->size());
        else if (why != kInvalidFileFormat)
            refusal = why;
    };

    if (LooksLikeZip(bytes)) {
        std::optional<std::vector<SheetRow>> rows = ReadXlsxSheet(bytes, sheet);
        for (const ImportFormat format : AllImportFormats()) {
            if (!rows || !ReadsWorkbooks(format))
                continue;
            std::u16string why;
            accept(format, Attempt([&] { return ReadSheet(*rows, format, false); }, why), why);
        }
    } else {
        std::string converted;
        const std::string_view text = DecodeExport(bytes, converted);
        size_t start = 0;
        while (start < text.size()
               && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r'
                   || text[start] == '\n'))
            ++start;
        const std::string_view head = text.substr(start, 4096);
        std::vector<ImportFormat> candidates;
        if (head.starts_with("{\\rtf"))
            candidates = {ImportFormat::MYOBAccountantsOffice};
        else if (head.starts_with("<")
                 && head.find("urn:schemas-microsoft-com:office:spreadsheet")
                     != std::string_view::npos)
            candidates = {ImportFormat::Xero};
        else if (head.starts_with("{}"))
            candidates = {ImportFormat::MYOBAccountRight};
        else {
            for (const ImportFormat format : AllImportFormats()) {
                // A document reader finds nothing in plain text, and MYOB's RTF reader takes
                // any text for an empty document.
                if (ReadsText(format) && format != ImportFormat::Xero
                    && format != ImportFormat::MYOBAccountantsOffice)
                    candidates.push_back(format);
            }
        }
        for (const ImportFormat format : candidates) {
            std::u16string why;
            const std::optional<LedgerList> ledgers = Attempt(
                [&] {
                    BaseStruct::BufferReader source(text);
                    return ReadLedgers(source, format);
                },
                why);
            // Accredo's reader gives its "Net Movement" line for a file without accounts.
            if (format == ImportFormat::Accredo && ledgers && ledgers->size() < 2)
                continue;
            accept(format, ledgers, why);
        }
    }
    if (error)
        *error = accepted.empty() ? refusal : std::u16string();
    // Another package's reader may find a few accounts in a layout like its own; the one that
    // reads the most of the file comes first.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    std::vector<ImportFormat> formats;
    for (const auto &[format, count] : accepted)
        formats.push_back(format);
    return formats;
}

} // namespace FlowmereImportLib
