#include "edithistory.h"

#include "model/classtable.h"
#include "model/parallelfor.h"
#include "model/workbook.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace Storage {

using Bytes = std::vector<uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

struct EditHistory::Piece
{
    // As stored until compressed, shared with the history's copy of the current state.
    SharedBytes raw;
    Bytes data; // deflated
    size_t rawSize = 0;
    bool compressed = false;
};

namespace {

// A company stored again after a deferred record: null bytes where it did not change.
struct Stored
{
    SharedBytes bytes;
    size_t hash = 0;
};

} // namespace

struct EditHistory::Snapshot::Later
{
    std::vector<size_t> slots; // places in the snapshot's companies
    std::shared_future<std::vector<Stored>> stored; // one for each place
};

struct EditHistory::Deferred
{
    const Document *document = nullptr;
    std::vector<size_t> slots;
    std::vector<const Database::CCompany *> companies; // in those places
    std::vector<SharedBytes> before; // their bytes before the step
    std::shared_ptr<Snapshot::Later> later;
    bool started = false;
};

namespace {

using CompanySlot = std::unique_ptr<Database::CCompany>;

// A new piece, kept whole: compressing it would hold up the edit.
std::shared_ptr<const EditHistory::Piece> Keep(SharedBytes raw)
{
    auto piece = std::make_shared<EditHistory::Piece>();
    piece->rawSize = raw->size();
    piece->raw = std::move(raw);
    return piece;
}

SharedBytes Share(Bytes bytes)
{
    return std::make_shared<const Bytes>(std::move(bytes));
}

std::shared_ptr<const EditHistory::Piece> Pack(const Bytes &raw)
{
    auto piece = std::make_shared<EditHistory::Piece>();
    piece->compressed = true;
    uLongf size = compressBound(uLong(raw.size()));
    piece->data.resize(size);
    // The fastest level: money arrays are mostly repeats, so even it shrinks them several times.
    if (compress2(piece->data.data(), &size, raw.data(), uLong(raw.size()), 1) != Z_OK)
        throw std::runtime_error("the undo history could not compress a snapshot");
    piece->data.resize(size);
    piece->data.shrink_to_fit();
    piece->rawSize = raw.size();
    return piece;
}

SharedBytes Unpack(const EditHistory::Piece &piece)
{
    if (!piece.compressed)
        return piece.raw;
    Bytes raw(piece.rawSize);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, piece.data.data(), uLong(piece.data.size())) != Z_OK
        || size != raw.size())
        throw std::runtime_error("the undo history could not expand a snapshot");
    return Share(std::move(raw));
}

// Every company of the workbook, in tab view, scenario and company order.
std::vector<CompanySlot *> Slots(Database::CPERT &root)
{
    std::vector<CompanySlot *> slots;
    for (auto &tab : root.tabViews.Raw()) {
        for (auto &scenario : tab->scenarios.Raw()) {
            for (auto &company : scenario->companies.Raw())
                slots.push_back(&company);
        }
    }
    return slots;
}

size_t Hash(const Bytes &bytes)
{
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

// The companies stored again, each compared with its bytes before. One after the other: this
// runs beside the paint, which needs the other cores more.
std::vector<Stored> StoreCompanies(const std::vector<const Database::CCompany *> &companies,
                                   const std::vector<SharedBytes> &before)
{
    std::vector<Stored> stored(companies.size());
    for (size_t k = 0; k < companies.size(); ++k) {
        // Storing reads the company and changes nothing in it.
        Bytes raw = StoreCompany(const_cast<Database::CCompany &>(*companies[k]));
        if (raw == *before[k])
            continue;
        stored[k].hash = Hash(raw);
        stored[k].bytes = Share(std::move(raw));
    }
    return stored;
}

// A state whole, from its expanded pieces: the one place the history loads a document.
Document Assemble(const Bytes &shell, const std::vector<SharedBytes> &companies,
                  int64_t lastModified, const std::vector<int32_t> &taxModes)
{
    Document document = LoadDocument(shell);
    std::vector<CompanySlot *> slots = Slots(*document.root);
    if (slots.size() != companies.size())
        throw std::runtime_error("the undo history does not fit the workbook");
    for (size_t i = 0; i < slots.size(); ++i)
        *slots[i] = LoadCompany(*companies[i]);
    document.lastModified = lastModified;
    for (size_t t = 0; t < taxModes.size(); ++t) {
        if (Database::CTabView *tab = document.root->tabViews.At(int(t)))
            tab->taxMode = taxModes[t];
    }
    return document;
}

// The document with an empty company in every company's place, and without its modification
// time, which each state keeps apart: a step that changes companies alone then keeps the shell,
// and undoing it reloads only those companies.
Bytes ShellBytes(const Document &document)
{
    return StoreDocument(document, {.companies = false, .timeStamp = false});
}

// The shell with the presentation settings left out: what the figures depend on outside the
// companies.
Bytes FigureShell(const Document &document)
{
    return StoreDocument(document, {.companies = false, .timeStamp = false, .presentation = false});
}

} // namespace

