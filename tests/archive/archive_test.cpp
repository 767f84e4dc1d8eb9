/*
 * Pins the archive's byte format and its error reasons, from single numbers and strings up to
 * object trees. Most tests write through Store, compare the bytes with literal values and read
 * them back through a loading archive; malformed input goes through FailureOf, which returns the
 * reason of the ArchiveError. Literal bytes matter because a matching mistake in writer and reader
 * would survive a mere round trip. Classes and objects share one sequence of numbers within an
 * archive, and several tests count along with it.
 */
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Archive::ArchiveError;
using Archive::ArchiveObject;
using Archive::ClassTable;
using Bytes = std::vector<uint8_t>;

namespace {

// A small object tree standing in for the model: a node with a value and child nodes.
class Node : public ArchiveObject
{
public:
    std::string_view ClassName() const override { return "CYear"; }
    void Serialize(Archive::Archive &ar) override
    {
        // The two branches must mirror each other. A node without children takes six bytes, four
        // for the value and two for the zero count, which the literal streams below rely on.
        if (ar.IsStoring()) {
            ar.WriteInt32(value);
            ar.WriteObjectList(children);
        } else {
            value = ar.ReadInt32();
            ar.ReadObjectList(children);
        }
    }
    int32_t value = 0;
    std::vector<std::unique_ptr<Node>> children;
};

// Unrelated to Node and without any data, so it serves as a registered class that must not be
// accepted where a Node is expected.
class Other : public ArchiveObject
{
public:
    std::string_view ClassName() const override { return "CNote"; }
    void Serialize(Archive::Archive &) override { }
};

// Maps the class name found in a stream to a factory. The names must equal what ClassName()
// returns; "CFoo" is left out and serves as the unknown class below.
const ClassTable &Classes()
{
    static const ClassTable table = [] {
        ClassTable t;
        t.Register("CYear", [] { return std::unique_ptr<ArchiveObject>(new Node); });
        t.Register("CNote", [] { return std::unique_ptr<ArchiveObject>(new Other); });
        return t;
    }();
    return table;
}

// A template, so that callers can pass lambdas with captures; FailureOf takes a plain function
// pointer and accepts only lambdas without them.
template<class F>
Bytes Store(F write)
{
    Archive::Archive ar;
    write(ar);
    return ar.TakeBuffer();
}

ArchiveError::Reason FailureOf(const Bytes &bytes, void (*read)(Archive::Archive &))
{
    Archive::Archive ar(bytes, Classes());
    try {
        read(ar);
    } catch (const ArchiveError &e) {
        return e.reason();
    }
    // Needed because BadValue is returned next to satisfy the signature, and a test that expects
    // BadValue would otherwise pass although nothing failed.
    ADD_FAILURE() << "the load did not fail";
    return ArchiveError::Reason::BadValue;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(ArchivePrimitives, AreLittleEndianAndReadBack)
{
    const Bytes bytes = Store([](Archive::Archive &ar) {
        ar.WriteByte(0xAB);
        ar.WriteBool(true);
        ar.WriteInt16(-2);
        ar.WriteInt32(0x01020304);
        ar.WriteInt64(-5);
        ar.WriteDouble(1.4);
    });
    ASSERT_EQ(bytes.size(), 1u + 1 + 2 + 4 + 8 + 8);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[1], 1);
    // -2 is 0xFFFE in sixteen bits, so the low byte 0xFE comes first.
    EXPECT_EQ(bytes[2], 0xFE);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ((Bytes{bytes.begin() + 4, bytes.begin() + 8}), (Bytes{4, 3, 2, 1}));

    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadByte(), 0xAB);
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_EQ(ar.ReadInt16(), -2);
    EXPECT_EQ(ar.ReadInt32(), 0x01020304);
    EXPECT_EQ(ar.ReadInt64(), -5);
    // Compared exactly: all eight bytes of the double are stored, so nothing may be rounded.
    EXPECT_EQ(ar.ReadDouble(), 1.4);
    EXPECT_TRUE(ar.AtEnd());
}

