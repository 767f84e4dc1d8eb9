/*
 * Extends the Command namespace with the editing commands, using the same Texts record and the
 * same route through ApplyTexts or MakeAction. The keys follow a scheme: Alt with a letter for
 * setup, adding and item commands, more modifiers for editing and removing, and Ctrl for undo,
 * redo and the statement's cells. No key is used twice here or in commands.h. Keep it so, because
 * Qt triggers neither of two actions whose shortcuts are ambiguous in the same context.
 */
#pragma once

#include "app/frame/commands.h"

// The texts of the commands that change the workbook, and of undo and redo.
namespace Command {

// Both halves of the prompt are the same, so status bar and tooltip read alike.
inline constexpr Texts TaxSetup{QT_TRANSLATE_NOOP("Command", "&Tax Setup \tAlt+T"),
                                QT_TRANSLATE_NOOP("Command", "Setup Tax\nSetup Tax"), "Alt+T"};
// The part before the line break goes to the status bar, here "Import", and the part after it to
// the tooltip, "Import data file".
inline constexpr Texts Import{QT_TRANSLATE_NOOP("Command", "&Import \tAlt+I"),
                              QT_TRANSLATE_NOOP("Command", "Import\nImport data file"), "Alt+I"};
// Scenario, company and year share one pattern on their initial letter: Alt adds, Alt+Shift edits,
// Ctrl+Alt+Shift removes. A change to one key should be weighed against the other eight.
inline constexpr Texts AddScenario{
    QT_TRANSLATE_NOOP("Command", "Add &Scenario \tAlt+S"),
    QT_TRANSLATE_NOOP("Command", "Add Scenario\nAdd a Scenario to the Cashflow"), "Alt+S"};
inline constexpr Texts EditScenario{
    QT_TRANSLATE_NOOP("Command", "Edit Scenario \tAlt+Shift+S"),
    QT_TRANSLATE_NOOP("Command", "Edit Scenario\nEdit the currently selected Scenario"),
    "Alt+Shift+S"};
// The compiler joins the two adjacent literals into one string, so the space that ends the first
// piece is what separates "the" from "Cashflow".
inline constexpr Texts RemoveScenario{
    QT_TRANSLATE_NOOP("Command", "Remove Scenario \tCtrl+Alt+Shift+S"),
    QT_TRANSLATE_NOOP("Command",
                      "Remove Scenario\nRemove the current Scenario from the "
                      "Cashflow"),
    "Ctrl+Alt+Shift+S"};
// Alt+C does not clash with the Ctrl+C of CopyFigures: the modifiers are part of the key sequence.
inline constexpr Texts AddCompany{
    QT_TRANSLATE_NOOP("Command", "Add &Company \tAlt+C"),
    QT_TRANSLATE_NOOP("Command", "Add Company\nAdd a Company to the Cashflow"), "Alt+C"};
inline constexpr Texts EditCompany{
    QT_TRANSLATE_NOOP("Command", "Edit Company \tAlt+Shift+C"),
    QT_TRANSLATE_NOOP("Command", "Edit Company\nEdit the currently selected Company"),
    "Alt+Shift+C"};
inline constexpr Texts RemoveCompany{
    QT_TRANSLATE_NOOP("Command", "Remove Company \tCtrl+Alt+Shift+C"),
    QT_TRANSLATE_NOOP("Command", "Remove Company\nRemove the current Company from the Cashflow"),
    "Ctrl+Alt+Shift+C"};
// The year commands repeat the scenario pattern with Y, from Alt+Y to Ctrl+Alt+Shift+Y.
inline constexpr Texts AddYear{QT_TRANSLATE_NOOP("Command", "Add &Year \tAlt+Y"),
                               QT_TRANSLATE_NOOP("Command", "Add Year\nAdd a Year to the Cashflow"),
                               "Alt+Y"};
inline constexpr Texts EditYear{
    QT_TRANSLATE_NOOP("Command", "Edit Year \tAlt+Shift+Y"),
    QT_TRANSLATE_NOOP("Command", "Edit Year\nEdit the currently selected Year"), "Alt+Shift+Y"};
inline constexpr Texts RemoveYear{
    QT_TRANSLATE_NOOP("Command", "Remove Year \tCtrl+Alt+Shift+Y"),
    QT_TRANSLATE_NOOP("Command", "Remove Year\nRemove the currently selected Year"),
    "Ctrl+Alt+Shift+Y"};
// The item commands do not stack modifiers: each that has a key uses Alt with its own letter, E,
// A, D, H or U.
inline constexpr Texts EditItem{
    QT_TRANSLATE_NOOP("Command", "&Edit Item \tAlt+E"),
    QT_TRANSLATE_NOOP("Command", "Edit Item\nEdit an item in the Cashflow"), "Alt+E"};
inline constexpr Texts AddItem{
    QT_TRANSLATE_NOOP("Command", "&Add Item \tAlt+A"),
    QT_TRANSLATE_NOOP("Command", "Add Item\nAdd an item to the Cashflow"), "Alt+A"};
// No accelerator: Alt+M opens the Item menu, whose M then merges.
inline constexpr Texts MergeItem{
    QT_TRANSLATE_NOOP("Command", "&Merge Item \tAlt+M"),
    QT_TRANSLATE_NOOP("Command", "Merge Item\nMerge an item in the Cashflow with another"), ""};
// Alt+D deletes an item while Ctrl+D is FillDown, so the modifier alone tells the two apart.
inline constexpr Texts DeleteItem{
    QT_TRANSLATE_NOOP("Command", "&Delete Item  \tAlt+D"),
    QT_TRANSLATE_NOOP("Command", "Delete Item\nDelete an item in the Cashflow"), "Alt+D"};
inline constexpr Texts HideItem{QT_TRANSLATE_NOOP("Command", "&Hide Item \tAlt+H"),
                                QT_TRANSLATE_NOOP("Command", "Hide Item\nHide the selected item"),
                                "Alt+H"};
inline constexpr Texts UnhideItem{QT_TRANSLATE_NOOP("Command", "&Unhide Item \tAlt+U"),
                                  QT_TRANSLATE_NOOP("Command", "Unhide Item\nUnhide a hidden item"),
                                  "Alt+U"};
// The key is a fixed string and not QKeySequence::Undo, so it does not follow the platform's own
// list of undo keys.
inline constexpr Texts Undo{QT_TRANSLATE_NOOP("Command", "&Undo\tCtrl+Z"),
                            QT_TRANSLATE_NOOP("Command", "Undo the last change\nUndo"), "Ctrl+Z"};
// Must stay in step with Undo: the same letter with Shift added.
inline constexpr Texts Redo{QT_TRANSLATE_NOOP("Command", "&Redo\tCtrl+Shift+Z"),
                            QT_TRANSLATE_NOOP("Command", "Redo the change undone last\nRedo"),
                            "Ctrl+Shift+Z"};
// The statement's cells; their keys act only while the statement has the keyboard.
inline constexpr Texts CopyFigures{
    QT_TRANSLATE_NOOP("Command", "&Copy Figures\tCtrl+C"),
    QT_TRANSLATE_NOOP("Command", "Copy the selected figures as a block of cells\nCopy"), "Ctrl+C"};
// The tab and the key after it are cut off by ApplyTexts, leaving "&Paste Figures"; the menu then
// shows the key from the third field. Change both places together so that the texts agree.
inline constexpr Texts PasteFigures{
    QT_TRANSLATE_NOOP("Command", "&Paste Figures\tCtrl+V"),
    QT_TRANSLATE_NOOP("Command", "Paste a block of figures from the selected cell on\nPaste"),
    "Ctrl+V"};
// "Del" is Qt's portable name for the Delete key. The mnemonic is L, since C is taken by Copy
// Figures.
inline constexpr Texts ClearFigures{
    QT_TRANSLATE_NOOP("Command", "C&lear Figures\tDel"),
    QT_TRANSLATE_NOOP("Command", "Clear the selected figures\nClear"), "Del"};
// The "\n" that ends the first literal is the separator SplitPrompt looks for; without it the
// joined sentence would become both status text and tooltip.
inline constexpr Texts FillRight{
    QT_TRANSLATE_NOOP("Command", "Fill &Right\tCtrl+R"),
    QT_TRANSLATE_NOOP("Command",
                      "Copy the first month of the selection to its other months\n"
                      "Fill Right"),
    "Ctrl+R"};
// Its prompt is built like that of FillRight, with the tooltip "Fill Down" after the line break.
inline constexpr Texts FillDown{
    QT_TRANSLATE_NOOP("Command", "Fill &Down\tCtrl+D"),
    QT_TRANSLATE_NOOP("Command",
                      "Copy the first line of the selection to its other lines\n"
                      "Fill Down"),
    "Ctrl+D"};

} // namespace Command
