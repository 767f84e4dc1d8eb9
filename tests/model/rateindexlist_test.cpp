#include "model/rateindexlist.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using Item::RateIndexList;

namespace {

// Random edits applied to a list and to a std::vector side by side, across the four entries
// kept in place and beyond: the two must hold the same entries after every step, and copies
// and moves must leave both sides as a vector's would.
TEST(RateIndexList, BehavesLikeAVectorInPlaceAndOnTheHeap)
{
    std::mt19937 random(11);
    for (int run = 0; run < 200; ++run) {
        RateIndexList list;
        std::vector<int32_t> mirror;
        for (int step = 0; step < 40; ++step) {
            const auto value = int32_t(random() % 100) - 1;
            const size_t at = mirror.empty() ? 0 : random() % (mirror.size() + 1);
            switch (random() % 7) {
            case 0:
            case 1:
                list.push_back(value);
                mirror.push_back(value);
                break;
            case 2:
                list.insert(list.begin() + at, value);
                mirror.insert(mirror.begin() + long(at), value);
                break;
            case 3:
                if (at < mirror.size()) {
                    list.erase(list.begin() + at);
                    mirror.erase(mirror.begin() + long(at));
                }
                break;
            case 4: {
                const size_t count = random() % 9;
                list.assign(count, value);
                mirror.assign(count, value);
                break;
            }
            case 5: {
                RateIndexList copy = list;
                list = RateIndexList();
                ASSERT_TRUE(list.empty());
                list = copy;
                ASSERT_EQ(copy, mirror);
                break;
            }
            default: {
                RateIndexList moved(std::move(list));
                ASSERT_TRUE(list.empty()); // NOLINT: a moved-from list is empty and usable
                list = std::move(moved);
                break;
            }
            }
            ASSERT_EQ(list, mirror) << "run " << run << ", step " << step;
            ASSERT_EQ(list.size(), mirror.size());
        }
    }
}

TEST(RateIndexList, ComparesByItsEntries)
{
    const RateIndexList few = {2, -1};
    const RateIndexList many = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(few, (RateIndexList(std::vector<int32_t>{2, -1})));
    EXPECT_EQ(many, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_NE(few, (std::vector<int32_t>{2}));
    EXPECT_NE(many, (RateIndexList{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(RateIndexList(3, -1), (std::vector<int32_t>{-1, -1, -1}));
}

} // namespace