TEST(ArchivePrimitives, AnyNonZeroByteReadsAsTrue)
{
    const Bytes bytes = {0x00, 0x02, 0xFF};
    Archive::Archive ar(bytes, Classes());
    EXPECT_FALSE(ar.ReadBool());
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_TRUE(ar.ReadBool());
}

TEST(ArchivePrimitives, WrongDirectionIsAnError)
{
    // The constructor sets the direction: without arguments the archive stores, with bytes and a
    // class table it loads. Using the wrong one is a std::logic_error, as it is the caller's
    // mistake and not bad data.
    Archive::Archive storing;
    EXPECT_THROW(storing.ReadByte(), std::logic_error);
    const Bytes one = {1};
    Archive::Archive loading(one, Classes());
    EXPECT_THROW(loading.WriteByte(1), std::logic_error);
}

struct MoneyCase
{
    double stored;
    int64_t cents;
};

class ArchiveMoney : public testing::TestWithParam<MoneyCase>
{ };

TEST_P(ArchiveMoney, LoadRoundsToNearestCentHalvesAwayFromZero)
{
    // Written as a raw double, because WriteMoney takes whole cents and could not produce values
    // such as 0.125.
    const Bytes bytes = Store([](Archive::Archive &ar) { ar.WriteDouble(GetParam().stored); });
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadMoney(), GetParam().cents);
}

// 0.29 times 100 comes out just under 29 in binary, so cutting off would give 28. 0.125 is exact
// in binary and therefore a true half: 12.5 becomes 13, and -12.5 becomes -13.
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveMoney,
                         testing::Values(MoneyCase{0.29, 29}, MoneyCase{-0.29, -29},
                                         MoneyCase{1.005, 100}, // 1.005 is just below 1.005
                                         MoneyCase{0.125, 13}, MoneyCase{-0.125, -13},
                                         MoneyCase{0.0, 0}, MoneyCase{12345678.91, 1234567891},
                                         MoneyCase{115.0, 11500}));

TEST(ArchiveMoneyRoundTrip, EveryStoredAmountReadsBackUnchanged)
{
    // Cents of both signs, up to 100000000000000; each must survive the way through a double
    // unchanged.
    const std::vector<int64_t> amounts = {0,     1,          -1,          29,
                                          -29,   99999999,   -123456789,  1234567890123,
                                          11500, 4503599627, -4503599627, 100000000000000};
    const Bytes bytes = Store([&](Archive::Archive &ar) {
        for (int64_t a : amounts)
            ar.WriteMoney(a);
    });
    Archive::Archive ar(bytes, Classes());
    for (int64_t a : amounts)
        EXPECT_EQ(ar.ReadMoney(), a);
}

TEST(ArchiveMoneyRoundTrip, NonFiniteOrHugeAmountsFailCleanly)
{
    // -1e17 is finite, but in cents it would be -1e19, beyond the range of int64_t, so it must be
    // refused before the conversion.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300, -1e17}) {
        const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteDouble(bad); });
        EXPECT_EQ(FailureOf(bytes, [](Archive::Archive &ar) { ar.ReadMoney(); }),
                  ArchiveError::Reason::BadValue)
            << bad;
    }
}

TEST(ArchiveString, DefaultIsMarkerLengthAndUtf16)
{
    const Bytes bytes = Store([](Archive::Archive &ar) { ar.WriteString(u"Default"); });
    // Three marker bytes and one length byte, then seven characters of two bytes each.
    ASSERT_EQ(bytes.size(), 4u + 14);
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 6}), (Bytes{0xFF, 0xFE, 0xFF, 0x07, 'D', 0}));
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadString(), u"Default");
}

