#pragma once

#include "model/edit/scope.h"
#include "storage/document.h"

#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace Storage {

/**
 * Undo and redo of a document by snapshots. A snapshot is the document's stored form cut into
 * pieces: every company of every scenario and tab view on its own, and the rest (the shell).
 * Pieces are kept compressed and shared between snapshots while unchanged, so a step that
 * touches one company costs one company's bytes, and undoing it reloads only that company.
 * Undo and redo bring back exactly the stored bytes of the state they return to. The one
 * exception is a step recorded with the companies it touched: the derived figures of the other
 * companies stay as the last recalculation left them, and the next one computes them again
 * from the figures typed, which are exactly those of the state.
 */
class EditHistory
{
public:
    struct Piece; // the stored bytes of one piece

    explicit EditHistory(size_t budgetBytes = size_t(192) << 20);
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    /** A new or loaded document: its state is the only one, and the clean one. */
    void Reset(const Document &document);
    /**
     * The same for a document just loaded from bytes (which owner keeps alive): the state is
     * built from those bytes on a thread of its own instead of storing the workbook again, so
     * that opening a large workbook does not take twice as long. Whatever needs the state
     * waits for it; a user's first edit comes long after it is ready.
     */
    void Reset(const Document &document, std::span<const uint8_t> bytes,
               std::shared_ptr<const void> owner);
    /** Whether the first state is in hand (false only while Reset from bytes builds it). */
    bool FirstStateReady() const;
    /**
     * Records the document's state after a change named name ("Add Year"). Redo steps go;
     * the oldest steps go while they hold more than the budget (see StepMemory). False when the
     * document is unchanged (nothing is recorded). Only the companies scope names are stored
     * again (none for the presentation), which on a large workbook is what keeps an edit
     * instant. The shell is always compared.
     */
    bool Record(const Document &document, std::string name,
                const Edit::Scope &scope = Edit::Scope::Everything());
    /**
     * Record for an edit confined to the companies scope names, without storing them on the
     * calling thread: the step is recorded at once with those companies taken as changed (what
     * LastChange says), and StoreInBackground then stores them once the workbook is
     * recalculated. A scope that names no companies is recorded as Record does.
     */
    bool RecordDeferred(const Document &document, std::string name, const Edit::Scope &scope);
    /**
     * Stores the companies of the last RecordDeferred on a thread of its own, as the document
     * has them now. Until Settle, the document may be read but not changed; every call that
     * changes the document or the steps settles first (names, counts and the compression do
     * not wait).
     */
    void StoreInBackground();
    /** Waits for the companies StoreInBackground stores and takes them into the current state. */
    void Settle();

    /**
     * Brings the document back to the current state whole, for an edit given up half way; its
     * companies are all loaded again.
     */
    void Revert(Document &document);

    /** What the last Reset, Record, Undo or Redo changed in the document. */
    struct Change
    {
        bool everything = false; // the shell, a tax mode or the set of companies
        std::vector<const Database::CCompany *> companies; // else these, as the document has them
        bool Any() const { return everything || !companies.empty(); }
    };
    const Change &LastChange() const { return m_change; }

    /**
     * Compresses the snapshots recorded since the last call. Recording leaves them whole, so
     * that an edit does not wait for the compression; call this once the edit is on screen.
     * True when there was something to compress.
     */
    bool Compact();
    /**
     * The same without waiting: the snapshots are compressed on a thread of the history's own
     * and take the place of the whole ones at the next call. True when there was something to
     * compress.
     */
    bool CompactInBackground();

    /**
     * The current state's stored form, for writing elsewhere (another thread may read it:
     * the pieces never change). LoadSnapshot turns it into a document.
     */
    struct Snapshot
    {
        std::shared_ptr<const Piece> shell;
        std::vector<std::shared_ptr<const Piece>> companies;
        int64_t lastModified = 0;
        std::vector<int32_t> taxModes;
        // Companies still being stored: their places in companies and their bytes to come.
        struct Later;
        std::shared_ptr<const Later> later;
    };
    Snapshot CurrentSnapshot();
    static Document LoadSnapshot(const Snapshot &snapshot);

    bool CanUndo() const { return m_at > 0; }
    bool CanRedo() const { return m_at + 1 < m_states.size(); }
    /** The step an undo (redo) takes back (again); empty when there is none. */
    std::string UndoName() const;
    std::string RedoName() const;
    /**
     * The current state takes the document's shell again: for a change outside the companies
     * made right after Record, such as the modified time stamped on the step.
     */
    void UpdateShell(const Document &document);
    /** Returns the document to the state before the last step; false when there is none. */
    bool Undo(Document &document);
    bool Redo(Document &document);

    /** The current state is the one last saved (or loaded). */
    bool IsClean() const { return m_clean == m_at; }
    void MarkClean() { m_clean = m_at; }

    /** Steps that can be undone. */
    size_t UndoCount() const { return m_at; }
    /** Bytes held for the snapshots. */
    size_t MemoryUsed() const;
    /**
     * Bytes held for the steps beyond what the current state needs itself: what the budget
     * bounds. The current state is kept whatever its size, so that a workbook larger than the
     * budget still has its last steps to undo; all memory held is at most the current state's
     * own (its bytes once whole, once compressed) plus the budget.
     */
    size_t StepMemory() const;
    /** The size of the current state's stored form. */
    size_t StoredSize() const;

private:
    struct State
    {
        std::shared_ptr<const Piece> shell;
        std::vector<std::shared_ptr<const Piece>> companies; // tab, scenario, company order
        std::vector<int32_t> taxModes; // not stored in the file: kept per tab view
        int64_t lastModified = 0; // kept out of the shell
        std::string name; // of the step that led here
    };
    State Capture(const Document &document, const State *previous,
                  std::optional<std::span<const Database::CCompany *const>> touched = {});
    void Restore(Document &document, const State &from, const State &to);
    void Trim();
    size_t Held(bool stepsOnly) const;

    size_t m_budget;
    std::vector<State> m_states;
    size_t m_at = 0;
    size_t m_clean = 0; // SIZE_MAX when the clean state is gone
    // The uncompressed bytes of the current state's pieces, to find what a step changed, and
    // the hash of each company's.
    std::vector<uint8_t> m_shellBytes;
    std::vector<uint8_t> m_figureShell; // the shell without the presentation settings
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> m_companyBytes;
    std::vector<size_t> m_companyHashes;
    // The first state being built from a file's bytes, and taking it in once it is done.
    std::shared_future<std::shared_ptr<const EditHistory>> m_baseline;
    void TakeBaseline();
    const EditHistory &Ready() const; // this, or the baseline still to be taken in
    struct Compressor;
    // Takes in what the compressor has finished; true when there was something.
    bool Adopt();
    std::unique_ptr<Compressor> m_compressor; // started by the first compaction
    std::unordered_set<const Piece *> m_queued; // handed to it and not yet taken back
    Change m_change;
    // The companies of the last RecordDeferred, stored on a thread of their own.
    struct Deferred;
    std::shared_ptr<Deferred> m_deferred;
    void TakeDeferred(); // Settle without taking the baseline
    void DropDeferred(); // waits for the store and forgets it, for a state that goes
};

} // namespace Storage
