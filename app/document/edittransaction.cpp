/*
 * Ties one change of the workbook to the lifetime of an object. The constructor fetches the
 * workbook, and the first commit or revert sets m_finished, which turns later ones, the
 * destructor's included, into no-ops.
 */
#include "app/document/edittransaction.h"

#include "app/document/documentinterface.h"
#include "storage/document.h"

EditTransaction::EditTransaction(DocumentInterface &document, QString name)
    : m_document(document)
    , m_name(std::move(name))
    , m_workbook(document.editableWorkbook())
{
    // A workbook without a root counts as not open, so root() has something to dereference
    // whenever isOpen() holds.
    if (m_workbook && !m_workbook->root)
        m_workbook = nullptr;
}

EditTransaction::~EditTransaction()
{
    if (!m_finished)
        revert();
}

Storage::Document &EditTransaction::document()
{
    m_touched = true;
    return *m_workbook;
}

Database::CPERT &EditTransaction::root()
{
    return *document().root;
}

bool EditTransaction::commit(const Edit::Scope &scope)
{
    if (m_finished || !m_workbook)
        return false;
    m_finished = true;
    m_document.commitEdit(m_name, scope);
    return true;
}

bool EditTransaction::commit(const Edit::Outcome &outcome)
{
    if (outcome.Done() && outcome.modified)
        return commit(outcome.scope);
    // Finishing here spares the reload that the destructor's revert would cause.
    if (outcome.Done())
        m_finished = true; // carried out with nothing to change
    else
        revert();
    return false;
}

void EditTransaction::revert()
{
    if (m_finished)
        return;
    m_finished = true;
    // A workbook never handed out cannot have changed.
    if (m_touched && m_workbook)
        m_document.revertEdit();
}