TEST(ArchiveString, LengthFormsAtTheirBoundaries)
{
    struct Case
    {
        size_t length;
        Bytes prefix;
    };
    // Up to 254 the length is one byte. From 255 on, 0xFF leads to a 16-bit word, up to 0xFFFD;
    // from 0xFFFE on, the word 0xFFFF leads to 32 bits. So 300 (0x012C) is stored as FF 2C 01, and
    // 70000 (0x11170) as FF FF FF 70 11 01 00.
    const std::vector<Case> cases = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto &c : cases) {
        std::u16string text(c.length, u'x');
        // The check is required: calling back() on an empty string is undefined.
        if (!text.empty())
            text.back() = u'\xD800'; // a lone surrogate survives untouched
        const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteString(text); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + c.prefix.size()}), c.prefix) << c.length;
        Archive::Archive ar(bytes, Classes());
        EXPECT_EQ(ar.ReadString(), text) << c.length;
        EXPECT_TRUE(ar.AtEnd());
    }
}

TEST(ArchiveString, LegacyEightBitTextReadsAsWindows1252)
{
    struct Case
    {
        Bytes bytes;
        std::u16string text;
    };
    // Without the marker the first byte is already the length, and each character takes one byte.
    const std::vector<Case> cases = {
        {{0x07, 'D', 'e', 'f', 'a', 'u', 'l', 't'}, u"Default"},
        {{0x00}, u""},
        {{0x03, 0x80, 0xE9, 0x9F}, u"\u20AC\u00E9\u0178"}, // euro, e acute, Y diaeresis
        {{0x02, 0x81, 0x9D}, u"\u0081\u009D"}, // undefined bytes keep their value
        {{0xFF, 0x2C, 0x01}, std::u16string()}, // word length, 300 bytes follow (filled below)
    };
    // Copied by value, because the last case is completed inside the loop.
    for (auto c : cases) {
        // The 0x81 0x9D case also has three bytes, so the leading 0xFF is what singles out the
        // unfinished one. Its word 0x012C announces 300 characters, which are appended here.
        if (c.bytes.size() == 3 && c.bytes[0] == 0xFF) {
            c.bytes.resize(3 + 300, 'a');
            c.text = std::u16string(300, u'a');
        }
        Archive::Archive ar(c.bytes, Classes());
        EXPECT_EQ(ar.ReadString(), c.text);
        EXPECT_TRUE(ar.AtEnd());
    }
}

TEST(ArchiveString, WideLengthAfterMarkerFollowsByteThenWord)
{
    // After the marker a word of 0xFFFE is a plain length, not a second marker.
    Bytes bytes = {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF};
    // 0xFFFE characters of two bytes each, all zero, so the result also shows that zero characters
    // count towards the length and do not end the string.
    bytes.resize(bytes.size() + 2 * 0xFFFE, 0);
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadString().size(), 0xFFFEu);
    EXPECT_TRUE(ar.AtEnd());

    // An int64 length after the int32 0xFFFFFFFF.
    const Bytes big = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02,
                       0,    0,    0,    0,    0,    0,    0,    'a',  0,    'b',  0};
    Archive::Archive ar2(big, Classes());
    EXPECT_EQ(ar2.ReadString(), u"ab");
}

TEST(ArchiveString, LengthsBeyondTheStreamOrTheFormatFail)
{
    struct Case
    {
        Bytes bytes;
        ArchiveError::Reason reason;
    };
    // A valid length with too little data behind it gives EndOfStream, as with 5 announced and one
    // byte present. A length the format does not allow gives BadValue: 0x80000000 in 32 bits, one
    // above the accepted 0x7FFFFFFF, or all ones in 64 bits.
    const std::vector<Case> cases = {
        {{0x05, 'a'}, ArchiveError::Reason::EndOfStream},
        {{0xFF, 0xFE, 0xFF, 0x02, 'a', 0}, ArchiveError::Reason::EndOfStream},
        {{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         ArchiveError::Reason::EndOfStream}, // 2 GiB of text announced, none there
        {{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}, ArchiveError::Reason::BadValue},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         ArchiveError::Reason::BadValue},
        {{0xFF}, ArchiveError::Reason::EndOfStream},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FailureOf(c.bytes, [](Archive::Archive &ar) { ar.ReadString(); }), c.reason);
}

