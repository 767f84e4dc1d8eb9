#pragma once

class QAction;
class QObject;
class QWidget;

// The texts of the program's commands: menu text (a tab before the shortcut shown), the prompt
// (status bar text, a line break, then the tooltip) and the accelerator key.
namespace Command {

struct Texts
{
    const char *menu;
    const char *prompt;
    const char *key;
};

inline constexpr Texts FileNew{"&New\tCtrl+N", "Create a new document\nNew", "Ctrl+N"};
inline constexpr Texts FileOpen{"&Open...\tCtrl+O", "Open an existing document\nOpen", "Ctrl+O"};
inline constexpr Texts FileSave{"&Save\tCtrl+S", "Save the active document\nSave", "Ctrl+S"};
inline constexpr Texts FileSaveAs{
    "Save &As...", "Save the active document with a new name\nSave As", "Ctrl+Shift+S"};
inline constexpr Texts FilePrint{"&Print...\tCtrl+P", "Print the active document\nPrint", "Ctrl+P"};
inline constexpr Texts FilePrintPreview{"Print Pre&view", "Display full pages\nPrint Preview", ""};
inline constexpr Texts FilePrintSetup{"P&rint Setup...",
                                      "Change the printer and printing options\nPrint Setup", ""};
inline constexpr Texts FilePageSetup{"Page Setup", "", ""};
inline constexpr Texts FileExportPdf{
    "Export PDF...", "Write the pages Print would print to a PDF file\nExport PDF", ""};
inline constexpr Texts FileExportStatementCsv{
    "Export Statement (CSV)...",
    "Write the statement shown to a file of comma-separated values\nExport Statement", ""};
inline constexpr Texts RecentFile{"", "Open this document", ""};
inline constexpr Texts AppExit{"E&xit", "Quit the application; prompts to save documents\nExit",
                               "Ctrl+Q"};

inline constexpr Texts ViewFileToolbar{"&File Toolbar",
                                       "Show/Hide File Toolbar\nShow/Hide File Toolbar", ""};
inline constexpr Texts ViewFontToolbar{"F&ont Toolbar",
                                       "Show/Hide Font Toolbar\nShow/Hide Font Toolbar", ""};
inline constexpr Texts ViewCashflowToolbar{
    "&Cashflow Toolbar", "Show/Hide Cashflow Toolbar\nShow/Hide Cashflow Toolbar", ""};
inline constexpr Texts ViewItemToolbar{"&Item Toolbar",
                                       "Show/Hide Item Toolbar\nShow/Hide Item Toolbar", ""};
inline constexpr Texts ViewStatusBar{"&Status Bar", "Show or hide the status bar\nToggle StatusBar",
                                     ""};

inline constexpr Texts ViewCompareWith{
    "Compare &With...",
    "Show the statement as its differences from a baseline workbook\nCompare With", ""};
inline constexpr Texts ViewStopComparing{"Stop Com&paring",
                                         "Show the statement itself again\nStop Comparing", ""};

inline constexpr Texts DisplayOptionsDialog{
    "Display &Options \tAlt+O", "Display Options\nChange the current display options", "Alt+O"};
inline constexpr Texts ExportToExcel{"Export To E&xcel \tAlt+X", "Excel Export\nExport to Excel",
                                     "Alt+X"};

inline constexpr Texts AppAbout{"&About Flowmere Standard...",
                                "Display program information, version number and copyright\nAbout",
                                ""};
inline constexpr Texts CheckForUpdates{"Check For Updates", "", ""};
inline constexpr Texts HelpTopics{"&Help Topics", "List Help topics\nHelp Topics", ""};
inline constexpr Texts Help{"", "Display help for current task or command\nHelp", "F1"};
inline constexpr Texts ContextHelp{
    "", "Display help for clicked on buttons, menus and windows\nHelp", "Shift+F1"};

inline constexpr Texts FontList{"", "Font\nFont", ""};
inline constexpr Texts FontSizeList{"", "Font Size\nFont Size", ""};
inline constexpr Texts ZoomList{"", "Zoom\nZoom", ""};

} // namespace Command

// Gives an action its command's text, shortcut, status prompt, tooltip and "What's This?" help.
void ApplyTexts(QAction *action, const Command::Texts &texts);
QAction *MakeAction(QObject *parent, const Command::Texts &texts);
// For controls that are not actions (the Font toolbar's lists).
void ApplyPrompt(QWidget *widget, const Command::Texts &texts);
