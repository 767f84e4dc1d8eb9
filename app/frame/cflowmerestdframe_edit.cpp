// The editing commands of the frame: menus, toolbars, enable rules, the context menu, the
// dialogs' commands, and undo and redo.
#include "app/frame/cflowmerestdframe.h"

#include "app/dialogs/cedit_item.h"
#include "app/dialogs/ctax_setup_dlg.h"
#include "app/dialogs/editdialogs.h"
#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "app/frame/editcommandtexts.h"
#include "app/frame/usersettings.h"
#include "app/widgets/messages.h"
#include "model/kinds.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

using Ui::Text;

namespace {

bool Ask(QWidget *parent, const QString &title, const QString &question)
{
    return Ui::AskYesNo(parent, QMessageBox::Question, title, question);
}

// Null covers both no workbook and a workbook without a root, so callers need a single check
// before they dereference it.
const Database::CPERT *RootOf(DocumentInterface &document)
{
    const Storage::Document *workbook = document.workbook();
    return workbook && workbook->root ? workbook->root.get() : nullptr;
}

// The context is named explicitly because a free function has no tr() of its own; the title is
// thus looked up among the frame's texts.
void ShowError(QWidget *parent, const QString &text)
{
    Ui::ShowMessage(parent, QMessageBox::Warning,
                    QCoreApplication::translate("CFlowmereStdFrame", "Error"), text);
}

} // namespace

