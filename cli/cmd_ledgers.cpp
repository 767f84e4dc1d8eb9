#include "cmd_ledgers.h"

#include "fileutil.h"
#include "json.h"

#include "import/import.h"

namespace Cli {

using namespace FlowmereImportLib;

int RunLedgers(const std::vector<std::string> &args, Streams io)
{
    const CommandLine line = CommandLine::Parse(args, {"--package"}, {});
    if (!line.Has("--package"))
        throw UsageError("ledgers needs --package NAME");
    if (line.Positional().size() != 1)
        throw UsageError("ledgers needs exactly one FILE");
    const std::string packageName = line.Value("--package");
    const std::optional<ImportFormat> format = FormatForPackage(packageName);
    if (!format) {
        std::string known;
        for (const ImportFormat f : AllImportFormats())
            known += (known.empty() ? "\"" : ", \"") + std::string(PackageName(f)) + "\"";
        throw UsageError("unknown package \"" + packageName + "\"; packages: " + known);
    }

    const std::string &path = line.Positional().front();
    // Read here for a clearer line about the file; the importer says the same for every fault.
    const std::string bytes = ReadLedgerFileOrFail(path);
    Import import;
    if (!import.Read(bytes, *format))
        throw CommandError(path, "Importing Error - Invalid File Format");

    JsonWriter json(io.out);
    json.BeginObject().Key("package").String(PackageName(*format)).Key("ledgers").BeginArray();
    for (const Ledger &ledger : *import.Ledgers()) {
        json.BeginObject()
            .Key("name")
            .String(ledger.name.WideText())
            .Key("amount")
            .Int(ledger.amount.Get())
            .EndObject();
    }
    json.EndArray().EndObject();
    io.out << '\n';
    return ExitOk;
}

} // namespace Cli
