// flowmere-cli export: the spreadsheet of the whole workbook, with live formulas.
#include "commands.h"
#include "fileutil.h"

#include "export/exporter.h"
#include "model/cpert.h"

namespace Cli {

int RunExport(const std::vector<std::string> &args, Streams io)
{
    const auto line = CommandLine::Parse(args, {}, {});
    if (line.Positional().size() != 2)
        throw UsageError("export takes an input and an output file");
    const std::string &out = line.Positional()[1];
    Storage::Document document = LoadOrFail(line.Positional()[0], io.err);
    const WorkbookLeftAtExit leave(document);
    // The sheets show derived figures, which the file does not hold.
    document.root->Recalculate();
    try {
        Export::ExportWorkbook({document.root.get(), document.lastModified, {}}, out);
    } catch (const Export::ExportError &e) {
        throw CommandError(out, e.what());
    }
    return ExitOk;
}

} // namespace Cli