// Makes each action once and shares it between menus, toolbars and the context menu, so enabling
// it in one place shows in all of them. The view and the Help and View menus must exist by now,
// and both toolbars must have been made.
void CFlowmereStdFrame::createEditCommands(QAction *displayOptions, QAction *exportToExcel)
{
    // Also records the action under its command number. updateCommands() enables actions from that
    // list and commandAction() looks them up there, so an action made without this helper gets
    // neither.
    auto command = [this](Edit::Command id, const Command::Texts &texts, auto slot) {
        QAction *action = MakeAction(this, texts);
        connect(action, &QAction::triggered, this, slot);
        m_commandActions.emplace_back(id, action);
        return action;
    };
    using C = Edit::Command;
    // Made without the helper, so Tax Setup stays enabled even with no workbook; taxSetup() checks
    // for one itself.
    QAction *taxSetupAction = MakeAction(this, Command::TaxSetup);
    connect(taxSetupAction, &QAction::triggered, this, [this] { taxSetup(); });
    QAction *import = command(C::Import, Command::Import, [this] { importData(); });
    // The order matters: three scenario, three company and three year commands, which the menu
    // loop below separates by position.
    QAction *cashflowCommands[] = {
        command(C::AddScenario, Command::AddScenario, [this] { addScenario(); }),
        command(C::EditScenario, Command::EditScenario,
                [this] { editScenario(view()->SelectedScenario()); }),
        command(C::RemoveScenario, Command::RemoveScenario, [this] { removeScenario(); }),
        command(C::AddCompany, Command::AddCompany, [this] { addCompany(); }),
        command(C::EditCompany, Command::EditCompany,
                [this] { editCompany(view()->SelectedCompany()); }),
        command(C::RemoveCompany, Command::RemoveCompany, [this] { removeCompany(); }),
        command(C::AddYear, Command::AddYear, [this] { addYear(); }),
        command(C::EditYear, Command::EditYear, [this] { editYear(view()->SelectedYear()); }),
        command(C::RemoveYear, Command::RemoveYear, [this] { removeYear(); }),
    };
    // setShortcuts() replaces the whole list, so the key that MakeAction gave is read back and
    // passed in again together with F2.
    QAction *editItemAction = command(C::EditItem, Command::EditItem, [this] { editItem(); });
    // F2, as in a spreadsheet; Enter on the line is the view's.
    editItemAction->setShortcuts({editItemAction->shortcut(), QKeySequence(Qt::Key_F2)});
    QAction *addItemAction = command(C::AddItem, Command::AddItem, [this] { addItem(); });
    QAction *merge = command(C::MergeItem, Command::MergeItem, [this] { mergeItem(); });
    QAction *remove = command(C::DeleteItem, Command::DeleteItem, [this] { deleteItem(); });
    QAction *hide = command(C::HideItem, Command::HideItem, [this] { hideItem(); });
    QAction *unhide = command(C::UnhideItem, Command::UnhideItem, [this] { unhideItem(); });

    // Menu mnemonics keep clear of the accelerators, which would otherwise make both keys
    // ambiguous and neither work.
    m_cashflowMenu = new QMenu(tr("Cashf&low"), this);
    m_cashflowMenu->addActions({taxSetupAction, displayOptions});
    m_cashflowMenu->addSeparator();
    m_cashflowMenu->addActions({import, exportToExcel});
    m_cashflowMenu->addSeparator();
    // The bounds follow the array above: separators come after entries 2 and 5, at the ends of the
    // scenario and company groups. Adding a command there means changing these numbers too.
    for (int i = 0; i < 9; ++i) {
        m_cashflowMenu->addAction(cashflowCommands[i]);
        if (i == 2 || i == 5)
            m_cashflowMenu->addSeparator();
    }
    // Each menu goes in directly before Help, so they appear in the order of insertion: Cashflow,
    // then Item.
    menuBar()->insertMenu(helpMenu()->menuAction(), m_cashflowMenu);

    m_itemMenu = new QMenu(tr("Ite&m"), this);
    m_itemMenu->addAction(editItemAction);
    m_itemMenu->addSeparator();
    m_itemMenu->addActions({addItemAction, merge, remove});
    m_itemMenu->addSeparator();
    m_itemMenu->addActions({hide, unhide});
    menuBar()->insertMenu(helpMenu()->menuAction(), m_itemMenu);

    // A row of their own, so that the window can still be made narrow.
    insertToolBarBreak(m_cashflowBar);
    QToolBar *cashflowBar = m_cashflowBar;
    // The constructor has already put Display Options on this bar. Adding an action again moves
    // it, so it ends up behind Tax Setup and does not appear twice.
    cashflowBar->addActions({taxSetupAction, displayOptions, import, exportToExcel});
    cashflowBar->addSeparator();
    for (QAction *action : cashflowCommands)
        cashflowBar->addAction(action);
    m_itemBar->addActions({editItemAction, addItemAction, merge, remove, hide, unhide});

    // Undo and redo, where users of every editor look for them.
    m_undoAction = MakeAction(this, Command::Undo);
    m_redoAction = MakeAction(this, Command::Redo);
    m_redoAction->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // Undo and redo are not in m_commandActions, because their state depends on the document's
    // history and not on the view's position.
    connect(m_undoAction, &QAction::triggered, this, [this] { undo(); });
    connect(m_redoAction, &QAction::triggered, this, [this] { redo(); });
    // No mnemonic: its letters are the accelerators of Edit Item, Delete Item, Import and
    // Tax Setup. F10 opens the menu bar, and the arrow keys reach it.
    auto *editMenu = new QMenu(tr("Edit"), this);
    editMenu->addActions({m_undoAction, m_redoAction});
    // Called while the Edit menu holds only undo and redo, so the cell commands follow them after
    // a separator.
    createCellCommands(editMenu);
    menuBar()->insertMenu(viewMenu()->menuAction(), editMenu);

    // Refreshed on opening, so a menu does not show the state of a position the user has just
    // left.
    for (QMenu *menu : {m_cashflowMenu, m_itemMenu, editMenu})
        connect(menu, &QMenu::aboutToShow, this, &CFlowmereStdFrame::updateCommands);
    // Toolbar buttons and shortcuts have no opening moment to hook into, so a timer refreshes them
    // four times a second. An action can therefore lag behind the selection by about a quarter of
    // a second.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &CFlowmereStdFrame::updateCommands);
    m_idleTimer->start();

    // The view's requests carry their own number, so they act on the tab or line they name even if
    // another one is selected.
    CFlowmereStdView *statement = view();
    connect(statement, &CFlowmereStdView::editScenarioRequested, this,
            [this](int scenario) { editScenario(scenario); });
    connect(statement, &CFlowmereStdView::editCompanyRequested, this,
            [this](int company) { editCompany(company); });
    connect(statement, &CFlowmereStdView::editYearRequested, this,
            [this](int year) { editYear(year); });
    connect(statement, &CFlowmereStdView::editItemRequested, this,
            [this](int kind, int index) { editItem(kind, index); });
    statement->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statement, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // The menu is made anew for each click and belongs to this handler. exec() returns once it
        // is closed; without deleteLater() the menus would pile up as children of the frame.
        if (QMenu *menu = contextMenuAt(point)) {
            menu->exec(view()->mapToGlobal(point));
            menu->deleteLater();
        }
    });
    // Sets the first state at once and does not leave it to the timer's first tick.
    updateCommands();
}

