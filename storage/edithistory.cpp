#include "edithistory.h"

#include "model/classtable.h"
#include "model/workbook.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Storage {

struct EditHistory::Piece
{
    std::vector<uint8_t> data; // deflated
    size_t rawSize = 0;
};

namespace {

using Bytes = std::vector<uint8_t>;
using CompanySlot = std::unique_ptr<Database::CCompany>;

std::shared_ptr<const EditHistory::Piece> Pack(const Bytes &raw)
{
    auto piece = std::make_shared<EditHistory::Piece>();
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

Bytes Unpack(const EditHistory::Piece &piece)
{
    Bytes raw(piece.rawSize);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, piece.data.data(), uLong(piece.data.size())) != Z_OK
        || size != raw.size())
        throw std::runtime_error("the undo history could not expand a snapshot");
    return raw;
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

Bytes StoreCompany(const Database::CCompany &company)
{
    Archive::Archive ar;
    // Serialize both reads and writes; a storing archive only reads the company.
    const_cast<Database::CCompany &>(company).Serialize(ar);
    return ar.TakeBuffer();
}

std::unique_ptr<Database::CCompany> LoadCompany(const Bytes &raw)
{
    Archive::Archive ar(raw, Database::ModelClassTable());
    auto company = std::make_unique<Database::CCompany>();
    company->Serialize(ar);
    return company;
}

size_t Hash(const Bytes &bytes)
{
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

// The document with an empty company in every company's place.
Bytes ShellBytes(const Document &document)
{
    std::vector<CompanySlot *> slots = Slots(*document.root);
    std::vector<CompanySlot> parked;
    parked.reserve(slots.size());
    for (CompanySlot *slot : slots) {
        parked.push_back(std::make_unique<Database::CCompany>());
        slot->swap(parked.back());
    }
    Bytes shell;
    try {
        shell = StoreDocument(document);
    } catch (...) {
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i]->swap(parked[i]);
        throw;
    }
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i]->swap(parked[i]);
    return shell;
}

} // namespace

void EditHistory::UpdateShell(const Document &document)
{
    if (m_states.empty())
        return;
    Bytes shell = ShellBytes(document);
    if (shell == m_shellBytes)
        return;
    m_states[m_at].shell = Pack(shell);
    m_shellBytes = std::move(shell);
}

EditHistory::EditHistory(size_t budgetBytes)
    : m_budget(budgetBytes)
{ }

EditHistory::~EditHistory() = default;

EditHistory::State EditHistory::Capture(const Document &document, const State *previous)
{
    // Unchanged companies keep the piece of the state before, wherever they moved to.
    std::unordered_multimap<size_t, size_t> known;
    if (previous) {
        for (size_t i = 0; i < m_companyBytes.size(); ++i)
            known.emplace(Hash(m_companyBytes[i]), i);
    }
    State state;
    std::vector<Bytes> companyBytes;
    std::vector<CompanySlot *> slots = Slots(*document.root);
    for (size_t i = 0; i < slots.size(); ++i) {
        Bytes raw = StoreCompany(**slots[i]);
        std::shared_ptr<const Piece> piece;
        if (previous && i < m_companyBytes.size() && m_companyBytes[i] == raw)
            piece = previous->companies[i];
        const auto [first, last] = known.equal_range(piece ? 0 : Hash(raw));
        for (auto it = first; it != last && !piece; ++it) {
            if (m_companyBytes[it->second] == raw)
                piece = previous->companies[it->second];
        }
        state.companies.push_back(piece ? piece : Pack(raw));
        companyBytes.push_back(std::move(raw));
    }
    for (const auto &tab : document.root->tabViews)
        state.taxModes.push_back(tab->taxMode);

    Bytes shell = ShellBytes(document);
    state.shell = previous && shell == m_shellBytes ? previous->shell : Pack(shell);

    m_shellBytes = std::move(shell);
    m_companyBytes = std::move(companyBytes);
    return state;
}

void EditHistory::Reset(const Document &document)
{
    m_states.clear();
    m_shellBytes.clear();
    m_companyBytes.clear();
    m_states.push_back(Capture(document, nullptr));
    m_at = 0;
    m_clean = 0;
}

bool EditHistory::Record(const Document &document, std::string name)
{
    if (m_states.empty()) {
        Reset(document);
        return false;
    }
    const State &current = m_states[m_at];
    State state = Capture(document, &current);
    if (state.shell == current.shell && state.companies == current.companies
        && state.taxModes == current.taxModes)
        return false;
    state.name = std::move(name);
    m_states.resize(m_at + 1);
    if (m_clean != SIZE_MAX && m_clean > m_at)
        m_clean = SIZE_MAX; // the saved state was undone and is now overwritten
    m_states.push_back(std::move(state));
    ++m_at;
    Trim();
    return true;
}

void EditHistory::Trim()
{
    while (m_at > 0 && MemoryUsed() > m_budget) {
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
    if (!CanUndo())
        return false;
    Restore(document, m_states[m_at], m_states[m_at - 1]);
    --m_at;
    return true;
}

bool EditHistory::Redo(Document &document)
{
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
            Bytes raw = Unpack(*to.companies[i]);
            *slots[i] = LoadCompany(raw);
            m_companyBytes[i] = std::move(raw);
        }
    } else {
        Bytes shell = Unpack(*to.shell);
        Document loaded = LoadDocument(shell);
        loaded.recoveryFile = document.recoveryFile;
        loaded.dataFilePath = document.dataFilePath;
        slots = Slots(*loaded.root);
        if (slots.size() != to.companies.size())
            throw std::runtime_error("the undo history does not fit the workbook");
        std::vector<Bytes> companyBytes;
        for (size_t i = 0; i < slots.size(); ++i) {
            companyBytes.push_back(Unpack(*to.companies[i]));
            *slots[i] = LoadCompany(companyBytes.back());
        }
        document = std::move(loaded);
        m_shellBytes = std::move(shell);
        m_companyBytes = std::move(companyBytes);
    }
    for (size_t t = 0; t < to.taxModes.size(); ++t) {
        if (Database::CTabView *tab = document.root->tabViews.At(int(t)))
            tab->taxMode = to.taxModes[t];
    }
}

size_t EditHistory::MemoryUsed() const
{
    std::unordered_set<const Piece *> counted;
    size_t total = m_shellBytes.size();
    for (const Bytes &bytes : m_companyBytes)
        total += bytes.size();
    auto add = [&](const std::shared_ptr<const Piece> &piece) {
        if (piece && counted.insert(piece.get()).second)
            total += piece->data.size();
    };
    for (const State &state : m_states) {
        add(state.shell);
        for (const auto &piece : state.companies)
            add(piece);
    }
    return total;
}

} // namespace Storage
