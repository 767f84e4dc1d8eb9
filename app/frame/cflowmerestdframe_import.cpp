// The Import command of the frame: the importer dialog, then the posting of the chosen month
// through the document's edit transaction.
#include "app/frame/cflowmerestdframe.h"

#include "app/dialogs/cflowmereimporterdlg.h"
#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "app/frame/usersettings.h"
#include "import/importpreview.h"
#include "import/importsession.h"
#include "import/posting.h"
#include "model/modelerror.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QMessageBox>

namespace {

// The view need not end in a null character, so its length is passed along instead of letting
// fromUtf16 look for a terminator.
QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

// Returns true only once a posting has been committed. A missing workbook, a disabled command, a
// cancelled dialog and a failed posting all return false.
bool CFlowmereStdFrame::importData()
{
    const Storage::Document *workbook = document().workbook();
    if (!workbook || !workbook->root || !hasActiveDocument())
        return false;
    const Edit::Position at = position();
    if (!Edit::IsEnabled(*workbook->root, at, Edit::Command::Import))
        return false;
    const int company = at.company;

    // Declared outside the try block because the dialog takes it over further down. A ModelError
    // while opening, such as from a position the model rejects, ends the command without a
    // message.
    Import::ImportSession session;
    try {
        session = Import::ImportSession::Open(*workbook->root, company, at.year);
    } catch (const Database::ModelError &) {
        return false;
    }
    session.SetCurrencySymbol(CurrencySymbol(settings()).toStdU16String());

    // The hooks run while the dialog is open and let it act on the frame without knowing it. They
    // capture the company by value, so they stay on the one chosen at the start even if the view
    // moves.
    Dialog::CFlowmereImporterDlg::Hooks hooks;
    hooks.yearChosen = [this](int year) {
        view()->SetSelectedYear(year);
        view()->update();
    };
    hooks.addItem = [this, company]() {
        addItem();
        // The item list is made again from the company as it is now.
        std::vector<Import::FlowmereLedger> items;
        // The workbook is fetched again after the new item is added, not reused from the start of
        // the command. If the lookup throws, the dialog gets an empty list.
        const Storage::Document *now = document().workbook();
        try {
            if (now && now->root) {
                items = Import::ImportSession::ItemsOf(
                    now->root->GetTabView(0).GetScenario(0).GetCompany(company).GetYear(
                        view()->SelectedYear()));
            }
        } catch (const Database::ModelError &) { }
        return items;
    };
    hooks.saveMatchings = [this, company](const Import::ImportSession &current) {
        // Remembered with the company for the next import, so the file keeps them.
        EditTransaction edit(document(), QStringLiteral("Save Matchings"));
        if (!edit.isOpen())
            return;
        current.SaveMatchings(edit.root(), company);
        const Database::CCompany *first = nullptr;
        try {
            first = &edit.root().GetTabView(0).GetScenario(0).GetCompany(company);
        } catch (const Database::ModelError &) { }
        // Only the one company is marked as changed. If it cannot be looked up, the scope widens
        // to everything, so no view of the change is missed.
        edit.commit(first ? Edit::Scope::Companies({first}) : Edit::Scope::Everything());
    };
    hooks.preview =
        [this,
         company](const Import::ImportSession &current) -> std::optional<Import::ImportPreview> {
        const Storage::Document *now = document().workbook();
        if (!now || !now->root)
            return std::nullopt;
        try {
            return Import::PreviewImport(*now->root, company, current);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };

    // The session and hooks are moved into the dialog, so from here on the session must be read
    // through dialog.session(). Matchings saved by the hook are committed in their own transaction
    // and remain even if the dialog is cancelled.
    Dialog::CFlowmereImporterDlg dialog(std::move(session), std::move(hooks), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // All or nothing: a posting that does not go through whole is never committed, and the
    // transaction takes back what it posted.
    EditTransaction edit(document(), QStringLiteral("Import"));
    if (!edit.isOpen())
        return false;
    // Zero is the only success value. Starting at 1 means the edit counts as failed until
    // ImportIntoMonth says otherwise.
    int status = 1;
    try {
        status = Import::ImportIntoMonth(edit.root(), company, dialog.session().Outcome(),
                                         [this](const std::u16string &message) {
                                             QMessageBox box(QMessageBox::Warning,
                                                             QStringLiteral("Warning"),
                                                             Text(message), QMessageBox::Ok, this);
                                             box.exec();
                                         });
    } catch (const std::exception &) {
        status = 1;
    }
    if (status != 0) {
        // Cancelled before the message box opens, so the forecast is already back to its old state
        // when the text says it is unchanged.
        edit.cancel();
        const QString why = status == Import::kPostingBeyondLimit
            ? QString::fromUtf8(Archive::kMoneyLimitMessage) + QStringLiteral(". ")
            : QString();
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Error"),
            why + QStringLiteral("The import could not be posted; the forecast is unchanged."),
            QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    edit.commit(Edit::Scope::Everything());
    view()->update();
    updateCommands();
    return true;
}
