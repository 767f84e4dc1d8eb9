/*
 * Checks at compile time that child accessors of the model follow the constness of their parent,
 * then counts at run time that a const and a mutable walk visit the same years. Each use of the
 * macro feeds one accessor expression to two constexpr helpers, so an overload with the wrong
 * constness stops the build instead of failing a test.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

using namespace Database;

// A const workbook must hand out only const children, so a function taking `const CPERT &`
// cannot change the figures; the non-const workbook still hands out changeable ones.
template<class Holder, class Call>
constexpr bool HandsOutConst(Call call)
{
    using Result = decltype(call(std::declval<const Holder &>()));
    // The reference is stripped first and the pointer second, so a const reference and a pointer
    // to const both come down to the const child type; is_const_v on either one unstripped is
    // false.
    return std::is_const_v<std::remove_pointer_t<std::remove_reference_t<Result>>>;
}
template<class Holder, class Call>
constexpr bool HandsOutMutable(Call call)
{
    using Result = decltype(call(std::declval<Holder &>()));
    return !std::is_const_v<std::remove_pointer_t<std::remove_reference_t<Result>>>;
}

// decltype(auto) keeps the reference an accessor returns; a plain auto return would copy the child
// and drop its const.
#define BOTH_WAYS(Holder, expression)                                                              \
    static_assert(HandsOutConst<Holder>([](auto &h) -> decltype(auto) { return expression; }));    \
    static_assert(HandsOutMutable<Holder>([](auto &h) -> decltype(auto) { return expression; }))

BOTH_WAYS(CPERT, h.GetTabView(0));
BOTH_WAYS(CPERT, h.ResolveAddress(ModelAddress{}));
BOTH_WAYS(CPERT, h.tabViews.At(0));
BOTH_WAYS(CPERT, h.tabViews.Last());
BOTH_WAYS(CPERT, *h.tabViews.begin());
BOTH_WAYS(CTabView, h.GetScenario(0));
BOTH_WAYS(CTabView, h.FindScenario(0));
BOTH_WAYS(CScenario, h.GetCompany(0));
BOTH_WAYS(CScenario, h.FindCompany(0));
BOTH_WAYS(CCompany, h.GetYear(0));
BOTH_WAYS(CCompany, h.GetTaxSetup(0));
BOTH_WAYS(CTaxSetup, h.GetRate(0));
BOTH_WAYS(CYear, h.GetItem(0, 0));
BOTH_WAYS(CYear, h.GetTaxSum(0));
BOTH_WAYS(CYear, h.GetTotalLine(0));
BOTH_WAYS(CYear, h.GetBank());
BOTH_WAYS(CYear, h.GetGraph(0));
BOTH_WAYS(CYear, h.GetNote(0));
BOTH_WAYS(Item::CNote, h.GetReference(0));

#undef BOTH_WAYS

TEST(Constness, ForEachHandsConstChildrenToAConstWorkbook)
{
    auto root = Fixture::Workbook(2, 2, 2);
    const CPERT &constRoot = *root;
    int constYears = 0;
    constRoot.ForEachYear([&](auto &year) {
        // The generic lambda is compiled for the type the walk passes, so the assertion tests that
        // type.
        static_assert(std::is_const_v<std::remove_reference_t<decltype(year)>>);
        ++constYears;
    });
    int years = 0;
    root->ForEachYear([&](auto &year) {
        static_assert(!std::is_const_v<std::remove_reference_t<decltype(year)>>);
        ++years;
    });
    // Consolidated plus two scenarios, each with the consolidated and two companies.
    EXPECT_EQ(constYears, 3 * 3 * 2);
    EXPECT_EQ(years, constYears);
}

} // namespace
