// Sheets laid out on worker threads come to the writer in order, each exactly once, with a
// layout's failure raised for its own sheet, and the workers never run far ahead.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "export/sheetqueue.h"

namespace {

using Export::PreparedSheet;
using Export::SheetLayout;
using Export::SheetQueue;

// A one-cell sheet named after its index; the later a sheet, the sooner it is made, so that
// workers finish out of order.
PreparedSheet Numbered(size_t i, size_t count)
{
    std::this_thread::sleep_for(std::chrono::microseconds(50 * ((count - i) % 7)));
    SheetLayout sheet(std::to_string(i), 1);
    sheet.At(0, 0) = Export::Cell::Text(std::to_string(i));
    return PreparedSheet(std::move(sheet));
}

class SheetQueueTest : public testing::TestWithParam<int>
{ };

TEST_P(SheetQueueTest, HandsEverySheetOverOnceAndInOrder)
{
    constexpr size_t kCount = 60;
    std::atomic<int> made[kCount] = {};
    SheetQueue queue(kCount, GetParam(), [&](size_t i) {
        made[i].fetch_add(1);
        return Numbered(i, kCount);
    });
    if (GetParam() == 1) {
        EXPECT_EQ(queue.Workers(), 0u);
    }
    for (size_t i = 0; i < kCount; ++i) {
        const PreparedSheet sheet = queue.Take(i);
        EXPECT_EQ(sheet.layout.name, std::to_string(i));
        EXPECT_EQ(sheet.layout.At(0, 0).text, std::to_string(i));
    }
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(made[i].load(), 1) << "sheet " << i;
}

TEST_P(SheetQueueTest, FailureComesWithItsOwnSheet)
{
    SheetQueue queue(20, GetParam(), [](size_t i) {
        if (i == 5)
            throw std::runtime_error("sheet 5");
        return Numbered(i, 20);
    });
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(queue.Take(i).layout.name, std::to_string(i));
    try {
        queue.Take(5);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "sheet 5");
    }
    // The sheets after it are still there for a caller that goes on.
    EXPECT_EQ(queue.Take(6).layout.name, "6");
}

TEST_P(SheetQueueTest, StoppingEarlyWaitsForTheWorkersAndMakesNoMore)
{
    std::atomic<int> made = 0;
    {
        SheetQueue queue(1000, GetParam(), [&](size_t i) {
            made.fetch_add(1);
            return Numbered(i, 1000);
        });
        queue.Take(0);
        queue.Take(1);
        // A writer that waits does not let the workers lay out the whole workbook.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_LE(made.load(), 2 + 2 * int(queue.Workers()));
    }
    const int afterwards = made.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(made.load(), afterwards);
}

INSTANTIATE_TEST_SUITE_P(Threads, SheetQueueTest, testing::Values(1, 2, 8),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::to_string(info.param);
                         });

} // namespace
