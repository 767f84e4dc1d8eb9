#pragma once

#include "app/dialogs/displayoptions.h"
#include "storage/recovery.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace Edit {
class Scope;
}
namespace Storage {
struct Document;
}

// Why an operation on the document failed, as the user is to be told.
struct DocumentError
{
    QString title; // empty: the program's name
    QString text;
};

// The paper margins of the document in millimetres, measured from the paper's edge.
struct PageMargins
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const PageMargins &) const = default;
};

// Everything the frame needs from the one document of the program. The frame owns the user's
// side of each operation (prompts, file dialogs, messages, the recent-file list, the modified
// flag after a load, a save or a new document); the document owns the workbook and its files.
class DocumentInterface
{
public:
    virtual ~DocumentInterface() = default; // a normal end of the program: delete the recovery copy

    // The data file's name without folder, or "Untitled" ("Untitled.cfs" for a restored copy of
    // a document that was never saved).
    virtual QString title() const = 0;
    virtual QString path() const = 0; // the data file's full path; empty when never saved

    virtual bool isModified() const = 0;
    // Only the flag: every change of the workbook is an EditTransaction, whose commit marks
    // the document modified. True is for a document that is unsaved work without an edit (a
    // restored recovery copy); it refreshes the recovery copy and notifies the change handler.
    virtual void setModified(bool modified) = 0;

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    // The step an undo (redo) takes back (again).
    virtual QString undoName() const = 0;
    virtual QString redoName() const = 0;
    // Bring back the workbook exactly as it was before (after) the step; the modified flag
    // follows whether that is the saved state. False when there is nothing to undo (redo).
    virtual bool undo() = 0;
    virtual bool redo() = 0;

    // Each returns the error to show, or nothing on success.
    virtual std::optional<DocumentError> newDocument(int region) = 0;
    virtual std::optional<DocumentError> open(const QString &path) = 0;
    // Stores the document into path, which becomes its path (Save and Save As).
    virtual std::optional<DocumentError> save(const QString &path) = 0;

    // Run after every new document and load: when a recovery copy was loaded, turns the document
    // back into the document of its data file (path, copy deleted) and says what was restored.
    virtual std::optional<Storage::RestoredCopy> restoreCheck() = 0;

    // Each setter below is one edit of its own, an undo step named like the control that sets
    // it ("Font", "Font Size", "Zoom", "Display Options", "Page Setup").
    virtual QString fontName() const = 0;
    virtual void setFontName(const QString &name) = 0;
    virtual int fontSize() const = 0; // tenths of a point
    virtual void setFontSize(int tenths) = 0;
    virtual int zoom() const = 0; // percent
    virtual void setZoom(int percent) = 0;

    virtual DisplayOptions displayOptions() const = 0;
    // Stores the tax mode (converting the figures), brackets, cents and percentage column.
    virtual void setDisplayOptions(const DisplayOptions &options) = 0;

    virtual PageMargins margins() const = 0;
    // Stores all four together.
    virtual void setMargins(const PageMargins &margins) = 0;

    // The workbook the statement view draws, recalculated; null when there is none to draw. It
    // stays the same object for the document's life, while new documents and loads replace its
    // contents. Only an EditTransaction changes it.
    virtual const Storage::Document *workbook() const = 0;

    // Called once for every change the view must show (each marking as modified); the frame
    // redraws on it.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

protected:
    // The edit transaction's side: the workbook to change (null when there is none), the
    // commit of its change as one step, and the taking back of a change never committed.
    friend class EditTransaction;
    virtual Storage::Document *editableWorkbook() = 0;
    virtual void commitEdit(const QString &name, const Edit::Scope &scope) = 0;
    virtual void revertEdit() = 0;

    void notifyChanged() const
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};