TEST(ArchiveCount, ShortAndLongForms)
{
    // 0xFFFE still fits the short form here, whereas a stored string of that length already takes
    // the 32-bit form.
    const Bytes small = Store([](Archive::Archive &ar) { ar.WriteCount(0xFFFE); });
    EXPECT_EQ(small, (Bytes{0xFE, 0xFF}));
    const Bytes large = Store([](Archive::Archive &ar) { ar.WriteCount(70000); });
    EXPECT_EQ(large, (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    Archive::Archive ar(large, Classes());
    // Nothing follows the count in this stream, yet with an argument of 0 it is accepted.
    EXPECT_EQ(ar.ReadCount(0), 70000u);
}

TEST(ArchiveCount, ACountLargerThanTheRestOfTheStreamFailsBeforeAllocating)
{
    // 70000 integers announced, two present.
    const Bytes bytes = {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 1, 0, 0, 0, 2, 0, 0, 0};
    // The list would need 280000 bytes and eight are left, so the count alone proves the stream
    // wrong and no memory has to be reserved for it.
    EXPECT_EQ(FailureOf(bytes, [](Archive::Archive &ar) { ar.ReadIntList(); }),
              ArchiveError::Reason::EndOfStream);
    // Announces 4294967295 objects with two bytes left.
    const Bytes objects = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(FailureOf(objects,
                        [](Archive::Archive &ar) {
                            std::vector<std::unique_ptr<Node>> list;
                            ar.ReadObjectList(list);
                        }),
              ArchiveError::Reason::EndOfStream);
}

TEST(ArchiveIntList, RoundTrips)
{
    const std::vector<int32_t> list = {0, -1, 7, 0x7FFFFFFF};
    const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteIntList(list); });
    // A two-byte count and four integers of four bytes.
    EXPECT_EQ(bytes.size(), 2u + 16);
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadIntList(), list);
}

TEST(ArchiveTime, MarkerFormAndLegacyThirtyTwoBitForm)
{
    const Bytes bytes = Store([](Archive::Archive &ar) { ar.WriteTime(1773532800); });
    // The first four bytes are the marker, 0x8000000A with its low byte first; the time follows in
    // 64 bits, as 0x69B5F680 with four zero bytes above it.
    EXPECT_EQ(bytes, (Bytes{0x0A, 0, 0, 0x80, 0x80, 0xF6, 0xB5, 0x69, 0, 0, 0, 0}));
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadTime(), 1773532800);

    // No marker here, so these four bytes are the time itself.
    const Bytes legacyBytes = {0x80, 0xF6, 0xB5, 0x69};
    Archive::Archive legacy(legacyBytes, Classes());
    EXPECT_EQ(legacy.ReadTime(), 1773532800);
    const Bytes negativeBytes = {0xFF, 0xFF, 0xFF, 0xFF};
    Archive::Archive negative(negativeBytes, Classes());
    // The old form is signed: four 0xFF bytes mean -1, not 4294967295.
    EXPECT_EQ(negative.ReadTime(), -1);
}

TEST(ArchiveObjects, ClassIsWrittenOnceThenReferencedByNumber)
{
    std::vector<std::unique_ptr<Node>> years;
    years.push_back(std::make_unique<Node>());
    years.push_back(std::make_unique<Node>());
    years[0]->value = 1;
    years[1]->value = 2;
    const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteObjectList(years); });
    // count, new class "CYear" (number 1), object 2 with its record, class ref 0x8001, object 3.
    const Bytes expected = {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C',
                            'Y',  'e',  'a',  'r',  1,    0,    0,    0,    0,
                            0,    0x01, 0x80, 2,    0,    0,    0,    0,    0};
    EXPECT_EQ(bytes, expected);

    std::vector<std::unique_ptr<Node>> loaded;
    Archive::Archive ar(bytes, Classes());
    ar.ReadObjectList(loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->value, 1);
    EXPECT_EQ(loaded[1]->value, 2);
    EXPECT_TRUE(ar.AtEnd());
}

