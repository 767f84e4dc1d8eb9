#pragma once

#include "app/frame/commands.h"

// The texts of the commands that change the workbook, and of undo and redo.
namespace Command {

inline constexpr Texts TaxSetup{"&Tax Setup \tAlt+T", "Setup Tax\nSetup Tax", "Alt+T"};
inline constexpr Texts Import{"&Import \tAlt+I", "Import\nImport data file", "Alt+I"};
inline constexpr Texts AddScenario{"Add &Scenario \tAlt+S",
                                   "Add Scenario\nAdd a Scenario to the Cashflow", "Alt+S"};
inline constexpr Texts EditScenario{"Edit Scenario \tAlt+Shift+S",
                                    "Edit Scenario\nEdit the currently selected Scenario",
                                    "Alt+Shift+S"};
inline constexpr Texts RemoveScenario{"Remove Scenario \tCtrl+Alt+Shift+S",
                                      "Remove Scenario\nRemove the current Scenario from the "
                                      "Cashflow",
                                      "Ctrl+Alt+Shift+S"};
inline constexpr Texts AddCompany{"Add &Company \tAlt+C",
                                  "Add Company\nAdd a Company to the Cashflow", "Alt+C"};
inline constexpr Texts EditCompany{"Edit Company \tAlt+Shift+C",
                                   "Edit Company\nEdit the currently selected Company",
                                   "Alt+Shift+C"};
inline constexpr Texts RemoveCompany{"Remove Company \tCtrl+Alt+Shift+C",
                                     "Remove Company\nRemove the current Company from the Cashflow",
                                     "Ctrl+Alt+Shift+C"};
inline constexpr Texts AddYear{"Add &Year \tAlt+Y", "Add Year\nAdd a Year to the Cashflow",
                               "Alt+Y"};
inline constexpr Texts EditYear{"Edit Year \tAlt+Shift+Y",
                                "Edit Year\nEdit the currently selected Year", "Alt+Shift+Y"};
inline constexpr Texts RemoveYear{"Remove Year \tCtrl+Alt+Shift+Y",
                                  "Remove Year\nRemove the currently selected Year",
                                  "Ctrl+Alt+Shift+Y"};
inline constexpr Texts EditItem{"&Edit Item \tAlt+E", "Edit Item\nEdit an item in the Cashflow",
                                "Alt+E"};
inline constexpr Texts AddItem{"&Add Item \tAlt+A", "Add Item\nAdd an item to the Cashflow",
                               "Alt+A"};
// No accelerator: Alt+M opens the Item menu, whose M then merges.
inline constexpr Texts MergeItem{"&Merge Item \tAlt+M",
                                 "Merge Item\nMerge an item in the Cashflow with another", ""};
inline constexpr Texts DeleteItem{"&Delete Item  \tAlt+D",
                                  "Delete Item\nDelete an item in the Cashflow", "Alt+D"};
inline constexpr Texts HideItem{"&Hide Item \tAlt+H", "Hide Item\nHide the selected item", "Alt+H"};
inline constexpr Texts UnhideItem{"&Unhide Item \tAlt+U", "Unhide Item\nUnhide a hidden item",
                                  "Alt+U"};
inline constexpr Texts Undo{"&Undo\tCtrl+Z", "Undo the last change\nUndo", "Ctrl+Z"};
inline constexpr Texts Redo{"&Redo\tCtrl+Shift+Z", "Redo the change undone last\nRedo",
                            "Ctrl+Shift+Z"};
// The statement's cells; their keys act only while the statement has the keyboard.
inline constexpr Texts CopyFigures{"&Copy Figures\tCtrl+C",
                                   "Copy the selected figures as a block of cells\nCopy", "Ctrl+C"};
inline constexpr Texts PasteFigures{"&Paste Figures\tCtrl+V",
                                    "Paste a block of figures from the selected cell on\nPaste",
                                    "Ctrl+V"};
inline constexpr Texts ClearFigures{"C&lear Figures\tDel", "Clear the selected figures\nClear",
                                    "Del"};
inline constexpr Texts FillRight{"Fill &Right\tCtrl+R",
                                 "Copy the first month of the selection to its other months\n"
                                 "Fill Right",
                                 "Ctrl+R"};
inline constexpr Texts FillDown{"Fill &Down\tCtrl+D",
                                "Copy the first line of the selection to its other lines\n"
                                "Fill Down",
                                "Ctrl+D"};

} // namespace Command
