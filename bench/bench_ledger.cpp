#include "import/import.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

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

constexpr int kWorkbookRows = 50000;

// QuickBooks Online's profit and loss as a 50,000-row workbook: title rows, a header, income and
// expense sections, accounts in groups of ten closed by "Total for" rows.
std::string MakeWorkbook()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("flowmere-bench-" + std::to_string(::getpid()) + ".xlsx");
    lxw_workbook *workbook = workbook_new(path.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Profit and Loss");
    lxw_row_t row = 0;
    const auto text = [&](int column, const std::string &value) {
        worksheet_write_string(sheet, row, lxw_col_t(column), value.c_str(), nullptr);
    };
    for (const char *title : {"Profit and Loss", "Bench Company Ltd", "January 1-31, 2024"})
        text(0, title), ++row;
    ++row;
    text(0, "Distribution account"), text(1, "Total"), ++row;
    int account = 0;
    for (const char *section : {"Income", "Expenses"}) {
        text(0, section), ++row;
        while (row < lxw_row_t(kWorkbookRows / 2 * (section[0] == 'I' ? 1 : 2)) - 12) {
            const std::string group = std::string(section) + " group " + std::to_string(row);
            text(0, group), ++row;
            for (int i = 0; i < 10; ++i, ++row, ++account) {
                text(0, "Account " + std::to_string(account));
                worksheet_write_number(sheet, row, 1, 1000.0 + account % 997 + 0.25, nullptr);
            }
            text(0, "Total for " + group), ++row;
        }
        text(0, std::string("Total for ") + section), ++row;
    }
    text(0, "Net Income"), ++row;
    workbook_close(workbook);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

// The memory the engine holds through operator new, now and at its peak since the last reset.
// The zip and XML libraries' own buffers (tens of kilobytes) are not counted.
std::atomic<int64_t> g_heldBytes{0};
std::atomic<int64_t> g_peakBytes{0};
// Counted only while the ledger benchmarks run: the count on every allocation slowed all the
// other benchmarks of this program (loading by a tenth).
std::atomic<bool> g_counting{false};

void ResetPeakMemory()
{
    g_peakBytes = g_heldBytes.load();
}

} // namespace

// Not inlined: the compiler would then see free() given what new returned, and warn.
[[gnu::noinline]] void *operator new(size_t size)
{
    void *p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    if (!g_counting.load(std::memory_order_relaxed))
        return p;
    const int64_t held = g_heldBytes += int64_t(malloc_usable_size(p));
    int64_t peak = g_peakBytes.load();
    while (held > peak && !g_peakBytes.compare_exchange_weak(peak, held)) { }
    return p;
}

[[gnu::noinline]] void operator delete(void *p) noexcept
{
    if (!p)
        return;
    if (g_counting.load(std::memory_order_relaxed))
        g_heldBytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void *p, size_t) noexcept
{
    operator delete(p);
}

namespace {

// Every format's export read whole; the 50,000-row QuickBooks Online workbook also says how
// much memory the reading takes at its peak, above what the process held before, per byte of
// the file ("peakPerFileByte").
void BM_ReadLedger(benchmark::State &state)
{
    const auto format = ImportFormat(state.range(0));
    const std::string bytes =
        format == ImportFormat::QuickBooksOnline ? MakeWorkbook() : MakeExport(format);
    size_t ledgers = 0;
    int64_t peak = 0;
    g_counting = true;
    for (auto _ : state) {
        ResetPeakMemory();
        const int64_t before = g_heldBytes.load();
        Import import;
        if (!import.Read(bytes, format)) {
            state.SkipWithError("the export was refused");
            break;
        }
        ledgers = import.Ledgers()->size();
        peak = std::max(peak, g_peakBytes.load() - before);
    }
    g_counting = false;
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
    state.counters["ledgers"] = double(ledgers);
    state.counters["fileBytes"] = double(bytes.size());
    state.counters["peakPerFileByte"] = double(peak) / double(bytes.size());
}
BENCHMARK(BM_ReadLedger)
    ->ArgName("format")
    ->Arg(int(ImportFormat::Generic))
    ->Arg(int(ImportFormat::QuickBooksReckon))
    ->Arg(int(ImportFormat::Xero))
    ->Arg(int(ImportFormat::QuickBooksOnline))
    ->Unit(benchmark::kMillisecond);

} // namespace