void EditHistory::UpdateShell(const Document &document)
{
    TakeBaseline();
    if (m_states.empty())
        return;
    m_states[m_at].lastModified = document.lastModified; // kept out of the shell
    Bytes shell = ShellBytes(document);
    if (shell == m_shellBytes)
        return;
    m_states[m_at].shell = Keep(Share(shell));
    m_shellBytes = std::move(shell);
}

EditHistory::EditHistory(size_t budgetBytes)
    : m_budget(budgetBytes)
{ }

// Compresses pieces on a thread of its own, so that no edit waits for it: a large workbook's
// first snapshot takes the better part of a second to compress. The history takes the results
// in whenever it is next called; a piece once compressed replaces the whole one in every state.
struct EditHistory::Compressor
{
    using PiecePtr = std::shared_ptr<const Piece>;

    Compressor()
        : thread([this] { Run(); })
    { }
    ~Compressor()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
            queue.clear();
        }
        wake.notify_all();
        thread.join();
    }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            if (stop)
                return;
            PiecePtr piece = std::move(queue.front());
            queue.pop_front();
            ++busy;
            lock.unlock();
            PiecePtr packed;
            try {
                packed = Pack(*piece->raw);
            } catch (const std::exception &) {
                // Not enough memory, or zlib refused: the piece stays whole.
            }
            lock.lock();
            --busy;
            if (packed)
                done.emplace_back(std::move(piece), std::move(packed));
            else
                failed.push_back(std::move(piece));
            idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<PiecePtr> queue;
    // Compressed pieces for the whole ones they replace (kept alive, so no address is reused
    // before the history has taken them in), and the ones that could not be compressed.
    std::vector<std::pair<PiecePtr, PiecePtr>> done;
    std::vector<PiecePtr> failed;
    size_t busy = 0;
    bool stop = false;
    std::thread thread;
};

EditHistory::~EditHistory()
{
    DropDeferred(); // nothing may still read the document
}

bool EditHistory::Adopt()
{
    if (!m_compressor)
        return false;
    std::vector<std::pair<Compressor::PiecePtr, Compressor::PiecePtr>> done;
    {
        const std::lock_guard lock(m_compressor->mutex);
        done.swap(m_compressor->done);
        for (const auto &piece : m_compressor->failed)
            m_queued.erase(piece.get());
        m_compressor->failed.clear();
    }
    if (done.empty())
        return false;
    std::unordered_map<const Piece *, const Compressor::PiecePtr *> packed;
    for (const auto &[whole, small] : done) {
        packed.emplace(whole.get(), &small);
        m_queued.erase(whole.get());
    }
    auto replace = [&](std::shared_ptr<const Piece> &piece) {
        if (!piece || piece->compressed)
            return;
        const auto found = packed.find(piece.get());
        if (found != packed.end())
            piece = *found->second;
    };
    for (State &state : m_states) {
        replace(state.shell);
        for (auto &piece : state.companies)
            replace(piece);
    }
    return true;
}

bool EditHistory::CompactInBackground()
{
    TakeBaseline();
    bool any = Adopt();
    std::vector<std::shared_ptr<const Piece>> whole;
    auto collect = [&](const std::shared_ptr<const Piece> &piece) {
        if (piece && !piece->compressed && m_queued.insert(piece.get()).second)
            whole.push_back(piece);
    };
    for (const State &state : m_states) {
        collect(state.shell);
        for (const auto &piece : state.companies)
            collect(piece);
    }
    if (whole.empty())
        return any;
    if (!m_compressor)
        m_compressor = std::make_unique<Compressor>();
    {
        const std::lock_guard lock(m_compressor->mutex);
        for (auto &piece : whole)
            m_compressor->queue.push_back(std::move(piece));
    }
    m_compressor->wake.notify_one();
    return true;
}

