/*
 * Reads the ledgers of one accounting export and prints them as a JSON object, without opening a
 * workbook. The package is either named or, with "auto", detected from the file's bytes, and then
 * the first candidate is used. The same bytes serve detection and reading. JSON starts only after
 * the import has succeeded, so a refused file leaves no partial object on the output.
 */
#include "cmd_ledgers.h"

#include "fileutil.h"
#include "json.h"

#include "import/import.h"

namespace Cli {

using namespace FlowmereImportLib;

int RunLedgers(const std::vector<std::string> &args, Streams io)
{
    const CommandLine line = CommandLine::Parse(args, {"--package", "--sheet"}, {});
    if (!line.Has("--package"))
        throw UsageError("ledgers needs --package NAME");
    if (line.Positional().size() != 1)
        throw UsageError("ledgers needs exactly one FILE");
    const std::string packageName = line.Value("--package");
    std::string folded = packageName;
    // Folds ASCII letters only to recognise "auto" in any case; FormatForPackage gets the name as
    // typed.
    for (char &c : folded)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    const bool detect = folded == "auto";
    std::optional<ImportFormat> format = detect ? std::nullopt : FormatForPackage(packageName);
    // With "auto" the format is still empty here on purpose and is filled in after detection.
    if (!format && !detect) {
        std::string known;
        for (const ImportFormat f : AllImportFormats())
            known += (known.empty() ? "\"" : ", \"") + std::string(PackageName(f)) + "\"";
        throw UsageError("unknown package \"" + packageName + "\"; packages: " + known
                         + " or auto");
    }
    const std::string sheet = line.Value("--sheet");

    const std::string &path = line.Positional().front();
    // Read here for a clearer line about the file; the importer says the same for every fault.
    const std::string bytes = ReadLedgerFileOrFail(path);
    std::vector<ImportFormat> candidates;
    if (detect) {
        std::u16string refusal;
        candidates = DetectFormats(bytes, sheet, &refusal);
        if (candidates.empty())
            throw CommandError(path, ToUtf8(refusal));
        format = candidates.front();
        if (candidates.size() > 1) {
            std::string names;
            for (const ImportFormat f : candidates)
                names += (names.empty() ? "\"" : ", \"") + std::string(PackageName(f)) + "\"";
            // Goes to the error stream, so the output remains plain JSON.
            io.err << "flowmere-cli: " << path << ": more than one package reads this file ("
                   << names << "); read as \"" << PackageName(*format) << "\"\n";
        }
    }
    Import import;
    if (!import.Read(bytes, *format, sheet))
        throw CommandError(path, ToUtf8(import.Error()));

    JsonWriter json(io.out);
    json.BeginObject().Key("package").String(PackageName(*format));
    // The key appears only with "auto", even when there is a single candidate.
    if (detect) {
        json.Key("candidates").BeginArray();
        for (const ImportFormat f : candidates)
            json.String(PackageName(f));
        json.EndArray();
    }
    json.Key("ledgers").BeginArray();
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
