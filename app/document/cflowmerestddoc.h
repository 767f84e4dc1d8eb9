#pragma once

#include "app/document/documentinterface.h"
#include "storage/recoverywriter.h"

#include "storage/datafile.h"
#include "storage/document.h"
#include "storage/edithistory.h"

#include <QTimer>

// Reads a data file whole into into; the error to show the user when it cannot be read (into
// is then left as it was).
std::optional<DocumentError>
ReadDataFile(const QString &path, Storage::Document &into,
             std::shared_ptr<const FileIo::FileBytes> *bytesRead = nullptr);

// The program's one document: the workbook with its presentation settings, its data file and
// its recovery copy in the data folder. Every load is all or nothing, so a file that cannot be
// read leaves the open document as it was.
class CFlowmereStdDoc : public DocumentInterface
{
public:
    // dataFolder ends with a separator; recovery copies go there. beforeReplace runs on every
    // save just before the written file replaces the old one (see Storage::BeforeReplace).
    explicit CFlowmereStdDoc(QString dataFolder, Storage::BeforeReplace beforeReplace = {});
    ~CFlowmereStdDoc() override;

    QString title() const override;
    QString path() const override { return m_path; }

    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override;

    // False while the undo history still builds its first state after an open.
    bool historyReady() const { return m_history.FirstStateReady(); }
    bool canUndo() const override { return m_history.CanUndo(); }
    bool canRedo() const override { return m_history.CanRedo(); }
    QString undoName() const override { return QString::fromStdString(m_history.UndoName()); }
    QString redoName() const override { return QString::fromStdString(m_history.RedoName()); }
    bool undo() override;
    bool redo() override;

    std::optional<DocumentError> newDocument(int region) override;
    std::optional<DocumentError> open(const QString &path) override;
    std::optional<DocumentError> save(const QString &path) override;
    std::optional<Storage::RestoredCopy> restoreCheck() override;

    QString fontName() const override;
    void setFontName(const QString &name) override;
    int fontSize() const override { return m_document.fontSize; }
    void setFontSize(int tenths) override;
    int zoom() const override { return m_document.zoom; }
    void setZoom(int percent) override;

    DisplayOptions displayOptions() const override;
    void setDisplayOptions(const DisplayOptions &options) override;

    PageMargins margins() const override;
    void setMargins(const PageMargins &margins) override;

    const Storage::Document *workbook() const override { return &m_document; }
    QString takeRecoveryProblem() override;

    const Storage::Document &document() const { return m_document; }

    // Waits until the recovery copy being written in the background is on disk.
    void settleRecovery();

protected:
    // The edit transaction's side.
    // Waits for the last step's companies to be stored before anything changes the workbook.
    Storage::Document *editableWorkbook() override;
    void commitEdit(const QString &name, const Edit::Scope &scope) override;
    void revertEdit() override;

private:
    // From this stored size on, recovery copies are written behind the edit.
    static constexpr size_t kWriteBehindFrom = size_t(1) << 20;

    // Refreshes the recovery copy and tells the frame to redraw.
    void changed();
    // Tells the workbook what the last step, undo or redo changed, and recalculates that.
    void markChanged();
    void recalculate();
    // After a new document or a load: its state is the only one in the history.
    void resetHistory();
    // Takes the companies of the last step, stored in the background, into the history.
    void settleHistory();
    // One step back or forward; the document follows the history's clean state.
    bool travel(bool (Storage::EditHistory::*move)(Storage::Document &));

    QString m_dataFolder;
    Storage::BeforeReplace m_beforeReplace;
    Storage::Document m_document;
    QString m_path;
    bool m_modified = false;
    Storage::EditHistory m_history;
    // A restored copy of a document that was never saved: titled "Untitled.cfs" but without a
    // path, so that File Save asks where to put it.
    bool m_restoredUntitled = false;
    QTimer m_compact;
    // Why the last recovery copy failed (empty when it did not), and whether the user was told.
    QString m_recoveryFailure;
    bool m_recoveryProblemTold = false;
    // Last: it finishes its copy before the rest goes.
    RecoveryWriter m_recovery;
};