EditHistory::State
EditHistory::Capture(const Document &document, const State *previous,
                     std::optional<std::span<const Database::CCompany *const>> touched)
{
    State state;
    std::vector<CompanySlot *> slots = Slots(*document.root);
    Change change;
    if (previous && touched && slots.size() == m_companyBytes.size()) {
        // Only the companies the change names are stored again; the others are as they were.
        state.companies = previous->companies;
        for (size_t i = 0; i < slots.size(); ++i) {
            const Database::CCompany *company = slots[i]->get();
            if (std::find(touched->begin(), touched->end(), company) == touched->end())
                continue;
            Bytes raw = StoreCompany(**slots[i]);
            if (raw == *m_companyBytes[i])
                continue;
            m_companyHashes[i] = Hash(raw);
            m_companyBytes[i] = Share(std::move(raw));
            state.companies[i] = Keep(m_companyBytes[i]);
            change.companies.push_back(company);
        }
    } else {
        // Unchanged companies keep the piece of the state before, wherever they moved to.
        std::unordered_multimap<size_t, size_t> known;
        if (previous) {
            for (size_t i = 0; i < m_companyHashes.size(); ++i)
                known.emplace(m_companyHashes[i], i);
        }
        std::vector<SharedBytes> companyBytes;
        std::vector<size_t> hashes;
        for (size_t i = 0; i < slots.size(); ++i) {
            Bytes raw = StoreCompany(**slots[i]);
            std::shared_ptr<const Piece> piece;
            SharedBytes kept;
            size_t hash = 0;
            if (previous && i < m_companyBytes.size() && *m_companyBytes[i] == raw) {
                piece = previous->companies[i];
                kept = m_companyBytes[i];
                hash = m_companyHashes[i];
            } else {
                hash = Hash(raw);
                const auto [first, last] = known.equal_range(hash);
                for (auto it = first; it != last && !piece; ++it) {
                    if (*m_companyBytes[it->second] == raw) {
                        piece = previous->companies[it->second];
                        kept = m_companyBytes[it->second];
                    }
                }
                if (!piece) {
                    kept = Share(std::move(raw));
                    piece = Keep(kept);
                }
            }
            if (!previous || i >= previous->companies.size() || previous->companies[i] != piece)
                change.companies.push_back(slots[i]->get());
            state.companies.push_back(piece);
            companyBytes.push_back(std::move(kept));
            hashes.push_back(hash);
        }
        if (!previous || slots.size() != previous->companies.size())
            change.everything = true;
        m_companyBytes = std::move(companyBytes);
        m_companyHashes = std::move(hashes);
    }
    for (const auto &tab : document.root->tabViews)
        state.taxModes.push_back(tab->taxMode);
    state.lastModified = document.lastModified;

    Bytes shell = ShellBytes(document);
    const bool sameShell = previous && shell == m_shellBytes;
    state.shell = sameShell ? previous->shell : Keep(Share(shell));
    // Presentation settings in the shell change no figure.
    Bytes figureShell = sameShell ? m_figureShell : FigureShell(document);
    if (!previous || figureShell != m_figureShell || state.taxModes != previous->taxModes)
        change.everything = true;
    m_figureShell = std::move(figureShell);
    if (change.everything)
        change.companies.clear();
    m_shellBytes = std::move(shell);
    m_change = std::move(change);
    return state;
}

void EditHistory::Reset(const Document &document, std::span<const uint8_t> bytes,
                        std::shared_ptr<const void> owner)
{
    Reset(Document{}); // lets go of every state before
    // No state until the baseline is taken in: should building it fail, the history starts
    // afresh at the next step instead of holding a wrong state.
    m_states.clear();
    m_change = {true, {}};
    std::vector<int32_t> taxModes;
    for (const auto &tab : document.root->tabViews)
        taxModes.push_back(tab->taxMode);
    const int64_t lastModified = document.lastModified;
    const size_t budget = m_budget;
    m_baseline =
        std::async(std::launch::async,
                   [bytes, owner = std::move(owner), taxModes, lastModified, budget]() mutable {
                       // The workbook as it was read, of this thread's own: the one shown
                       // may be edited meanwhile.
                       const Document read = LoadDocument(bytes);
                       // The file's bytes go here, not on the thread that takes the
                       // baseline in: freeing a large file takes a millisecond.
                       owner.reset();
                       auto baseline = std::make_shared<EditHistory>(budget);
                       baseline->Reset(read);
                       // Kept per tab view outside the file, as the document has them.
                       baseline->m_states[0].taxModes = taxModes;
                       baseline->m_states[0].lastModified = lastModified;
                       return std::shared_ptr<const EditHistory>(std::move(baseline));
                   })
            .share();
}

