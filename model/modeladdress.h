#pragma once

#include <cstdint>

namespace Database {

/** The address of one object of the workbook; -10 marks a field that is not given. */
struct ModelAddress
{
    static constexpr int32_t kNotGiven = -10;

    int32_t tabView = kNotGiven;
    int32_t scenario = kNotGiven; // -1 = the consolidated scenario
    int32_t company = kNotGiven; // -1 = the consolidated company
    int32_t year = kNotGiven;
    int32_t graph = kNotGiven;
    int32_t kind = kNotGiven;
    int32_t item = kNotGiven;

    // Stepping, for keyboard navigation and the item editor's previous/next buttons. The
    // "previous" steps (and NextKind past 10) raise ModelError with their texts.
    // A next step from the highest int32 stays there.
    void NextTabView();
    void NextScenario();
    void NextCompany();
    void NextYear();
    void NextGraph();
    void NextItem();
    void NextKind();
    void PreviousTabView();
    void PreviousScenario();
    void PreviousCompany();
    void PreviousYear();
    void PreviousGraph();
    void PreviousItem();
    void PreviousKind();

    friend bool operator==(const ModelAddress &, const ModelAddress &) = default;
};

/** True when all seven fields are equal. */
inline bool EqualAddress(const ModelAddress &a, const ModelAddress &b)
{
    return a == b;
}

} // namespace Database
