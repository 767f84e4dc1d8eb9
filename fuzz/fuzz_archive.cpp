/*
 * Feeds the fuzzer's bytes to Archive as one serialized object, where bad input may end in
 * ArchiveError but not in a crash. Node reads itself through its child list, so nested input
 * recurses.
 */
#include "archive/archive.h"

#include <cstddef>
#include <cstdint>

using Archive::Archive;
using Archive::ArchiveError;
using Archive::ArchiveObject;

namespace {

// Reads a mix of every encoding and a nested object list, the way records do.
class Node : public ArchiveObject
{
public:
    std::string_view ClassName() const override { return "CYear"; }
    void Serialize(Archive &ar) override
    {
        ar.ReadString();
        ar.ReadMoney();
        ar.ReadTime();
        ar.ReadIntList();
        ar.ReadObjectList(children);
    }
    std::vector<std::unique_ptr<Node>> children;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first call and shared by later runs; the registered name must match Node's
    // ClassName.
    static const Archive::ClassTable classes = [] {
        Archive::ClassTable t;
        t.Register("CYear", [] { return std::unique_ptr<ArchiveObject>(new Node); });
        return t;
    }();
    Archive ar(std::span<const uint8_t>(data, size), classes);
    try {
        auto node = ar.ReadOwnedObject<Node>();
    } catch (const ArchiveError &) { }
    return 0;
}
