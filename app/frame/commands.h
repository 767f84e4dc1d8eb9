/*
 * Keeps the wording and keys of commands as compile-time constants, apart from the code that
 * builds menus and toolbars. A constant is handed to MakeAction or ApplyTexts to set up an action,
 * or to ApplyPrompt for a widget that needs just the help texts. An empty string means that the
 * command has no such text. The constants are inline, so every source file that includes them
 * shares one object.
 */
#pragma once

#include <QtGlobal>

class QAction;
class QObject;
class QWidget;

// The texts of the program's commands: menu text (a tab before the shortcut shown), the prompt
// (status bar text, a line break, then the tooltip) and the accelerator key.
namespace Command {

// The constants fill this by position: menu, prompt, key. The pointers refer to string literals,
// which live as long as the program, so copying a Texts is cheap. Use "" for a missing text, not a
// null pointer, because ApplyTexts reads the first character of key without a check.
struct Texts
{
    // The letter after "&" is the mnemonic. When empty, ApplyTexts keeps the text the action
    // already has.
    const char *menu;
    const char *prompt;
    // Parsed as a portable QKeySequence, so it needs Qt's English key names. The shortcut comes
    // from here and not from the text after the tab in menu.
    const char *key;
};

// ApplyTexts cuts the menu text at the tab, index 4, leaving "&New"; the prompt splits into the
// status text "Create a new document" and the tooltip "New". QT_TRANSLATE_NOOP yields the plain
// literal and merely marks it for Qt's translation tools, which is why it can stand in a
// constexpr.
inline constexpr Texts FileNew{QT_TRANSLATE_NOOP("Command", "&New\tCtrl+N"),
                               QT_TRANSLATE_NOOP("Command", "Create a new document\nNew"),
                               "Ctrl+N"};
inline constexpr Texts FileOpen{QT_TRANSLATE_NOOP("Command", "&Open...\tCtrl+O"),
                                QT_TRANSLATE_NOOP("Command", "Open an existing document\nOpen"),
                                "Ctrl+O"};
inline constexpr Texts FileSave{QT_TRANSLATE_NOOP("Command", "&Save\tCtrl+S"),
                                QT_TRANSLATE_NOOP("Command", "Save the active document\nSave"),
                                "Ctrl+S"};
// No tab here, so the menu text is taken whole; the action still gets Ctrl+Shift+S from the key.
inline constexpr Texts FileSaveAs{
    QT_TRANSLATE_NOOP("Command", "Save &As..."),
    QT_TRANSLATE_NOOP("Command", "Save the active document with a new name\nSave As"),
    "Ctrl+Shift+S"};
inline constexpr Texts FilePrint{QT_TRANSLATE_NOOP("Command", "&Print...\tCtrl+P"),
                                 QT_TRANSLATE_NOOP("Command", "Print the active document\nPrint"),
                                 "Ctrl+P"};
inline constexpr Texts FilePrintPreview{
    QT_TRANSLATE_NOOP("Command", "Print Pre&view"),
    QT_TRANSLATE_NOOP("Command", "Display full pages\nPrint Preview"), ""};
inline constexpr Texts FilePrintSetup{
    QT_TRANSLATE_NOOP("Command", "P&rint Setup..."),
    QT_TRANSLATE_NOOP("Command", "Change the printer and printing options\nPrint Setup"), ""};
// With an empty prompt the status text is empty too, and QAction falls back to its own text for
// the tooltip.
inline constexpr Texts FilePageSetup{QT_TRANSLATE_NOOP("Command", "Page Setup"), "", ""};
inline constexpr Texts FileExportPdf{
    QT_TRANSLATE_NOOP("Command", "Export PDF..."),
    QT_TRANSLATE_NOOP("Command", "Write the pages Print would print to a PDF file\nExport PDF"),
    ""};
inline constexpr Texts FileExportStatementCsv{
    QT_TRANSLATE_NOOP("Command", "Export Statement (CSV)..."),
    QT_TRANSLATE_NOOP(
        "Command",
        "Write the statement shown to a file of comma-separated values\nExport Statement"),
    ""};
// The empty menu text lets an action keep a text set elsewhere when ApplyTexts runs on it. The
// prompt has no line break, so it is used for both the status bar and the tooltip.
inline constexpr Texts RecentFile{"", QT_TRANSLATE_NOOP("Command", "Open this document"), ""};
inline constexpr Texts AppExit{
    QT_TRANSLATE_NOOP("Command", "E&xit"),
    QT_TRANSLATE_NOOP("Command", "Quit the application; prompts to save documents\nExit"),
    "Ctrl+Q"};

// The mnemonics of the View texts (F, O, C, I, S, W, P) all differ. Keep a new one distinct within
// its menu, since Qt does not trigger an entry directly when two share a letter.
inline constexpr Texts ViewFileToolbar{
    QT_TRANSLATE_NOOP("Command", "&File Toolbar"),
    QT_TRANSLATE_NOOP("Command", "Show/Hide File Toolbar\nShow/Hide File Toolbar"), ""};
inline constexpr Texts ViewFontToolbar{
    QT_TRANSLATE_NOOP("Command", "F&ont Toolbar"),
    QT_TRANSLATE_NOOP("Command", "Show/Hide Font Toolbar\nShow/Hide Font Toolbar"), ""};
inline constexpr Texts ViewCashflowToolbar{
    QT_TRANSLATE_NOOP("Command", "&Cashflow Toolbar"),
    QT_TRANSLATE_NOOP("Command", "Show/Hide Cashflow Toolbar\nShow/Hide Cashflow Toolbar"), ""};
inline constexpr Texts ViewItemToolbar{
    QT_TRANSLATE_NOOP("Command", "&Item Toolbar"),
    QT_TRANSLATE_NOOP("Command", "Show/Hide Item Toolbar\nShow/Hide Item Toolbar"), ""};
inline constexpr Texts ViewStatusBar{
    QT_TRANSLATE_NOOP("Command", "&Status Bar"),
    QT_TRANSLATE_NOOP("Command", "Show or hide the status bar\nToggle StatusBar"), ""};

inline constexpr Texts ViewCompareWith{
    QT_TRANSLATE_NOOP("Command", "Compare &With..."),
    QT_TRANSLATE_NOOP(
        "Command", "Show the statement as its differences from a baseline workbook\nCompare With"),
    ""};
inline constexpr Texts ViewStopComparing{
    QT_TRANSLATE_NOOP("Command", "Stop Com&paring"),
    QT_TRANSLATE_NOOP("Command", "Show the statement itself again\nStop Comparing"), ""};

inline constexpr Texts DisplayOptionsDialog{
    QT_TRANSLATE_NOOP("Command", "Display &Options \tAlt+O"),
    QT_TRANSLATE_NOOP("Command", "Display Options\nChange the current display options"), "Alt+O"};
inline constexpr Texts ExportToExcel{QT_TRANSLATE_NOOP("Command", "Export To E&xcel \tAlt+X"),
                                     QT_TRANSLATE_NOOP("Command", "Excel Export\nExport to Excel"),
                                     "Alt+X"};

inline constexpr Texts AppAbout{
    QT_TRANSLATE_NOOP("Command", "&About Flowmere Standard..."),
    QT_TRANSLATE_NOOP("Command",
                      "Display program information, version number and copyright\nAbout"),
    ""};
inline constexpr Texts CheckForUpdates{QT_TRANSLATE_NOOP("Command", "Check For Updates"), "", ""};
inline constexpr Texts HelpTopics{QT_TRANSLATE_NOOP("Command", "&Help Topics"),
                                  QT_TRANSLATE_NOOP("Command", "List Help topics\nHelp Topics"),
                                  ""};
// Has no menu text, so ApplyTexts sets the F1 shortcut and the prompt texts but not the action's
// text.
inline constexpr Texts Help{
    "", QT_TRANSLATE_NOOP("Command", "Display help for current task or command\nHelp"), "F1"};
inline constexpr Texts ContextHelp{
    "",
    QT_TRANSLATE_NOOP("Command", "Display help for clicked on buttons, menus and windows\nHelp"),
    "Shift+F1"};

// The three lists are combo boxes and get their texts through ApplyPrompt, which reads neither
// menu nor key.
inline constexpr Texts FontList{"", QT_TRANSLATE_NOOP("Command", "Font\nFont"), ""};
inline constexpr Texts FontSizeList{"", QT_TRANSLATE_NOOP("Command", "Font Size\nFont Size"), ""};
inline constexpr Texts ZoomList{"", QT_TRANSLATE_NOOP("Command", "Zoom\nZoom"), ""};

} // namespace Command

// Gives an action its command's text, shortcut, status prompt, tooltip and "What's This?" help.
void ApplyTexts(QAction *action, const Command::Texts &texts);
// Returns a new action owned by parent with the texts already applied; connecting it is left to
// the caller.
QAction *MakeAction(QObject *parent, const Command::Texts &texts);
// For controls that are not actions (the Font toolbar's lists).
void ApplyPrompt(QWidget *widget, const Command::Texts &texts);