void EditHistory::TakeBaseline()
{
    if (!m_baseline.valid())
        return;
    auto pending = std::move(m_baseline);
    m_baseline = {};
    std::shared_ptr<const EditHistory> ready;
    try {
        ready = pending.get();
    } catch (const std::exception &) {
        return; // no state: the next step starts the history afresh
    }
    m_states = ready->m_states;
    m_shellBytes = ready->m_shellBytes;
    m_figureShell = ready->m_figureShell;
    m_companyBytes = ready->m_companyBytes;
    m_companyHashes = ready->m_companyHashes;
}

bool EditHistory::FirstStateReady() const
{
    return !m_baseline.valid()
        || m_baseline.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const EditHistory &EditHistory::Ready() const
{
    try {
        return m_baseline.valid() ? *m_baseline.get() : *this;
    } catch (const std::exception &) {
        return *this; // without a state, as TakeBaseline leaves it
    }
}

void EditHistory::Reset(const Document &document)
{
    DropDeferred();
    if (m_baseline.valid()) {
        m_baseline.wait(); // nothing may still read the bytes it was given
        m_baseline = {};
    }
    m_states.clear();
    m_shellBytes.clear();
    m_figureShell.clear();
    m_companyBytes.clear();
    m_companyHashes.clear();
    if (m_compressor) {
        // What waits belongs to states that are gone.
        const std::lock_guard lock(m_compressor->mutex);
        m_compressor->queue.clear();
        m_compressor->done.clear();
        m_compressor->failed.clear();
    }
    m_queued.clear();
    m_states.push_back(Capture(document, nullptr));
    m_at = 0;
    m_clean = 0;
}

bool EditHistory::Record(const Document &document, std::string name, const Edit::Scope &scope)
{
    TakeBaseline();
    TakeDeferred();
    std::optional<std::span<const Database::CCompany *const>> touched;
    if (scope.kind() != Edit::Scope::Kind::Everything)
        touched = scope.companies(); // none for the presentation
    if (m_states.empty()) {
        Reset(document);
        return false;
    }
    const State &current = m_states[m_at];
    State state = Capture(document, &current, touched);
    if (state.shell == current.shell && state.companies == current.companies
        && state.taxModes == current.taxModes) {
        m_change = {};
        return false;
    }
    state.name = std::move(name);
    m_states.resize(m_at + 1);
    if (m_clean != SIZE_MAX && m_clean > m_at)
        m_clean = SIZE_MAX; // the saved state was undone and is now overwritten
    m_states.push_back(std::move(state));
    ++m_at;
    Trim();
    return true;
}

bool EditHistory::RecordDeferred(const Document &document, std::string name,
                                 const Edit::Scope &scope)
{
    if (scope.kind() != Edit::Scope::Kind::Companies || scope.companies().empty())
        return Record(document, std::move(name), scope);
    TakeBaseline();
    TakeDeferred();
    const std::span<const Database::CCompany *const> touched = scope.companies();
    std::vector<CompanySlot *> slots = Slots(*document.root);
    auto deferred = std::make_shared<Deferred>();
    if (!m_states.empty() && slots.size() == m_companyBytes.size()) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const Database::CCompany *company = slots[i]->get();
            if (std::find(touched.begin(), touched.end(), company) == touched.end())
                continue;
            deferred->slots.push_back(i);
            deferred->companies.push_back(company);
            deferred->before.push_back(m_companyBytes[i]);
        }
    }
    if (deferred->slots.empty())
        return Record(document, std::move(name), scope);
    // The shell is compared now; the companies keep their pieces of before until they are in.
    State state = Capture(document, &m_states[m_at], std::span<const Database::CCompany *const>());
    if (!m_change.everything)
        m_change.companies = deferred->companies;
    state.name = std::move(name);
    m_states.resize(m_at + 1);
    if (m_clean != SIZE_MAX && m_clean > m_at)
        m_clean = SIZE_MAX;
    m_states.push_back(std::move(state));
    ++m_at;
    deferred->document = &document;
    deferred->later = std::make_shared<Snapshot::Later>();
    deferred->later->slots = deferred->slots;
    m_deferred = std::move(deferred); // trimmed once the companies are in
    return true;
}

