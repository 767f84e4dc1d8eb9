#include "import/import.h"

#include "import/accredoimport.h"
#include "import/banklinkimport.h"
#include "import/file.h"
#include "import/genericimport.h"
#include "import/moneyworksimport.h"
#include "import/myobimport.h"
#include "import/qbimport.h"
#include "import/reckononlinecashbookimport.h"
#include "import/textencoding.h"
#include "import/xeroimport.h"
#include "import/xmlparser.h"

#include "fileio/safefile.h"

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
        return std::make_unique<GenericImport>();
    case ImportFormat::MYOBAccountantsOffice:
        return std::make_unique<MYOBImport>();
    case ImportFormat::ReckonOnlineCashbook:
        return std::make_unique<ReckonOnlineCashbookImport>();
    case ImportFormat::MoneyWorks:
        return std::make_unique<MoneyWorksImport>();
    case ImportFormat::Xero:
        break;
    }
    return nullptr;
}

bool Import::Run(const std::filesystem::path &path, ImportFormat format)
{
    m_ledgers.reset();
    std::vector<uint8_t> bytes;
    try {
        // Whole, or not at all: a FIFO or device is refused without waiting on it, and a read
        // error is not taken for the end of the export.
        bytes = FileIo::ReadWholeFile(path);
    } catch (const FileIo::FileError &) {
        return false;
    }
    return Read(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
                format);
}

bool Import::Read(std::string_view bytes, ImportFormat format)
{
    m_ledgers.reset();
    std::string converted;
    BaseStruct::BufferReader source(DecodeExport(bytes, converted));
    m_ledgers = ReadLedgers(source, format);
    return m_ledgers.has_value();
}

} // namespace FlowmereImportLib