// Gives null for a command that was not registered in createEditCommands(), so a command offered
// in contextMenuAt() has to be registered there.
QAction *CFlowmereStdFrame::commandAction(Edit::Command command) const
{
    for (const auto &[id, action] : m_commandActions) {
        if (id == command)
            return action;
    }
    return nullptr;
}

// Kind and item are filled in only as a pair. If either is negative, both keep the defaults of
// Edit::Position, so a command does not see half an item.
Edit::Position CFlowmereStdFrame::position() const
{
    const CFlowmereStdView *statement = view();
    Edit::Position at{statement->SelectedScenario(), statement->SelectedCompany(),
                      statement->SelectedYear()};
    if (statement->SelectedItemKind() >= 0 && statement->SelectedItemIndex() >= 0) {
        at.kind = statement->SelectedItemKind();
        at.item = statement->SelectedItemIndex();
    }
    return at;
}

// Safe to call at any time and often: it only reads the document and the view and sets the state
// and texts of the actions.
void CFlowmereStdFrame::updateCommands()
{
    const Database::CPERT *root = RootOf(document());
    // When this is false, the test below stops before the root is dereferenced, and every
    // registered command is disabled.
    const bool open = root && hasActiveDocument();
    const Edit::Position at = position();
    for (const auto &[id, action] : m_commandActions)
        action->setEnabled(open && Edit::IsEnabled(*root, at, id));
    m_undoAction->setEnabled(document().canUndo());
    m_redoAction->setEnabled(document().canRedo());
    // The entry names the step: for a step called "Add Year" it reads "Undo Add Year". With
    // nothing to undo the plain text comes back, so no old name stays behind.
    m_undoAction->setText(document().canUndo() ? tr("&Undo %1").arg(document().undoName())
                                               : tr("&Undo"));
    m_redoAction->setText(document().canRedo() ? tr("&Redo %1").arg(document().redoName())
                                               : tr("&Redo"));
}

// Tabs are tried before the statement. The free space of a tab panel gives no menu, and neither
// does the rest of the view while no statement is shown. The caller has to dispose of the menu it
// gets.
QMenu *CFlowmereStdFrame::contextMenuAt(const QPoint &point)
{
    // The popup shows the shared actions and is not among the menus that refresh themselves on
    // opening, so the refresh is done here.
    updateCommands();
    const View::TabRows &tabs = view()->tabRows();
    std::vector<Edit::Command> commands;
    using C = Edit::Command;
    if (View::HitTab(tabs.scenarios, point) >= 0)
        commands = {C::AddScenario, C::EditScenario, C::RemoveScenario};
    else if (View::HitTab(tabs.companies, point) >= 0)
        commands = {C::AddCompany, C::EditCompany, C::RemoveCompany};
    else if (View::HitTab(tabs.years, point) >= 0)
        commands = {C::AddYear, C::EditYear, C::RemoveYear};
    auto *menu = new QMenu(this);
    if (!commands.empty()) {
        for (C id : commands)
            menu->addAction(commandAction(id));
        return menu;
    }
    // Reached when no single tab was hit, so a point inside one of the panels lies beside its tabs
    // and must not bring up the item commands.
    const bool onTabs = tabs.scenarioPanel.contains(point) || tabs.companyPanel.contains(point)
        || tabs.yearPanel.contains(point);
    if (!onTabs && view()->StatementShown()) {
        // Borrows the Item menu's actions, separators included. They belong to others, so deleting
        // the popup leaves them in place.
        menu->addActions(m_itemMenu->actions());
        return menu;
    }
    delete menu;
    return nullptr;
}