void EditHistory::StoreInBackground()
{
    if (!m_deferred || m_deferred->started)
        return;
    // On a kept thread: starting one for every edit costs more than storing a small company.
    auto task = std::make_shared<std::packaged_task<std::vector<Stored>()>>(
        [companies = m_deferred->companies, before = m_deferred->before] {
            return StoreCompanies(companies, before);
        });
    std::shared_future<std::vector<Stored>> stored = task->get_future().share();
    try {
        Database::RunInBackground([task] { (*task)(); });
    } catch (const std::system_error &) {
        return; // no thread to be had: Settle stores them
    }
    m_deferred->later->stored = std::move(stored);
    m_deferred->started = true;
}

void EditHistory::Settle()
{
    TakeBaseline();
    TakeDeferred();
}

void EditHistory::TakeDeferred()
{
    if (!m_deferred)
        return;
    const std::shared_ptr<Deferred> deferred = std::move(m_deferred);
    m_deferred = {};
    std::optional<std::vector<Stored>> stored;
    if (deferred->started) {
        const std::shared_future<std::vector<Stored>> later = deferred->later->stored;
        try {
            stored = later.get();
        } catch (const std::exception &) {
            // Stored again below, where a failure reaches the caller as Record's does.
        }
    }
    if (!stored)
        stored = StoreCompanies(deferred->companies, deferred->before);
    State &state = m_states[m_at];
    for (size_t k = 0; k < deferred->slots.size(); ++k) {
        const Stored &company = (*stored)[k];
        if (!company.bytes)
            continue; // unchanged: the piece of before stands
        const size_t i = deferred->slots[k];
        m_companyHashes[i] = company.hash;
        m_companyBytes[i] = company.bytes;
        state.companies[i] = Keep(company.bytes);
    }
    Trim();
}

void EditHistory::DropDeferred()
{
    if (!m_deferred)
        return;
    if (m_deferred->started)
        m_deferred->later->stored.wait();
    m_deferred = {};
}

void EditHistory::Revert(Document &document)
{
    TakeBaseline();
    TakeDeferred();
    m_change = {};
    if (m_states.empty())
        return;
    // A state unlike the current one in its shell makes Restore load every piece.
    State whole = m_states[m_at];
    whole.shell = nullptr;
    Restore(document, whole, m_states[m_at]);
}

void EditHistory::Trim()
{
    // Steps not yet compressed go smaller before any step goes.
    if (m_at > 0 && StepMemory() > m_budget)
        Compact();
    while (m_at > 0 && StepMemory() > m_budget) {
        m_states.erase(m_states.begin());
        --m_at;
        if (m_clean != SIZE_MAX)
            m_clean = m_clean == 0 ? SIZE_MAX : m_clean - 1;
    }
}

std::string EditHistory::UndoName() const
{
    return CanUndo() ? m_states[m_at].name : std::string();
}

std::string EditHistory::RedoName() const
{
    return CanRedo() ? m_states[m_at + 1].name : std::string();
}

bool EditHistory::Undo(Document &document)
{
    TakeBaseline();
    TakeDeferred();
    m_change = {};
    if (!CanUndo())
        return false;
    Restore(document, m_states[m_at], m_states[m_at - 1]);
    --m_at;
    return true;
}

bool EditHistory::Redo(Document &document)
{
    TakeBaseline();
    TakeDeferred();
    m_change = {};
    if (!CanRedo())
        return false;
    Restore(document, m_states[m_at], m_states[m_at + 1]);
    ++m_at;
    return true;
}

void EditHistory::Restore(Document &document, const State &from, const State &to)
{
    std::vector<CompanySlot *> slots = Slots(*document.root);
    const bool sameShell = from.shell == to.shell && slots.size() == to.companies.size();
    if (sameShell) {
        // Only the companies the step changed are loaded again.
        for (size_t i = 0; i < slots.size(); ++i) {
            if (from.companies[i] == to.companies[i])
                continue;
            SharedBytes raw = Unpack(*to.companies[i]);
            *slots[i] = LoadCompany(*raw);
            m_companyHashes[i] = Hash(*raw);
            m_companyBytes[i] = std::move(raw);
            m_change.companies.push_back(slots[i]->get());
        }
    } else {
        Bytes shell = *Unpack(*to.shell);
        std::vector<SharedBytes> companyBytes;
        for (const auto &piece : to.companies)
            companyBytes.push_back(Unpack(*piece));
        Document loaded = Assemble(shell, companyBytes, to.lastModified, to.taxModes);
        loaded.recoveryFile = document.recoveryFile;
        loaded.dataFilePath = document.dataFilePath;
        std::vector<size_t> hashes;
        for (const SharedBytes &bytes : companyBytes)
            hashes.push_back(Hash(*bytes));
        document = std::move(loaded);
        m_shellBytes = std::move(shell);
        m_companyBytes = std::move(companyBytes);
        m_companyHashes = std::move(hashes);
        m_change.everything = true;
    }
    if (from.taxModes != to.taxModes)
        m_change = {true, {}};
    document.lastModified = to.lastModified;
    m_figureShell = FigureShell(document);
    for (size_t t = 0; t < to.taxModes.size(); ++t) {
        if (Database::CTabView *tab = document.root->tabViews.At(int(t)))
            tab->taxMode = to.taxModes[t];
    }
}

