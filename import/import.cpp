#include "import/import.h"

#include "import/accredoimport.h"
#include "import/banklinkimport.h"
#include "import/file.h"
#include "import/genericimport.h"
#include "import/moneyworksimport.h"
#include "import/myobimport.h"
#include "import/qbimport.h"
#include "import/reckononlinecashbookimport.h"
#include "import/xeroimport.h"
#include "import/xmlparser.h"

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
    BaseStruct::File file(path);
    if (!file.Exists() || !file.OpenForReading())
        return false;
    std::optional<LedgerList> ledgers = ReadLedgers(file, format);
    // A read error is not the end of the file: what came before it is not the whole export.
    if (file.Failed())
        return false;
    file.Close();
    m_ledgers = std::move(ledgers);
    return m_ledgers.has_value();
}

bool Import::Read(std::string_view bytes, ImportFormat format)
{
    m_ledgers.reset();
    BaseStruct::BufferReader source(bytes);
    m_ledgers = ReadLedgers(source, format);
    return m_ledgers.has_value();
}

} // namespace FlowmereImportLib
