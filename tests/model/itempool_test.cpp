#include "model/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using Item::CBaseItem;
using Item::CItem;
using Item::PooledItems;

namespace {

void Fill(CItem &item, int64_t n)
{
    for (int m = 0; m < 12; ++m) {
        item.expected[size_t(m)] = n * 100 + m;
        item.actual[size_t(m)] = -n;
    }
    item.taxRateIndex.assign(size_t(n % 5), int32_t(n));
}

bool Holds(const CItem &item, int64_t n)
{
    for (int m = 0; m < 12; ++m) {
        if (item.expected[size_t(m)] != n * 100 + m || item.actual[size_t(m)] != -n)
            return false;
    }
    return item.taxRateIndex == std::vector<int32_t>(size_t(n % 5), int32_t(n));
}

// Enough items for several blocks, made inside a pool and outside one, then destroyed in a
// random order, partly after the pool has ended and partly on another thread: no item may
// overlap another, and each keeps its figures until it goes.
TEST(PooledItems, ItemsKeepTheirFiguresWhereverAndWheneverTheyAreDestroyed)
{
    std::vector<std::unique_ptr<CBaseItem>> items;
    {
        const PooledItems pool;
        for (int64_t n = 0; n < 12000; ++n) {
            auto item = std::make_unique<CItem>();
            Fill(*item, n);
            items.push_back(std::move(item));
        }
        {
            const PooledItems inner; // a nested pool takes over, then hands back
            auto item = std::make_unique<CItem>();
            Fill(*item, 12000);
            items.push_back(std::move(item));
        }
        auto item = std::make_unique<CItem>();
        Fill(*item, 12001);
        items.push_back(std::move(item));
    }
    auto item = std::make_unique<CItem>(); // from the heap
    Fill(*item, 12002);
    items.push_back(std::move(item));

    for (size_t n = 0; n < items.size(); ++n)
        ASSERT_TRUE(Holds(*Item::ItemCast<CItem>(items[n].get()), int64_t(n))) << n;

    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const size_t half = order.size() / 2;
    for (size_t i = 0; i < half; ++i)
        items[order[i]].reset();
    for (size_t n = 0; n < items.size(); ++n) {
        if (items[n]) {
            ASSERT_TRUE(Holds(*Item::ItemCast<CItem>(items[n].get()), int64_t(n))) << n;
        }
    }
    std::thread([&] {
        for (size_t i = half; i < order.size(); ++i)
            items[order[i]].reset();
    }).join();
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](const auto &p) { return !p; }));
}

} // namespace