bool EditHistory::Compact()
{
    Settle();
    bool any = CompactInBackground();
    if (m_compressor) {
        std::unique_lock lock(m_compressor->mutex);
        m_compressor->idle.wait(
            lock, [this] { return m_compressor->queue.empty() && m_compressor->busy == 0; });
    }
    any = Adopt() || any;
    return any;
}

EditHistory::Snapshot EditHistory::CurrentSnapshot()
{
    if (const EditHistory &ready = Ready(); &ready != this) {
        const State *state = ready.m_states.empty() ? nullptr : &ready.m_states[ready.m_at];
        if (!state)
            return {};
        return {state->shell, state->companies, state->lastModified, state->taxModes, {}};
    }
    if (m_deferred && !m_deferred->started)
        TakeDeferred();
    if (m_states.empty())
        return {};
    const State &state = m_states[m_at];
    return {state.shell, state.companies, state.lastModified, state.taxModes,
            m_deferred ? m_deferred->later : nullptr};
}

Document EditHistory::LoadSnapshot(const Snapshot &snapshot)
{
    if (!snapshot.shell)
        throw std::runtime_error("the undo history holds no state");
    std::vector<SharedBytes> companies;
    for (const auto &piece : snapshot.companies)
        companies.push_back(Unpack(*piece));
    if (snapshot.later) {
        // The companies stored in the background, once they are.
        const std::shared_future<std::vector<Stored>> later = snapshot.later->stored;
        const std::vector<Stored> &stored = later.get();
        for (size_t k = 0; k < snapshot.later->slots.size(); ++k) {
            if (stored[k].bytes)
                companies.at(snapshot.later->slots[k]) = stored[k].bytes;
        }
    }
    return Assemble(*Unpack(*snapshot.shell), companies, snapshot.lastModified, snapshot.taxModes);
}

size_t EditHistory::StoredSize() const
{
    if (const EditHistory &ready = Ready(); &ready != this)
        return ready.StoredSize();
    size_t total = m_shellBytes.size();
    for (const SharedBytes &bytes : m_companyBytes)
        total += bytes->size();
    return total;
}

size_t EditHistory::MemoryUsed() const
{
    return Held(false);
}

size_t EditHistory::StepMemory() const
{
    return Held(true);
}

size_t EditHistory::Held(bool stepsOnly) const
{
    if (const EditHistory &ready = Ready(); &ready != this)
        return ready.Held(stepsOnly);
    std::unordered_set<const Piece *> counted;
    // A whole piece shares its bytes with the current state's copy: they count once.
    std::unordered_set<const Bytes *> current;
    size_t total = m_shellBytes.size();
    for (const SharedBytes &bytes : m_companyBytes) {
        if (current.insert(bytes.get()).second)
            total += bytes->size();
    }
    auto add = [&](const std::shared_ptr<const Piece> &piece) {
        if (!piece || !counted.insert(piece.get()).second)
            return;
        if (piece->compressed)
            total += piece->data.size();
        else if (!current.count(piece->raw.get()))
            total += piece->raw->size();
    };
    if (stepsOnly && m_at < m_states.size()) {
        // The current state's own pieces are taken as counted; what is left is the steps'.
        const State &now = m_states[m_at];
        add(now.shell);
        for (const auto &piece : now.companies)
            add(piece);
        total = 0;
    }
    // A state shares most pieces with the one before it, in the same places: those are passed
    // over without a look-up, which keeps this quick with hundreds of steps.
    const State *before = nullptr;
    for (const State &state : m_states) {
        if (!before || before->shell != state.shell)
            add(state.shell);
        for (size_t i = 0; i < state.companies.size(); ++i) {
            if (!before || i >= before->companies.size()
                || before->companies[i] != state.companies[i])
                add(state.companies[i]);
        }
        before = &state;
    }
    return total;
}

} // namespace Storage
