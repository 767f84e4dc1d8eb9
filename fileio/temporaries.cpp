/*
 * Names temporary files, records the ones this process holds in a fixed table, and deletes them
 * when their owner object goes, when a signal ends the process, or in a later sweep once their
 * process has died. ActiveTemporary claims a slot in g_slots through atomic state changes, and
 * RemoveActiveTemporaries walks the same slots, also from the handler that InstallSignalCleanup
 * sets. TemporaryName and RemoveStaleTemporaries must agree on the name layout, since the sweep
 * reads the process id back out of the name.
 */
#include "fileio/temporaries.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace FileIo {

namespace {

// Held paths live in fixed storage: a signal handler may read them but never allocate.
constexpr int kSlots = 32;
// Filling claims a slot while its path is being copied; the clean-up acts on Held alone, so it
// never unlinks a half-written name.
enum SlotState : int { Free = 0, Filling = 1, Held = 2 };

struct Slot
{
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

std::array<Slot, kSlots> g_slots;
std::atomic<unsigned> g_counter{0};

// FNV-1a over the bytes. The result must stay the same from run to run, because the sweep finds
// leftovers of dead processes by it.
uint32_t NameHash(const std::string &name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string Hex(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

bool AllDigits(std::string_view text)
{
    // Refusing empty text matters: OwnerOf returns an empty view for a name that is not a
    // temporary, and this keeps the sweep off that file.
    if (text.empty() || text.size() > 10)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// True when no process of that id exists any more.
bool Gone(std::string_view digits)
{
    const long pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
    if (pid <= 0 || pid == long(::getpid()))
        return false;
    // Signal 0 only tests for existence. EPERM means the process lives under another user, so
    // ESRCH alone counts as gone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The process id in name, when name is a temporary of destination's: ours, or one of the
// suffixes earlier versions used beside the file.
std::string_view OwnerOf(std::string_view name, const std::string &prefix, const std::string &kind,
                         const std::string &fileName)
{
    const std::string suffix = "." + kind;
    if (name.starts_with(prefix) && name.ends_with(suffix)) {
        // With prefix ".fm-0000abcd-" and kind "tmp", the name ".fm-0000abcd-4211-7.tmp" leaves
        // "4211-7", and "4211" is returned.
        std::string_view rest =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const size_t dash = rest.find('-');
        if (dash != std::string_view::npos && AllDigits(rest.substr(dash + 1)))
            return rest.substr(0, dash);
        return {};
    }
    if (kind != "tmp" || !name.starts_with(fileName))
        return {};
    for (const std::string_view old : {".saving-", ".exporting-"}) {
        const std::string_view rest = name.substr(fileName.size());
        if (rest.starts_with(old))
            return rest.substr(old.size());
    }
    return {};
}

void OnSignal(int signal)
{
    const int saved = errno;
    RemoveActiveTemporaries();
    errno = saved;
    // End as the signal would have, so the caller sees the usual status.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one is delivered on return, by then
    // with the default action.
    std::raise(signal);
}

} // namespace

ActiveTemporary::ActiveTemporary(const std::filesystem::path &path)
    : m_path(path)
{
    const std::string &text = m_path.native();
    if (text.size() >= PATH_MAX)
        return; // too long to hold: removed on errors, but not on signals
    // When all slots are taken m_slot stays -1: the destructor still removes the file, but a
    // signal does not.
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (g_slots[size_t(i)].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(g_slots[size_t(i)].path, text.c_str(), text.size() + 1);
            // Pairs with the acquire load in RemoveActiveTemporaries, so whoever sees Held also
            // sees the whole path.
            g_slots[size_t(i)].state.store(Held, std::memory_order_release);
            m_slot = i;
            return;
        }
    }
}

ActiveTemporary::~ActiveTemporary()
{
    Remove();
}

void ActiveTemporary::Remove()
{
    if (m_path.empty())
        return;
    // Copied first because Release clears m_path.
    const std::filesystem::path path = m_path;
    Release();
    ::unlink(path.c_str());
}

void ActiveTemporary::Release()
{
    if (m_slot >= 0)
        g_slots[size_t(m_slot)].state.store(Free, std::memory_order_release);
    m_slot = -1;
    // An empty path turns the destructor's Remove into a no-op, so a file already renamed into
    // place is not deleted.
    m_path.clear();
}

void RemoveActiveTemporaries()
{
    for (Slot &slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == Held)
            ::unlink(slot.path);
    }
}

void IgnoreFileSizeSignal()
{
    // Only the default is replaced: a handler of the program's own stays.
    struct sigaction current
    { };
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction action
    { };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

void InstallSignalCleanup()
{
    IgnoreFileSizeSignal();
    struct sigaction action
    { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

std::filesystem::path TemporaryName(const std::filesystem::path &destination,
                                    const std::string &kind)
{
    // The counter keeps names within one process apart: process 4211 ends its first two with
    // "-4211-0.tmp" and "-4211-1.tmp" for kind "tmp".
    const std::string name = ".fm-" + Hex(NameHash(destination.filename().native())) + "-"
        + std::to_string(::getpid()) + "-" + std::to_string(g_counter++) + "." + kind;
    return destination.parent_path() / name;
}

void RemoveStaleTemporaries(const std::filesystem::path &destination, const std::string &kind)
{
    const std::string fileName = destination.filename().native();
    const std::string prefix = ".fm-" + Hex(NameHash(fileName)) + "-";
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        const std::string_view owner = OwnerOf(name, prefix, kind, fileName);
        std::error_code ignored;
        if (AllDigits(owner) && Gone(owner) && it->is_regular_file(ignored))
            ::unlink(it->path().c_str());
    }
}

} // namespace FileIo