TEST(ArchiveObjects, NestedTreeRoundTripsAndNumbersRunOnAcrossLevels)
{
    // Ten nodes: the root, three children and two grandchildren each. The class takes number 1 and
    // the nodes 2 to 11, whatever their level.
    Node root;
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_unique<Node>();
        child->value = i;
        for (int j = 0; j < 2; ++j) {
            auto grandchild = std::make_unique<Node>();
            grandchild->value = 10 * i + j;
            child->children.push_back(std::move(grandchild));
        }
        root.children.push_back(std::move(child));
    }
    const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteObject(&root); });
    Archive::Archive ar(bytes, Classes());
    auto loaded = ar.ReadOwnedObject<Node>();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->children.size(), 3u);
    // Child 2, grandchild 1: 10 * 2 + 1 = 21.
    EXPECT_EQ(loaded->children[2]->children[1]->value, 21);
    EXPECT_TRUE(ar.AtEnd());
    // Storing the loaded tree again must give identical bytes, which covers every value and count
    // without checking them one by one.
    EXPECT_EQ(Store([&](Archive::Archive &a) { a.WriteObject(loaded.get()); }), bytes);
}

TEST(ArchiveObjects, NullReferenceIsWordZero)
{
    const Bytes bytes = Store([](Archive::Archive &ar) { ar.WriteObject(nullptr); });
    EXPECT_EQ(bytes, (Bytes{0, 0}));
    Archive::Archive ar(bytes, Classes());
    EXPECT_EQ(ar.ReadOwnedObject<Node>(), nullptr);
}

TEST(ArchiveObjects, ManyObjectsUseTheBigTags)
{
    // 0x7FFF objects push the class's later references into the big form.
    std::vector<std::unique_ptr<Node>> list(0x8000);
    // The sized vector holds null pointers, and a list with a null element is refused on loading,
    // so each slot gets a node.
    for (auto &n : list)
        n = std::make_unique<Node>();
    const Bytes bytes = Store([&](Archive::Archive &ar) { ar.WriteObjectList(list); });
    // The last element: object number 0x8001; its class (1) is still a small tag.
    const size_t last = bytes.size() - (2 + 4 + 2);
    // A node without children ends in eight bytes: class word, value and child count. The class
    // keeps number 1 however many objects follow, so the word is still 0x8001.
    EXPECT_EQ(bytes[last], 0x01);
    EXPECT_EQ(bytes[last + 1], 0x80);
    std::vector<std::unique_ptr<Node>> loaded;
    Archive::Archive ar(bytes, Classes());
    ar.ReadObjectList(loaded);
    EXPECT_EQ(loaded.size(), list.size());
}

TEST(ArchiveObjects, BigClassTagIsDecoded)
{
    // New class CYear (1), object 2, then the class referenced through 7FFF + 0x80000001.
    const Bytes bytes = {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C',  'Y',  'e',
                         'a',  'r',  5,    0,    0,    0,    0,    0,    0xFF, 0x7F, 0x01,
                         0,    0,    0x80, 6,    0,    0,    0,    0,    0};
    std::vector<std::unique_ptr<Node>> loaded;
    Archive::Archive ar(bytes, Classes());
    // In the big form the high bit of the 32-bit value marks a class, so 0x80000001 means class 1,
    // just as the word 0x8001 does.
    ar.ReadObjectList(loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->value, 6);
}

