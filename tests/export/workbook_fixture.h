#pragma once

#include <memory>
#include <string>

#include "export/exporter.h"
#include "export/formula.h"
#include "export/sheetlayout.h"
#include "model/items.h"
#include "model/workbook.h"

namespace ExportFixture {

/**
 * A workbook built the way the program builds one: tab view, consolidated scenario and
 * company, one year 2026 from April, company "Acme Ltd" and scenario "Base" (weighting 1),
 * Percentage Column on and tax-exclusive figures. Taxes and items are added by the tests;
 * figures are set directly, as a recalculation would leave them.
 */
struct Book
{
    explicit Book(int monthCount = 12)
    {
        root->AddTabView(u"Default", 0);
        root->AddScenario(u"Consolidated", 0, 0);
        root->AddCompany(u"Consolidated", 1.0, 0);
        root->AddYear(2026, 3, monthCount, 1);
        root->AddCompany(u"Acme Ltd", 1.0, 0);
        root->AddScenario(u"Base", 1, 0);
        root->showPercentage = 1;
        root->SetTaxMode(1);
    }

    /** A tax in every company, with rate codes. */
    void AddTax(const char16_t *name, std::initializer_list<const char16_t *> codes = {})
    {
        root->AddTax(name, 0, 2, 1, false);
        const int tax = root->GetTabView(0).GetScenario(-1).GetCompany(-1).taxSetups.Count() - 1;
        for (const char16_t *code : codes)
            root->AddRate(tax, code);
    }

    /** An item of kind in every year; returns the ordinary year's copy. */
    template<class T = Item::CItem>
    T &Add(int kind, const char16_t *name)
    {
        root->AddItem(name, kind);
        return dynamic_cast<T &>(*Year().items[size_t(kind)].Last());
    }

    Database::CYear &Year(int scenario = 0, int company = 0) const
    {
        return root->GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(0);
    }

    /** The sheet of a year; consolidated when either index is -1. */
    Export::SheetLayout Sheet(int scenario = 0, int company = 0, int64_t lastModified = -1) const
    {
        return Export::LayOutSheet(*root, {scenario, company, 0, u"2026;Base;Acme Ltd"},
                                   lastModified);
    }

    std::unique_ptr<Database::CPERT> root = std::make_unique<Database::CPERT>();
};

inline Item::MonthArray Months(int64_t each)
{
    Item::MonthArray values;
    values.fill(each);
    return values;
}

/** What a cell shows in a test's expectation: its text, its R1C1 formula, or its number. */
inline std::string Shown(const Export::Cell &cell)
{
    switch (cell.kind) {
    case Export::CellKind::Text:
    case Export::CellKind::Formula:
        return cell.text;
    case Export::CellKind::Number: {
        std::string text = std::to_string(cell.value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    default:
        return "";
    }
}

/** The A1 form of the formula of the cell at address. */
inline std::string A1(const Export::SheetLayout &sheet, const std::string &address)
{
    int row = 0, column = 0;
    Export::ParseCellAddress(address, row, column);
    return Export::FormulaToA1(sheet.At(row, column).text, row, column);
}

/** Column A from row 1 to the last row, one text per row ("" for none). */
inline std::vector<std::string> Labels(const Export::SheetLayout &sheet)
{
    std::vector<std::string> labels;
    for (int r = 0; r < sheet.RowCount(); ++r)
        labels.push_back(Shown(sheet.At(r, 0)));
    return labels;
}

} // namespace ExportFixture