// The common end of the commands: commits first, so that the selections below refer to the
// workbook as it now stands, then reports and refreshes. The result is commit()'s, so a refused
// command gives false.
bool CFlowmereStdFrame::finish(EditTransaction &edit, const Edit::Outcome &outcome)
{
    const bool recorded = edit.commit(outcome);
    CFlowmereStdView *statement = view();
    // Compared with kNotGiven and not with zero, because only the selections that the command has
    // set are to move; the others stay where the user left them.
    if (outcome.selectScenario != Database::ModelAddress::kNotGiven)
        statement->SetSelectedScenario(outcome.selectScenario);
    if (outcome.selectCompany != Database::ModelAddress::kNotGiven)
        statement->SetSelectedCompany(outcome.selectCompany);
    if (outcome.selectYear != Database::ModelAddress::kNotGiven)
        statement->SetSelectedYear(outcome.selectYear);
    // Called without arguments, SelectItem() drops the selected line, which may no longer stand
    // for the same item after the change.
    if (outcome.clearLine)
        statement->SelectItem();
    // Only a failure that carries a text is shown; an outcome without one passes silently.
    if (outcome.status == Edit::Outcome::Status::Failed && !outcome.message.empty())
        ShowError(this, QString::fromStdString(outcome.message));
    statement->update();
    updateCommands();
    return recorded;
}

// The caller fills in only the part that is to go, such as the year alone, and the question is
// worded from that.
bool CFlowmereStdFrame::confirmDelete(const Database::ModelAddress &address)
{
    return Ask(this, tr("Confirmation"), QString::fromStdString(Edit::DeleteQuestion(address)));
}

bool CFlowmereStdFrame::addScenario()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    // The names are collected in scenario order for the dialog, whose choice of a source to copy
    // goes to Edit::AddScenario.
    QStringList names;
    for (int s = 0; s < root.ScenarioCount(); ++s)
        names << Text(root.GetTabView(0).GetScenario(s).name);
    Dialog::CScenarioDlg dialog({}, 0, names, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    EditTransaction edit(document(), tr("Add Scenario"));
    return finish(edit,
                  Edit::AddScenario(edit.root(), dialog.name().toStdU16String(), dialog.weighting(),
                                    dialog.copyFrom()));
}

bool CFlowmereStdFrame::editScenario(int scenario)
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    // The menu passes the view's selection, which can be negative, so the range is checked before
    // the scenario is read.
    if (scenario < 0 || scenario >= root.ScenarioCount())
        return false;
    const Database::CScenario &current = root.GetTabView(0).GetScenario(scenario);
    // No list of names is passed here: an existing scenario has nothing to copy from.
    Dialog::CScenarioDlg dialog(Text(current.name), current.weighting, std::nullopt, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    EditTransaction edit(document(), tr("Edit Scenario"));
    return finish(edit,
                  Edit::EditScenario(edit.root(), scenario, dialog.name().toStdU16String(),
                                     dialog.weighting()));
}

bool CFlowmereStdFrame::removeScenario()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    Database::ModelAddress address;
    address.scenario = view()->SelectedScenario();
    // Checked again although the action may be disabled, because the method can be called directly
    // and the action's state can be a moment old. The question is asked only if the command is
    // allowed.
    if (!Edit::IsEnabled(root, position(), Edit::Command::RemoveScenario)
        || !confirmDelete(address))
        return false;
    EditTransaction edit(document(), tr("Remove Scenario"));
    return finish(edit, Edit::RemoveScenario(edit.root(), address.scenario));
}

