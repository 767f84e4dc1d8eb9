#include "import/import.h"

#include <benchmark/benchmark.h>

#include <string>

using FlowmereImportLib::Import;
using FlowmereImportLib::ImportFormat;

namespace {

constexpr int kLines = 200000;

// A 200,000-line export in three families of layout: comma-separated, nested groups, XML.
std::string MakeExport(ImportFormat format)
{
    std::string bytes;
    switch (format) {
    case ImportFormat::Generic:
        bytes = "Ledger,LedgerCode,Amount\r\n";
        for (int i = 1; i < kLines; ++i) {
            bytes += std::to_string(4000 + i) + " Consulting income,";
            bytes += (i % 3 ? "Cr" : "Dr");
            bytes += ",\"" + std::to_string(i % 90000) + ",123.45\"\r\n";
        }
        break;
    case ImportFormat::QuickBooksReckon:
        bytes = "\tAmount\n";
        for (int i = 1; i + 4 < kLines; i += 4) {
            const std::string name = "Account " + std::to_string(i);
            bytes += name + "\n\t1,234.56\n\t(99.10)\nTotal " + name + "\t1,135.46\n";
        }
        break;
    default: {
        // Laid out as the package writes it: one element per line, four lines per row.
        bytes = "<?xml version=\"1.0\"?>\n<Workbook>\n <Worksheet>\n  <Table>\n"
                "   <Row><Cell><Data ss:Type=\"String\">Income</Data></Cell></Row>\n";
        for (int i = 0; i + 4 < kLines; i += 4) {
            bytes += "   <Row>\n    <Cell><Data ss:Type=\"String\">Sales " + std::to_string(i)
                + "</Data></Cell>\n    <Cell><Data ss:Type=\"Number\">1234.56</Data></Cell>\n"
                  "   </Row>\n";
        }
        for (const char *label :
             {"Total Income", "Less Operating Expenses", "Total Operating Expenses",
              "GST Movements", "Net GST Movements", "Net Cash Movement"})
            bytes += std::string("   <Row><Cell><Data>") + label + "</Data></Cell></Row>\n";
        bytes += "  </Table>\n </Worksheet>\n</Workbook>\n";
    }
    }
    return bytes;
}

void BM_ReadLedger(benchmark::State &state)
{
    const auto format = ImportFormat(state.range(0));
    const std::string bytes = MakeExport(format);
    size_t ledgers = 0;
    for (auto _ : state) {
        Import import;
        if (!import.Read(bytes, format)) {
            state.SkipWithError("the export was refused");
            break;
        }
        ledgers = import.Ledgers()->size();
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
    state.counters["ledgers"] = double(ledgers);
}
BENCHMARK(BM_ReadLedger)
    ->ArgName("format")
    ->Arg(int(ImportFormat::Generic))
    ->Arg(int(ImportFormat::QuickBooksReckon))
    ->Arg(int(ImportFormat::Xero))
    ->Unit(benchmark::kMillisecond);

} // namespace