TEST(ArchiveObjects, MalformedReferencesFailWithTheirReason)
{
    using R = ArchiveError::Reason;
    // After a count, this defines class number 1, and the record behind it completes object number
    // 2; the reference cases below build on those two numbers.
    const Bytes cyear = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'Y', 'e', 'a', 'r'};
    const Bytes record = {0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char *what;
        Bytes bytes;
        R reason;
    };
    // The numbers must match their kind: 0x8002 asks for a class but 2 is an object, and 0x0001
    // asks for an object but 1 is a class. A repeated 0x0002 names a real object, yet two
    // unique_ptr elements cannot own the same one. The 64-character name is present in full, so it
    // is refused for its length and not for missing data.
    const std::vector<Case> cases = {
        {"unknown class",
         {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'C', 'F', 'o', 'o'},
         R::UnknownClass},
        {"wrong schema",
         {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'C', 'Y', 'e', 'a', 'r'},
         R::BadSchema},
        {"64-character class name",
         Concat({{0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'C')}),
         R::BadClassName},
        {"class number never defined", {0x01, 0x00, 0x05, 0x80}, R::BadReference},
        {"class reference naming an object", Concat({{0x02, 0x00}, cyear, record, {0x02, 0x80}}),
         R::BadReference},
        {"object number naming a class", Concat({{0x02, 0x00}, cyear, record, {0x01, 0x00}}),
         R::BadReference},
        {"object number out of range", {0x01, 0x00, 0x09, 0x00}, R::BadReference},
        {"the same object twice in a list", Concat({{0x02, 0x00}, cyear, record, {0x02, 0x00}}),
         R::BadReference},
        {"null element", {0x01, 0x00, 0x00, 0x00}, R::BadReference},
        {"element of another class",
         {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 't', 'e'},
         R::WrongClass},
        {"cut inside the class name",
         {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C'},
         R::EndOfStream},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FailureOf(c.bytes,
                            [](Archive::Archive &ar) {
                                // The list is local to the read, so nodes loaded before the
                                // failure are freed as the exception passes.
                                std::vector<std::unique_ptr<Node>> list;
                                ar.ReadObjectList(list);
                            }),
                  c.reason)
            << c.what;
    }
}

TEST(ArchiveObjects, AClassAcceptedInOnePlaceIsStillRefusedWhereItCannotStand)
{
    // A CNote read where one may stand, then referred to by its class inside a node list.
    const Bytes bytes = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N',
                         'o',  't',  'e',  0x01, 0x00, 0x01, 0x80};
    // Both reads must go through one archive, because class number 1 is defined by the first read
    // and used by the second.
    Archive::Archive ar(bytes, Classes());
    EXPECT_TRUE(ar.ReadOwnedObject<Other>());
    std::vector<std::unique_ptr<Node>> list;
    try {
        // Class 1 is known and registered by now, so the type has to be checked again for each
        // place it is used, not just when the class is first met.
        ar.ReadObjectList(list);
        ADD_FAILURE() << "a CNote was taken for a node";
    } catch (const ArchiveError &e) {
        EXPECT_EQ(e.reason(), ArchiveError::Reason::WrongClass);
    }
}

TEST(ArchiveObjects, NestingIsBoundedSoACraftedStreamCannotExhaustTheStack)
{
    // Builds depth nodes in a single line, each the only child of the one before; the loop starts
    // at 1 because the root already counts.
    auto chain = [](int depth) {
        auto root = std::make_unique<Node>();
        Node *at = root.get();
        for (int i = 1; i < depth; ++i) {
            at->children.push_back(std::make_unique<Node>());
            at = at->children.back().get();
        }
        return Store([&](Archive::Archive &ar) { ar.WriteObject(root.get()); });
    };
    const Bytes shallow = chain(10);
    Archive::Archive ar(shallow, Classes());
    EXPECT_TRUE(ar.ReadOwnedObject<Node>());
    // 100 levels can be stored but not loaded, while 10 load; the limit on loading lies somewhere
    // between and is reported as BadReference.
    EXPECT_EQ(FailureOf(chain(100), [](Archive::Archive &a) { a.ReadOwnedObject<Node>(); }),
              ArchiveError::Reason::BadReference);
}