bool CFlowmereStdFrame::addCompany()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    QStringList names;
    // The names are read through scenario -1, so the list does not depend on which scenario is
    // selected.
    for (int c = 0; c < root.CompanyCount(); ++c)
        names << Text(root.GetTabView(0).GetScenario(-1).GetCompany(c).name);
    Dialog::CCompanyDlg dialog({}, names, 1.0, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    EditTransaction edit(document(), tr("Add Company"));
    return finish(edit,
                  Edit::AddCompany(edit.root(), dialog.name().toStdU16String(), dialog.copyFrom(),
                                   dialog.share()));
}

bool CFlowmereStdFrame::editCompany(int company)
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    // The selected scenario only supplies the name and share that the dialog starts with. The edit
    // itself is given the company's number alone.
    const int scenario = view()->SelectedScenario();
    if (company < 0 || company >= root.CompanyCount() || scenario < 0)
        return false;
    const Database::CCompany &current =
        root.GetTabView(0).GetScenario(scenario).GetCompany(company);
    Dialog::CCompanyDlg dialog(Text(current.name), std::nullopt, current.share, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    EditTransaction edit(document(), tr("Edit Company"));
    return finish(
        edit,
        Edit::EditCompany(edit.root(), company, dialog.name().toStdU16String(), dialog.share()));
}

bool CFlowmereStdFrame::removeCompany()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    Database::ModelAddress address;
    address.company = view()->SelectedCompany();
    // The rule comes first, so the user is not asked to confirm something that would then be
    // refused.
    if (!Edit::IsEnabled(root, position(), Edit::Command::RemoveCompany) || !confirmDelete(address))
        return false;
    EditTransaction edit(document(), tr("Remove Company"));
    return finish(edit, Edit::RemoveCompany(edit.root(), address.company));
}

bool CFlowmereStdFrame::addYear()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    // The proposal is drawn from the workbook's present years, so with none there is nothing to
    // offer.
    if (root.YearCount() == 0)
        return false;
    const Edit::YearInput proposal = Edit::AddYearProposal(root);
    Dialog::CYearDlg dialog(proposal.yearNumber, proposal.startMonth, proposal.months, false, true,
                            this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    EditTransaction edit(document(), tr("Add Year"));
    // Only the number of months and the copy mode come from the dialog; its year and start month
    // are not passed on.
    return finish(edit, Edit::AddYear(edit.root(), dialog.months(), dialog.copyMode()));
}

bool CFlowmereStdFrame::editYear(int year)
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    const int scenario = view()->SelectedScenario();
    const int company = view()->SelectedCompany();
    // The year's current values are read from one company in one scenario, so both have to be
    // ordinary selections here.
    if (year < 0 || year >= root.YearCount() || scenario < 0 || company < 0)
        return false;
    const Database::CYear &current =
        root.GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(year);
    // The remainder brings the start month into 0 to 11: a stored 14 is shown as 2. Only the first
    // year is opened with the flag that is true for year 0.
    Dialog::CYearDlg dialog(current.yearNumber, current.startMonth % 12, current.monthCount,
                            year == 0, false, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Asked after the dialog but before the transaction opens, so a "No" leaves the workbook alone
    // and drops what was entered.
    if (!Ask(this, tr("Warning"), QString::fromUtf8(Edit::kDataLossQuestion)))
        return false;
    // Only the first year passes on a number and a start month. For a later year both stay empty,
    // and just the count of months is handed over.
    std::optional<int> number;
    std::optional<int> start;
    if (year == 0) {
        number = dialog.year();
        start = dialog.startMonth();
    }
    EditTransaction edit(document(), tr("Edit Year"));
    return finish(edit, Edit::EditYear(edit.root(), year, number, start, dialog.months()));
}

bool CFlowmereStdFrame::removeYear()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    Database::ModelAddress address;
    address.year = view()->SelectedYear();
    if (!Edit::IsEnabled(root, position(), Edit::Command::RemoveYear) || !confirmDelete(address))
        return false;
    EditTransaction edit(document(), tr("Remove Year"));
    return finish(edit, Edit::RemoveYear(edit.root(), address.year));
}

