#pragma once

// A synthetic workbook whose every entered amount and rate lies near the 64-bit limits, as a
// data file may hold them: the figures derived from it leave the range everywhere.

#include "model/items.h"
#include "model/tax.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "storage/synthetic.h"

#include <cstdint>

namespace HugeWorkbook {

// 5e16 currency units: what a month of a damaged or hostile file may hold.
inline constexpr int64_t kHuge = 5'000'000'000'000'000'000;
// Close to the limit, and still an amount the loader accepts.
inline constexpr int64_t kNearLimit = 9'000'000'000'000'000'000;

// A value for month m of a field: large of both signs.
inline int64_t Value(size_t m, int salt)
{
    switch ((m + size_t(salt)) % 4) {
    case 0:
        return kHuge;
    case 1:
        return -kHuge;
    case 2:
        return kNearLimit;
    default:
        return -kNearLimit;
    }
}

inline void Fill(Item::MonthArray &values, int salt)
{
    for (size_t m = 0; m < 12; ++m)
        values[m] = Value(m, salt);
}

inline void MakeHuge(Storage::Document &document, bool taxInclusive)
{
    Database::CTabView &tab = document.root->GetTabView(0);
    tab.taxMode = taxInclusive ? 0 : 1;
    tab.ForEachCompany([](Database::CCompany &company) {
        for (const auto &setup : company.taxSetups) {
            for (const auto &rate : setup->rates) {
                for (const auto &sub : rate->subRates)
                    sub->rate = kHuge;
            }
        }
    });
    int salt = 0;
    tab.ForEachYear([&](Database::CYear &year) {
        for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
            for (const auto &entry : year.items[size_t(kind)]) {
                ++salt;
                if (auto *item = Item::ItemCast<Item::CItem>(entry)) {
                    Fill(item->expected, salt);
                    Fill(item->actual, salt + 1);
                    Fill(item->percentage, salt + 2);
                    // Every way of deriving a forecast, so each product is taken.
                    for (size_t m = 0; m < 12; ++m)
                        item->basis[m] = int32_t((m + size_t(salt)) % 4);
                } else if (auto *bank = Item::ItemCast<Item::CBank>(entry)) {
                    bank->openingExpected = Value(0, salt);
                    bank->openingActual = Value(1, salt);
                    Fill(bank->expectedAdjustment, salt);
                    Fill(bank->actualAdjustment, salt + 1);
                    Fill(bank->overdraftLimit, salt + 2);
                    Fill(bank->overdraftRate, salt + 3);
                    Fill(bank->excessRate, salt);
                    Fill(bank->creditRate, salt + 1);
                    Fill(bank->actualCreditInterest, salt + 2);
                    Fill(bank->actualDebitInterest, salt + 3);
                } else if (auto *loan = Item::ItemCast<Item::CLoan>(entry)) {
                    loan->openingExpected = Value(0, salt);
                    loan->openingActual = Value(1, salt);
                    Fill(loan->expectedAdvance, salt);
                    Fill(loan->interestRate, salt + 1);
                    Fill(loan->expectedPayment, salt + 2);
                    Fill(loan->actualAdvance, salt + 3);
                    Fill(loan->actualInterest, salt);
                    Fill(loan->actualPayment, salt + 1);
                    Fill(loan->expectedAdjustment, salt + 2);
                    Fill(loan->actualAdjustment, salt + 3);
                } else if (auto *tax = Item::ItemCast<Item::CTaxSum>(entry)) {
                    Fill(tax->expectedAdjustments, salt);
                    Fill(tax->actualAdjustments, salt + 1);
                }
            }
        }
    });
}

} // namespace HugeWorkbook
