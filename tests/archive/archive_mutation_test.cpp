/*
 * Feeds damaged archive streams to the loader and accepts just two outcomes, a successful load or
 * an ArchiveError. ValidStream stores a tree of records that covers many encodings, Loads reads
 * such a stream back, and the tests cut it at every length or overwrite random bytes first.
 * Storing and loading share Record::Serialize, and the class names it is stored under must match
 * those registered in Classes().
 */
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <random>

using Archive::ArchiveError;
using Archive::ArchiveObject;
using Archive::ClassTable;
using Bytes = std::vector<uint8_t>;

namespace {

// A record that uses every encoding, nested two levels deep through object lists.
class Record : public ArchiveObject
{
public:
    std::string_view ClassName() const override { return "CItem"; }
    void Serialize(Archive::Archive &ar) override
    {
        // Both branches must handle the same fields in the same order, since the stream carries no
        // field names; a mismatch would make even the undamaged stream fail.
        if (ar.IsStoring()) {
            ar.WriteDouble(1.1);
            ar.WriteString(name);
            ar.WriteBool(hidden);
            ar.WriteInt32(mark);
            for (int64_t m : money)
                ar.WriteMoney(m);
            ar.WriteTime(stamp);
            ar.WriteIntList(codes);
            ar.WriteObjectList(children);
        } else {
            // Read just to move past the stored 1.1; the value is not kept.
            ar.ReadDouble();
            name = ar.ReadString();
            hidden = ar.ReadBool();
            mark = ar.ReadInt32();
            for (int64_t &m : money)
                m = ar.ReadMoney();
            stamp = ar.ReadTime();
            codes = ar.ReadIntList();
            ar.ReadObjectList(children);
        }
    }
    std::u16string name = u" ";
    bool hidden = false;
    int32_t mark = 0;
    int64_t money[12] = {};
    int64_t stamp = -1;
    std::vector<int32_t> codes;
    std::vector<std::unique_ptr<Record>> children;
};

// Inherits the record layout but stores a different class name, so the stream holds two class
// definitions, and a Sibling may stand in a list of Records.
class Sibling : public Record
{
public:
    std::string_view ClassName() const override { return "CBank"; }
};

const ClassTable &Classes()
{
    static const ClassTable table = [] {
        ClassTable t;
        t.Register("CItem", [] { return std::unique_ptr<ArchiveObject>(new Record); });
        t.Register("CBank", [] { return std::unique_ptr<ArchiveObject>(new Sibling); });
        return t;
    }();
    return table;
}

Bytes ValidStream()
{
    // The tree has 13 objects: the root, four children and two grandchildren under each. Children
    // 1 and 3 are Siblings, so both classes are first defined and later referenced by number.
    Record root;
    root.name = u"Sales \u20AC";
    for (int i = 0; i < 4; ++i) {
        auto child = i % 2 ? std::make_unique<Sibling>() : std::make_unique<Record>();
        // Lengths 0, 40, 80 and 120, so an empty string is included.
        child->name = std::u16string(size_t(40 * i), u'n');
        child->codes = {i, i + 1};
        child->stamp = 1700000000 + i;
        // The factor m - 6 gives negative, zero and positive amounts; child 3 runs from -296280 to
        // 246900.
        for (int m = 0; m < 12; ++m)
            child->money[m] = (m - 6) * 12345 * (i + 1);
        for (int j = 0; j < 2; ++j)
            child->children.push_back(std::make_unique<Record>());
        root.children.push_back(std::move(child));
    }
    Archive::Archive ar;
    ar.WriteObject(&root);
    // Loads reads this string last, so even a cut that spares the whole tree still fails.
    ar.WriteString(u"tail");
    return ar.TakeBuffer();
}

// Loads the stream; true when it loaded, false when it failed with the archive error. Any
// other outcome (a crash, a sanitizer report, another exception) fails the test.
bool Loads(const Bytes &bytes)
{
    Archive::Archive ar(bytes, Classes());
    try {
        auto root = ar.ReadOwnedObject<Record>();
        ar.ReadString();
        return true;
    } catch (const ArchiveError &) {
        return false;
    }
}

} // namespace

TEST(ArchiveMutation, TheValidStreamLoads)
{
    EXPECT_TRUE(Loads(ValidStream()));
}

TEST(ArchiveMutation, EveryTruncationFailsCleanly)
{
    const Bytes valid = ValidStream();
    // Every proper prefix is tried, from the empty stream to one byte short; the full length is
    // left out because it loads.
    for (size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(Loads(Bytes(valid.begin(), valid.begin() + long(length)))) << length;
}

TEST(ArchiveMutation, RandomByteFlipsFailCleanlyOrLoad)
{
    const Bytes valid = ValidStream();
    // A fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<size_t> position(0, valid.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> flips(1, 4);
    for (int round = 0; round < 4000; ++round) {
        // Starts from the intact stream each round, so damage does not pile up.
        Bytes bytes = valid;
        // A byte may be replaced by its own value, or land where the loader accepts it, so a round
        // can load; that is why the result is not asserted.
        for (int n = flips(random); n > 0; --n)
            bytes[position(random)] = uint8_t(byte(random));
        Loads(bytes); // must simply return
    }
}