// The dialog calls back for each item while it stays open, and every call is a transaction and an
// undo step of its own. The result is true once one of them was recorded, however the dialog is
// closed.
bool CFlowmereStdFrame::addItem()
{
    bool added = false;
    Dialog::CAddItemDlg dialog(
        [this, &added](const QString &name, int kind) {
            EditTransaction edit(document(), tr("Add Item"));
            if (edit.isOpen())
                added |= finish(edit, Edit::AddItem(edit.root(), name.toStdU16String(), kind));
        },
        this);
    dialog.exec();
    return added;
}

bool CFlowmereStdFrame::editItem()
{
    const Edit::Position at = position();
    return editItem(at.kind, at.item);
}

// Opens no transaction, since the dialog is given the document itself. The result says that the
// dialog was shown, not that something changed.
bool CFlowmereStdFrame::editItem(int kind, int index)
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook || !hasActiveDocument())
        return false;
    const Edit::Position at = position();
    if (!Edit::IsEnabled(*workbook, at, Edit::Command::EditItem))
        return false;
    // A line that shows no item of its own (or none selected) opens the bank account.
    if (kind < 0 || index < 0 || kind >= Item::kTotal || index >= workbook->ItemCount(kind)) {
        // Both values are replaced together, because an index from one kind means nothing in
        // another. With four items of a kind, index 4 is already outside and leads here.
        kind = Item::kBank;
        index = 0;
    }
    CFlowmereStdView *statement = view();
    // The line is deselected before the dialog opens, so the statement shows none while the dialog
    // is up.
    statement->SelectItem();
    // Scenario, company and year come from the view, but the item comes from the arguments, which
    // may differ from the selected line.
    const Edit::ItemPlace place{at.scenario, at.company, at.year, {kind, index}};
    // Through the callback the dialog can move the statement's tabs while it is open, so the view
    // behind it follows the place being edited.
    Dialog::CEdit_Item dialog(
        document(), place,
        [statement](int scenario, int company, int year) {
            statement->SetSelectedScenario(scenario);
            statement->SetSelectedCompany(company);
            statement->SetSelectedYear(year);
        },
        this);
    dialog.setCurrencySymbol(CurrencySymbol(settings()));
    dialog.exec();
    statement->update();
    updateCommands();
    return true;
}

bool CFlowmereStdFrame::deleteItem()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    const Edit::Position at = position();
    if (!Edit::IsEnabled(root, at, Edit::Command::DeleteItem))
        return false;
    // Only the item is named, with no scenario, company or year, and the deletion below is given
    // just the same two numbers.
    Database::ModelAddress address;
    address.kind = at.kind;
    address.item = at.item;
    if (!confirmDelete(address))
        return false;
    EditTransaction edit(document(), tr("Delete Item"));
    return finish(edit, Edit::DeleteItem(edit.root(), at.kind, at.item));
}

bool CFlowmereStdFrame::hideItem()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    const Edit::Position at = position();
    if (!Edit::IsEnabled(root, at, Edit::Command::HideItem))
        return false;
    Dialog::CHideForDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Dialog::ScopeChoice scopes = dialog.scopes();
    EditTransaction edit(document(), tr("Hide Item"));
    // The position names the item and the place; the three choices from the dialog say whether to
    // go beyond it to all scenarios, companies or years.
    return finish(edit,
                  Edit::HideItem(edit.root(), at,
                                 {scopes.allScenarios, scopes.allCompanies, scopes.allYears}));
}

