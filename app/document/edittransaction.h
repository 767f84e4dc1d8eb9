#pragma once

#include "model/edit/editcommands.h"
#include "model/edit/scope.h"

#include <QString>

class DocumentInterface;

namespace Storage {
struct Document;
}

/**
 * One edit of the open workbook, and the only way to change it. A command opens one with its
 * step name, changes the workbook through it, and commits once with what it changed:
 *
 *     EditTransaction edit(document(), QStringLiteral("Add Year"));
 *     if (!edit.isOpen())
 *         return false; // no workbook
 *     edit.commit(Edit::AddYear(edit.root(), months, copyMode)); // an Edit::Outcome
 *
 * or, for a change made field by field:
 *
 *     EditTransaction edit(document(), QStringLiteral("Page Setup"));
 *     edit.root().marginTop = top;
 *     edit.commit(Edit::Scope::Presentation());
 *
 * The commit records the undo step ("Undo Add Year"), stamps the modification time, marks what
 * changed for the recalculation, refreshes the recovery copy and tells the views, all once. An
 * edit that is not committed — refused or failed by the model, an exception, an early return —
 * is taken back when the transaction goes: the workbook returns to the last step, and the
 * modified flag and the history stay as they were. Ask for the workbook only once the user has
 * confirmed: taking an edit back reloads the workbook.
 */
class EditTransaction
{
public:
    EditTransaction(DocumentInterface &document, QString name);
    ~EditTransaction();
    EditTransaction(const EditTransaction &) = delete;
    EditTransaction &operator=(const EditTransaction &) = delete;

    /** There is a workbook to edit. */
    bool isOpen() const { return m_workbook != nullptr; }
    /** The workbook with its presentation settings; only while isOpen(). */
    Storage::Document &document();
    Database::CPERT &root();

    /** Records the edit as one step; true when it was recorded (the first commit). */
    bool commit(const Edit::Scope &scope);
    /**
     * Commits a model operation's outcome: a change is recorded with the outcome's scope; a
     * refusal or failure is taken back at once. True when a step was recorded.
     */
    bool commit(const Edit::Outcome &outcome);

    /** Takes the edit back now rather than when the transaction goes. */
    void cancel() { revert(); }

private:
    void revert();

    DocumentInterface &m_document;
    QString m_name;
    Storage::Document *m_workbook;
    bool m_touched = false; // the workbook was handed out
    bool m_finished = false; // committed or taken back
};
