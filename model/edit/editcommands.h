#pragma once

#include "model/cpert.h"
#include "model/edit/scope.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

// The editing commands of the program as workbook operations: each takes what its dialog
// collected, changes the workbook and says what happened. The desktop program asks and shows;
// flowmere-cli edit calls the same functions, so both give the same workbook.
namespace Edit {

/** Where the user is: the selected tabs and statement line, as the main view reports them. */
struct Position
{
    int scenario = 0; // -1: the consolidated scenario tab
    int company = 0; // -1: the consolidated company tab
    int year = 0; // equal to the year count on the Graphs tab
    int kind = -1; // item kind of the selected line; -1 when no line is selected
    int item = -1;
};

enum class Command {
    AddScenario,
    EditScenario,
    RemoveScenario,
    AddCompany,
    EditCompany,
    RemoveCompany,
    AddYear,
    EditYear,
    RemoveYear,
    EditItem,
    AddItem,
    Import,
    DeleteItem,
    HideItem,
    UnhideItem,
    MergeItem,
};

/** Whether the command is offered at the position. */
bool IsEnabled(const Database::CPERT &root, const Position &at, Command command);

/** The outcome of a command. */
struct Outcome
{
    enum class Status {
        Done, // carried out (possibly with nothing to change)
        Refused, // the input or position does not allow it; nothing changed
        Failed, // the model failed; message is the text to show ("Failed to Delete")
    };
    Status status = Status::Done;
    std::string message; // why it was refused, or the failure text to show
    bool modified = false; // the document is to be marked modified
    // Tabs to select afterwards; -10 keeps the current one.
    int selectScenario = -10;
    int selectCompany = -10;
    int selectYear = -10;
    bool clearLine = false; // the statement line selection goes
    // What the command can have changed, for the undo step and the recalculation.
    Scope scope = Scope::Everything();

    bool Done() const { return status == Status::Done; }
};

// Scenarios and companies. copyFrom is the dialog's list index: 0 blank, k copies k - 1.
Outcome AddScenario(Database::CPERT &root, std::u16string_view name, int weighting, int copyFrom);
/** No weighting: every tab view takes the one tab view 0 shows. */
Outcome EditScenario(Database::CPERT &root, int index, std::u16string_view name,
                     std::optional<int> weighting);
Outcome RemoveScenario(Database::CPERT &root, int index);
Outcome AddCompany(Database::CPERT &root, std::u16string_view name, int copyFrom);
/** Renames; the companies keep their consolidation shares. */
Outcome EditCompany(Database::CPERT &root, int index, std::u16string_view name);
Outcome RemoveCompany(Database::CPERT &root, int index);

// Years.
struct YearInput
{
    int yearNumber = 2000;
    int startMonth = 0; // calendar month 0..11
    int months = 12;
    int copyMode = 0; // Add Year: 0 blank, 1 prior year
};
/** What the Add Year dialog proposes: after the last year, 12 months, blank. */
YearInput AddYearProposal(const Database::CPERT &root);
/** Adds a year with the proposal's number and start month. */
Outcome AddYear(Database::CPERT &root, int months, int copyMode);
/**
 * Edit Year on year y (the answer to the data-loss question taken as yes). A new year number
 * or start month is accepted for year 0 only; year 0 rebuilds the timeline and carries the
 * old figures over; the last year takes the month count; a middle year changes nothing.
 */
Outcome EditYear(Database::CPERT &root, int y, std::optional<int> yearNumber,
                 std::optional<int> startMonth, int months);
/** Every company's last year takes c months (1..12); months leaving the year are cleared. */
int SetLastYearMonths(Database::CPERT &root, int c);
Outcome RemoveYear(Database::CPERT &root, int index);

// Items.
/** Adds the item to every year; an empty name (before trimming) adds nothing. */
Outcome AddItem(Database::CPERT &root, std::u16string_view name, int kind);
Outcome DeleteItem(Database::CPERT &root, int kind, int index);
/** Merges item `from` into item `into` of the kind, in every year, and removes `from`. */
Outcome MergeItem(Database::CPERT &root, int kind, int from, int into);
/** The item index of the Merge Item list's entry at position (the selected item left out). */
inline int MergeTarget(int from, int position)
{
    // The highest int names no item either way; it stays as it is rather than overflow.
    return position >= from && position < std::numeric_limits<int>::max() ? position + 1 : position;
}
/** Names of the Merge Item list: the items of the kind but `from`, in order. */
std::vector<std::u16string> MergeCandidates(const Database::CPERT &root, int kind, int from);

/** The scopes of Hide For and Unhide, level by level. */
struct Scopes
{
    bool allScenarios = false;
    bool allCompanies = false;
    bool allYears = false;
};
/** Hides item (at.kind, at.item) of tab view 0 at every address in the scopes around `at`. */
Outcome HideItem(Database::CPERT &root, const Position &at, const Scopes &scopes);
/** Clears the hidden mark of the item at every address in the scopes around `at`. */
Outcome UnhideItem(Database::CPERT &root, const Position &at, const Scopes &scopes);

struct HiddenItem
{
    int kind = 0;
    int index = 0;
    std::u16string name;
};
/** The hidden items of a year of tab view 0, kind by kind from 0 to 10. */
std::vector<HiddenItem> HiddenItems(const Database::CPERT &root, int scenario, int company,
                                    int year);

/** The delete question for an address, by its deepest field. */
std::string DeleteQuestion(const Database::ModelAddress &address);

inline constexpr const char *kFailedToDelete = "Failed to Delete";
inline constexpr const char *kFailedToUnhide = "Failed to Unhide item";
inline constexpr const char *kDataLossQuestion =
    "Data will be lost in removed Months. Do you wish to continue?";

} // namespace Edit