bool CFlowmereStdFrame::unhideItem()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    // Taken once before the dialog opens. The list and every later unhide use this same place, so
    // that row numbers keep their meaning.
    const Edit::Position at = position();
    QList<Dialog::CUnhideDlg::Row> rows;
    for (const Edit::HiddenItem &hidden : Edit::HiddenItems(root, at.scenario, at.company, at.year))
        rows.append({Text(hidden.name), Text(Item::kKindNames[size_t(hidden.kind)])});
    bool changed = false;
    Dialog::CUnhideDlg dialog(
        rows,
        [&](int row, Dialog::ScopeChoice scopes) {
            EditTransaction edit(document(), tr("Unhide Item"));
            if (!edit.isOpen())
                return false;
            // The row's item, found again: the list was made from the same walk.
            const auto hidden =
                Edit::HiddenItems(*RootOf(document()), at.scenario, at.company, at.year);
            // The row counts in the list as it is now. After row 0 of three has been unhidden, the
            // former row 1 is found at row 0, and a former row 2 would be out of range, so the
            // dialog's rows have to keep step.
            if (row < 0 || row >= int(hidden.size())) {
                ShowError(this, tr("Failed to Unhide"));
                return false;
            }
            const Edit::Position item{at.scenario, at.company, at.year, hidden[size_t(row)].kind,
                                      hidden[size_t(row)].index};
            const Edit::Outcome outcome = Edit::UnhideItem(
                edit.root(), item, {scopes.allScenarios, scopes.allCompanies, scopes.allYears});
            changed |= finish(edit, outcome);
            // The dialog is told whether this one unhide succeeded, while the method's own result
            // gathers whether a step was recorded in any of them.
            return outcome.Done();
        },
        this);
    dialog.exec();
    return changed;
}

bool CFlowmereStdFrame::mergeItem()
{
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return false;
    const Database::CPERT &root = *workbook;
    const Edit::Position at = position();
    if (!Edit::IsEnabled(root, at, Edit::Command::MergeItem))
        return false;
    QStringList names;
    for (const std::u16string &name : Edit::MergeCandidates(root, at.kind, at.item))
        names << Text(name);
    Dialog::CMergeItemDlg dialog(names, this);
    // Accepting with nothing chosen counts as a cancel, because a negative position names no
    // target.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedPosition() < 0)
        return false;
    // The dialog gives a place in the list of candidates, not an item number. Edit::MergeTarget
    // turns it into one, for which it needs the number of the item being merged.
    EditTransaction edit(document(), tr("Merge Item"));
    return finish(edit,
                  Edit::MergeItem(edit.root(), at.kind, at.item,
                                  Edit::MergeTarget(at.item, dialog.selectedPosition())));
}

bool CFlowmereStdFrame::taxSetup()
{
    if (!RootOf(document()))
        return false;
    Dialog::CTax_Setup_Dlg dialog(document(), this);
    // The dialog makes its own edits ("&Save && Close" at least one, which marks the
    // document modified).
    const bool saved = dialog.exec() == QDialog::Accepted;
    // Done after a cancel as well, since the dialog records its changes itself and may have made
    // some before it was closed.
    view()->update();
    updateCommands();
    return saved;
}

void CFlowmereStdFrame::afterUndoRedo()
{
    // The tabs and line shown may be gone in the state brought back.
    CFlowmereStdView *statement = view();
    const Database::CPERT *workbook = RootOf(document());
    if (!workbook)
        return;
    const Database::CPERT &root = *workbook;
    // Only numbers past the end are reset. With scenario 3 selected and three scenarios left, the
    // first one is shown; a negative selection passes unchanged.
    if (statement->SelectedScenario() >= root.ScenarioCount())
        statement->SetSelectedScenario(0);
    if (statement->SelectedCompany() >= root.CompanyCount())
        statement->SetSelectedCompany(0);
    // Compared with > and not >=, so a selection equal to the count stays: with three years 3 is
    // kept and 4 goes back to 0. bridge() also reckons with a selection one past the last year.
    if (statement->SelectedYear() > root.YearCount())
        statement->SetSelectedYear(0);
    // Dropped in every case: an item number may still be in range and yet mean a different item in
    // the restored state.
    statement->SelectItem();
    updateCommands();
}

bool CFlowmereStdFrame::undo()
{
    // When the document reports that nothing was undone, the selection is left as it is.
    if (!document().undo())
        return false;
    afterUndoRedo();
    return true;
}

bool CFlowmereStdFrame::redo()
{
    if (!document().redo())
        return false;
    afterUndoRedo();
    return true;
}
