/*
 * Checks how a budget document is turned into bytes and back, and how those bytes reach the disk.
 * Small helpers build a sample document, a bare header or a file around a hand-written root
 * record, and the tests feed these to the loader and compare values, error kinds or re-stored
 * bytes. Later tests save real files into a temporary folder that is removed afterwards, then
 * follow recovery copies from being written, through a save or a restore, to their removal.
 * Comparing stored bytes is the main measure of equality, so the tests rely on storing the same
 * document twice giving the same bytes.
 */
#include "../model/fixture.h"

#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/recovery.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Storage;
using Bytes = std::vector<uint8_t>;

namespace {

// A new region-0 document with some figures, as a user's file would be.
Document SampleDocument()
{
    // NewDocument has to come first, because the added item, the second year and the figures below
    // go into the skeleton it builds.
    Document document;
    NewDocument(document, 0, {2026, 3, 15});
    document.lastModified = 1773532800;
    document.graphShown[3] = true;
    document.root->AddItem(u"Sales", Item::kIncome);
    document.root->AddYear(2027, 3, 12, 1);
    // The cast is to a reference, so an item of another type throws std::bad_cast here instead of
    // letting a test run on wrong data.
    auto &sales = dynamic_cast<Item::CItem &>(
        document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0).GetItem(0, 0));
    sales.expected.fill(1234567);
    sales.taxRateIndex[0] = 1;
    return document;
}

// The buffer ends right after the header string. A header that passes the version check therefore
// still fails to load, at the next field.
Bytes WithHeader(std::u16string_view header)
{
    Archive::Archive ar;
    ar.WriteString(header);
    return ar.TakeBuffer();
}

// Writes the document fields around a hand-made root record.
template<class WriteRoot>
Bytes FileWithRoot(WriteRoot writeRoot)
{
    // The fields must be written in the order the loader reads them, since a value written out of
    // place would be taken for a different field. Only the root record is left to the caller,
    // which lets a test supply an old layout that StoreDocument no longer writes.
    Archive::Archive ar;
    ar.WriteString(u"Cashflow file v2.0");
    ar.WriteString(u"Arial");
    ar.WriteInt32(90);
    ar.WriteInt32(100);
    ar.WriteTime(-1);
    for (int i = 0; i < 16; ++i) {
        ar.WriteBool(false);
        ar.WriteInt32(0);
    }
    ar.WriteInt32(1);
    writeRoot(ar);
    return ar.TakeBuffer();
}

// Only LoadError is caught, so any other exception escapes and fails the calling test. The message
// is filled in only when loading fails and the caller passed a pointer.
LoadError::Kind FailureKind(const Bytes &bytes, std::string *message = nullptr)
{
    try {
        LoadDocument(bytes);
    } catch (const LoadError &e) {
        if (message)
            *message = e.what();
        return e.kind();
    }
    // ADD_FAILURE marks the test as failed but lets it go on, so a value must still be returned.
    // None of the callers expects Unreadable, so their own comparison fails as well and shows
    // which input loaded.
    ADD_FAILURE() << "loaded";
    return LoadError::Kind::Unreadable;
}

// Owns a folder for the length of one test: the constructor creates it, and the destructor deletes
// it with its contents, also when an ASSERT returns early.
class TempFolder
{
public:
    TempFolder()
    {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one process apart. The first two folders of a process end in -0 and -1.
        m_path = std::filesystem::temp_directory_path()
            / ("flowmere-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path &path() const { return m_path; }
    // Gives bare names, including hidden files and subfolders but not what lies inside those.
    // Tests compare the whole list, so a leftover temporary file shows up as an extra name.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        // A directory iterator returns entries in no defined order, so the names are sorted to
        // make comparison with a fixed list possible.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static inline int s_count = 0;
    std::filesystem::path m_path;
};

} // namespace

TEST(DataFile, AWrittenFileReloadsAndResavesByteForByte)
{
    const Document document = SampleDocument();
    const Bytes bytes = StoreDocument(document);
    const Document loaded = LoadDocument(bytes);
    EXPECT_EQ(StoreDocument(loaded), bytes);
    // A field that both storing and loading passed over would still leave the bytes equal, so a
    // few values are also read back directly.
    EXPECT_EQ(loaded.lastModified, 1773532800);
    EXPECT_TRUE(loaded.graphShown[3]);
    EXPECT_EQ(loaded.fontName, u"Times New Roman");
    EXPECT_EQ(loaded.root->GetTaxMode(0), 1);
}

// A file of several megabytes, read with its bytes let go as they are read and read whole:
// both give the file again byte for byte, so nothing is read after it was let go.
TEST(DataFile, AFileLetGoWhileReadResavesByteForByte)
{
    const TempFolder folder;
    const std::filesystem::path path = folder.path() / "big.cfs";
    const Bytes bytes = StoreDocument(SynthesizeWorkbook({2, 4, 3, 40, 5}));
    // 4 << 20 is 4,194,304 bytes. The test stops if the synthetic workbook is smaller, because a
    // short file would say little about bytes released during reading.
    ASSERT_GT(bytes.size(), size_t(4) << 20);
    WriteFileAtomically(path, bytes);
    EXPECT_EQ(StoreDocument(LoadDocumentFile(path, true)), bytes);
    EXPECT_EQ(StoreDocument(LoadDocumentFile(path)), bytes);
}

TEST(DataFile, HeadersAreCheckedWithTheirMessages)
{
    struct Case
    {
        std::u16string header;
        LoadError::Kind kind;
    };
    // The number after the v decides the outcome: 2.1 and 3 are newer than 2.0, 1.9 is older, and
    // text without a number counts as 0 and so as older. Without the v the header is not
    // recognised as a cash flow file at all.
    const std::vector<Case> cases = {
        {u"Cashflow file v2.1", LoadError::Kind::NewerFormat},
        {u"Cashflow file v3", LoadError::Kind::NewerFormat},
        {u"Cashflow file v1.9", LoadError::Kind::OlderFormat},
        {u"Cashflow file vX", LoadError::Kind::OlderFormat}, // no number reads as 0
        {u"Cashflow file v", LoadError::Kind::OlderFormat},
        {u"Cashflow file", LoadError::Kind::BadFormat},
        {u"Spreadsheet", LoadError::Kind::BadFormat},
        {u"Cashflow file v2.0x", LoadError::Kind::BadFormat}, // reads as 2.0: then cut short
    };
    for (const auto &c : cases) {
        std::string message;
        EXPECT_EQ(FailureKind(WithHeader(c.header), &message), c.kind);
        if (c.kind == LoadError::Kind::NewerFormat) {
            EXPECT_EQ(message, kNewerFormatMessage);
        } else if (c.kind == LoadError::Kind::OlderFormat) {
            EXPECT_EQ(message, kOlderFormatMessage);
        }
    }
    // Input too short to hold a header, down to no bytes at all, must give the same error kind as
    // an unknown header.
    EXPECT_EQ(FailureKind(Bytes{1, 2, 3}), LoadError::Kind::BadFormat);
    EXPECT_EQ(FailureKind(Bytes{}), LoadError::Kind::BadFormat);
    // The parser stops at the first character that cannot belong to the number, so the trailing x
    // is ignored. It also accepts a leading space and an exponent: 1.5e1 is 15. Both results are
    // exact in binary, so plain equality is enough.
    EXPECT_EQ(HeaderVersion(u"Cashflow file v2.0x"), 2.0);
    EXPECT_EQ(HeaderVersion(u"Cashflow file v 1.5e1"), 15.0);
}

TEST(DataFile, ARecordFromANewerProgramGivesTheNewerFormatMessage)
{
    // A matchings record of version 1.5 inside an otherwise current file.
    Document document = SampleDocument();
    Bytes bytes = StoreDocument(document);
    // Writes the start of a version 1.0 record, a double followed by a zero, to get the byte
    // pattern to look for. The search takes the first match, so the test depends on no earlier
    // field of the sample having the same bytes.
    Archive::Archive probe;
    probe.WriteDouble(1.0);
    probe.WriteInt32(0);
    const Bytes matchings = probe.TakeBuffer();
    auto at = std::search(bytes.begin(), bytes.end(), matchings.begin(), matchings.end());
    ASSERT_NE(at, bytes.end());
    const double newer = 1.5;
    // Only the eight bytes of the version are overwritten. The file keeps its length and the rest
    // of its contents, so the version alone can cause the failure.
    std::memcpy(&*at, &newer, 8);
    std::string message;
    EXPECT_EQ(FailureKind(bytes, &message), LoadError::Kind::NewerFormat);
    EXPECT_EQ(message, kNewerFormatMessage);
}

TEST(DataFile, EveryTruncatedPrefixFailsCleanly)
{
    const Bytes bytes = StoreDocument(SampleDocument());
    // The step grows with the length: each length up to 64 is tried, then the step is 2, and at
    // 640 it is 11. Short prefixes, which cut into the first fields, are covered closely while the
    // number of loads stays small for a long file.
    for (size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        const Bytes prefix(bytes.begin(), bytes.begin() + long(length));
        EXPECT_EQ(FailureKind(prefix), LoadError::Kind::BadFormat) << length;
    }
}

TEST(DataFile, DamagedYearMonthsAreRefused)
{
    Document document = SampleDocument();
    // StoreDocument runs before FailureKind enters its try block, so the error kind checked here
    // can only come from loading the stored value.
    document.root->ForEachYear([](Database::CYear &y) { y.startMonth = -4; });
    EXPECT_EQ(FailureKind(StoreDocument(document)), LoadError::Kind::BadFormat);
}

TEST(DataFile, AYearRecordOfVersionOneGetsTheDefaults)
{
    Database::CYear year;
    year.yearNumber = 1998;
    Archive::Archive ar;
    // Builds a version 1.0 year record by hand: base part, version, year number, start month,
    // month count, display settings, graphs, then twelve item lists. The order is the format, and
    // nothing follows the lists.
    year.SerializeBase(ar);
    ar.WriteDouble(1.0);
    ar.WriteInt32(1998);
    ar.WriteInt32(6);
    ar.WriteInt32(12);
    year.displaySettings.Serialize(ar);
    ar.WriteCount(0); // graphs
    for (int kind = 0; kind < 12; ++kind)
        ar.WriteObjectList(year.items[size_t(kind)].Raw());
    const Bytes bytes = ar.TakeBuffer();

    // The class table lets the archive create the right item types when it reads the object lists
    // back.
    Archive::Archive in(bytes, Database::ModelClassTable());
    Database::CYear loaded;
    loaded.sectionState[3] = 9;
    loaded.Serialize(in);
    // Reaching the end exactly shows that the old layout was read with neither a missing nor a
    // surplus field.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.yearNumber, 1998);
    EXPECT_EQ(loaded.startMonth, 6);
    EXPECT_EQ(loaded.ItemCount(Item::kNote), 0);
    EXPECT_EQ(loaded.ItemCount(Item::kTotal), 18);
    // The label ends in a space because the tax name that would follow is empty.
    EXPECT_EQ(loaded.subtotalLabel[4], u"NET MOVEMENT BEFORE ");
    EXPECT_TRUE(loaded.subtotalAddTax[4]);
}

TEST(DataFile, AnOldRootLayoutGetsAHiddenDefaultTabViewAndItsStructureCompleted)
{
    // Both tax modes are run, because the stored mode has to reach the new tab view and also the
    // display settings of each year.
    for (int32_t storedMode : {0, 1}) {
        auto model = Fixture::Workbook(2, 2, 1);
        model->AddItem(u"Sales", Item::kIncome);
        Database::CTabView &tab = model->GetTabView(0);
        // Editions before tab views left the consolidated elements and later scenarios short.
        tab.GetScenario(-1).companies.Clear();
        // The second scenario loses its last company, and its first company loses its income
        // items, so loading has to fill gaps at two levels.
        tab.GetScenario(1).companies.RemoveLast();
        tab.GetScenario(1).GetCompany(0).GetYear(0).items[Item::kIncome].Clear();
        auto &kept = dynamic_cast<Item::CItem &>(
            tab.GetScenario(0).GetCompany(0).GetYear(0).GetItem(Item::kIncome, 0));
        // A figure that was in the file, used below to tell kept items from those added to
        // complete the structure.
        kept.expected[4] = 4400;

        // Writes the root record in its version 1.2 layout, where the scenarios stand directly in
        // the root with no tab view around them.
        const Bytes bytes = FileWithRoot([&](Archive::Archive &ar) {
            model->SerializeBase(ar);
            ar.WriteDouble(1.2);
            ar.WriteInt32(storedMode);
            ar.WriteInt32(0);
            ar.WriteInt32(1);
            ar.WriteInt32(1);
            ar.WriteObjectList(tab.scenarios.Raw());
            for (int32_t margin : {10, 20, 30, 40})
                ar.WriteInt32(margin);
        });
        const Document loaded = LoadDocument(bytes);
        const Database::CPERT &root = *loaded.root;
        ASSERT_EQ(root.TabViewCount(), 1);
        const Database::CTabView &view = root.GetTabView(0);
        EXPECT_EQ(view.name, u"Default");
        EXPECT_TRUE(view.IsHidden());
        EXPECT_EQ(view.taxMode, storedMode);
        EXPECT_EQ(root.viewMode, 2);
        // The margins were written as 10, 20, 30 and 40, so the bottom margin is the third of
        // them.
        EXPECT_EQ(root.marginBottom, 30);
        EXPECT_EQ(root.showBrackets, 0);
        // Index -1 is the consolidated element, so the loops cover it along with the two ordinary
        // scenarios and companies.
        for (int s = -1; s < 2; ++s) {
            ASSERT_EQ(view.GetScenario(s).CompanyCount(), 2) << s;
            for (int c = -1; c < 2; ++c) {
                const auto &year = view.GetScenario(s).GetCompany(c).GetYear(0);
                ASSERT_EQ(year.ItemCount(Item::kIncome), 1) << s << c;
                EXPECT_EQ(year.GetItem(Item::kIncome, 0).name, u"Sales");
                EXPECT_EQ(year.displaySettings.taxExclusive, storedMode == 1);
            }
        }
        // Figures already in the file stay; completed items are empty.
        EXPECT_EQ(dynamic_cast<const Item::CItem &>(
                      view.GetScenario(0).GetCompany(0).GetYear(0).GetItem(0, 0))
                      .expected[4],
                  4400);
        EXPECT_EQ(dynamic_cast<const Item::CItem &>(
                      view.GetScenario(1).GetCompany(0).GetYear(0).GetItem(0, 0))
                      .expected[4],
                  0);

        // Saved again, the file is in the current layout and keeps its tax mode.
        const Document again = LoadDocument(StoreDocument(loaded));
        EXPECT_EQ(again.root->GetTaxMode(0), storedMode);
    }
}

// Saves twice to the same path, with one setting changed in between, so the value read back shows
// that the second save took effect.
TEST(SaveFile, ReplacesTheFileAndLeavesNothingElse)
{
    TempFolder folder;
    const auto path = folder.path() / "Shop.cfs";
    Document document = SampleDocument();
    SaveDocumentFile(document, path);
    document.root->showCents = 0;
    SaveDocumentFile(document, path);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"Shop.cfs"});
    EXPECT_EQ(LoadDocumentFile(path).root->showCents, 0);
}

TEST(SaveFile, AFailedWriteLeavesTheOldFileIntactAndNoTemporaryFile)
{
    TempFolder folder;
    const auto path = folder.path() / "Shop.cfs";
    Document document = SampleDocument();
    SaveDocumentFile(document, path);
    const Bytes before = ReadFileBytes(path);

    document.root->showCents = 0;
    // The callback throws from inside the save, as a full disk would. The error must reach the
    // caller, while the folder still holds only the old file with its old bytes.
    const BeforeReplace diskFull = [](const std::filesystem::path &) {
        throw FileError("No space left on device");
    };
    EXPECT_THROW(SaveDocumentFile(document, path, {}, diskFull), FileError);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"Shop.cfs"});

    // A folder that does not exist: an error, nothing written.
    EXPECT_THROW(SaveDocumentFile(document, folder.path() / "missing" / "x.cfs"), FileError);
    // Reading a missing file is reported as LoadError, whereas a failed save is a FileError, so
    // callers need to handle the two separately.
    EXPECT_THROW(LoadDocumentFile(folder.path() / "missing.cfs"), LoadError);
}

TEST(NewDocument, TheRegionsYearLabelFollowsToday)
{
    struct Case
    {
        int region;
        Date today;
        int label;
        int startMonth;
    };
    // Start months count from 0, so 3 is April, and a year is labelled by the calendar year it
    // ends in. In region 0, 15 March 2026 falls in April 2025 to March 2026, labelled 2026, while
    // 1 April 2026 opens the year labelled 2027. Region 1 turns over on 1 July in the same way,
    // and region -1 starts in April.
    const std::vector<Case> cases = {
        {0, {2026, 3, 15}, 2026, 3}, {0, {2026, 4, 1}, 2027, 3},  {1, {2026, 6, 30}, 2026, 6},
        {1, {2026, 7, 1}, 2027, 6},  {9, {2026, 3, 15}, 2026, 9}, {13, {2026, 4, 1}, 2027, 3},
        {-1, {2026, 1, 1}, 2026, 3},
    };
    for (const auto &c : cases) {
        Document document;
        NewDocument(document, c.region, c.today);
        const auto &year = document.root->GetTabView(0).GetScenario(0).GetCompany(0).GetYear(0);
        EXPECT_EQ(year.yearNumber, c.label) << c.region;
        EXPECT_EQ(year.startMonth, c.startMonth) << c.region;
        EXPECT_EQ(year.monthCount, 12);
    }
}

TEST(NewDocument, BuildsTheSkeletonWithTheRegionsTaxes)
{
    Document document;
    document.root->marginTop = 12; // the root's own settings survive a new document
    document.graphColour[0] = 7;
    document.fontSize = 120;
    NewDocument(document, 0, {2026, 3, 15});
    const Database::CPERT &root = *document.root;
    EXPECT_EQ(root.marginTop, 12);
    EXPECT_EQ(document.graphColour[0], 7);
    // The font size goes back to 100 although 120 was set, while the graph colour set beside it is
    // kept: a new document resets some fields and leaves others alone.
    EXPECT_EQ(document.fontSize, 100);
    EXPECT_EQ(document.lastModified, -1);
    EXPECT_TRUE(root.GetTabView(0).IsHidden());
    EXPECT_EQ(root.GetTabView(0).name, u"Default");
    EXPECT_TRUE(root.GetTabView(0).GetScenario(-1).IsHidden());
    EXPECT_FALSE(root.GetTabView(0).GetScenario(0).IsHidden());
    EXPECT_EQ(root.GetTabView(0).GetScenario(0).weighting, 1);
    // Starting at -1 checks that the consolidated scenario and company receive the same taxes and
    // year items as the ordinary ones.
    for (int s = -1; s < 1; ++s) {
        for (int c = -1; c < 1; ++c) {
            const auto &company = root.GetTabView(0).GetScenario(s).GetCompany(c);
            EXPECT_EQ(company.IsHidden(), c == -1);
            ASSERT_EQ(company.taxSetups.Count(), 1);
            const auto &gst = *company.taxSetups.At(0);
            EXPECT_EQ(gst.name, u"GST");
            EXPECT_EQ(gst.RateCount(), 4);
            EXPECT_EQ(gst.GetRate(1)->code, u"S");
            EXPECT_EQ(gst.GetRate(1)->GetRateAt(2026, 0), 1500);
            EXPECT_EQ(gst.periodLength, 2);
            const auto &year = company.GetYear(0);
            EXPECT_EQ(year.ItemCount(Item::kTax), 1);
            EXPECT_EQ(year.GetItem(Item::kTotal, 12).name, u"NET MOVEMENT BEFORE GST");
        }
    }

    Document untaxed;
    NewDocument(untaxed, 9, {2026, 3, 15});
    const auto &company = untaxed.root->GetTabView(0).GetScenario(0).GetCompany(0);
    EXPECT_EQ(company.taxSetups.Count(), 0);
    EXPECT_EQ(company.GetYear(0).ItemCount(Item::kTax), 0);
    // Without a tax the label ends after the space, and its wording is in mixed case, unlike the
    // capitals of region 0.
    EXPECT_EQ(company.GetYear(0).GetItem(Item::kTotal, 12).name, u"Net Movement Before ");
}

TEST(Recovery, NamesForSavedAndNeverSavedDocuments)
{
    const std::filesystem::path folder = "/data/Flowmere-Std";
    struct Case
    {
        std::u16string title, path;
        std::string temporary, copy;
    };
    // The temporary name is the title plus .tmp. The copy's name gets .cfs before -ar only where
    // that extension is absent, and the dot in the folder Books.old must not be taken for one. The
    // last case has backslashes, which std::filesystem does not treat as separators on POSIX
    // systems, yet no folder part may end up in the name.
    const std::vector<Case> cases = {
        {u"Shop.cfs", u"/home/ann/Books/Shop.cfs", "Shop.cfs.tmp", "Shop.cfs-ar"},
        {u"Untitled", u"", "Untitled.tmp", "Untitled.cfs-ar"},
        {u"Shop", u"/home/ann/Books.old/Shop", "Shop.tmp", "Shop.cfs-ar"},
        {u"Shop.cfs", u"C:\\Books\\Shop.cfs", "Shop.cfs.tmp", "Shop.cfs-ar"},
    };
    for (const auto &c : cases) {
        const RecoveryNames names = RecoveryNamesFor(folder, c.title, c.path);
        EXPECT_EQ(names.temporary, folder / c.temporary);
        EXPECT_EQ(names.copy, folder / c.copy);
    }
}

TEST(Recovery, ACopyIsWrittenReplacedByASaveAndRestoredWithItsMessage)
{
    TempFolder data;
    TempFolder books;
    Document document = SampleDocument();
    ASSERT_TRUE(WriteRecoveryCopy(document, data.path(), u"Untitled", u""));
    EXPECT_EQ(data.Files(), std::vector<std::string>{"Untitled.cfs-ar"});

    // Saved as Shop.cfs: the untitled copy goes, the next modification writes Shop.cfs-ar.
    const auto shop = books.path() / "Shop.cfs";
    // Passing the data folder lets the save remove the recovery copy that the document had there
    // under its untitled name.
    SaveDocumentFile(document, shop, data.path());
    EXPECT_TRUE(data.Files().empty());
    ASSERT_TRUE(WriteRecoveryCopy(document, data.path(), u"Shop.cfs", FromPath(shop)));
    // Written a second time under the same name, the copy must replace the first one and not add
    // another file.
    ASSERT_TRUE(WriteRecoveryCopy(document, data.path(), u"Shop.cfs", FromPath(shop)));
    EXPECT_EQ(data.Files(), std::vector<std::string>{"Shop.cfs-ar"});
    EXPECT_EQ(FindRecoveryCopies(data.path()), std::vector{data.path() / "Shop.cfs-ar"});

    Document restored = LoadDocumentFile(data.path() / "Shop.cfs-ar");
    // The copy carries its own file name and the path of the data file it belongs to, which is
    // what RestoreCheck later works from.
    EXPECT_EQ(restored.recoveryFile, u"Shop.cfs-ar");
    EXPECT_EQ(restored.dataFilePath, FromPath(shop));
    EXPECT_EQ(StoreDocument(restored), StoreDocument(document));
    const auto found = RestoreCheck(restored, data.path());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->fromDataFile);
    EXPECT_EQ(found->documentPath, FromPath(shop));
    EXPECT_EQ(found->message,
              u"An Auto-Recovery File:\nShop.cfs-ar\n\nFor data file:\n" + FromPath(shop)
                  + u"\n\nHas been found and restored.\n\nTo keep the recovered file:\n\n1) "
                    u"Select File>Save to overwrite the last saved version of the data "
                    u"file\nor\n2) Select File>Save As... to save to a new location");
    // RestoreCheck uses up the copy: it deletes the file and clears the document's recovery name,
    // so a second call finds nothing to report.
    EXPECT_TRUE(data.Files().empty());
    EXPECT_TRUE(restored.recoveryFile.empty());
    EXPECT_FALSE(RestoreCheck(restored, data.path()));
}

TEST(Recovery, ANeverSavedCopyRestoresAsUntitled)
{
    TempFolder data;
    Document document = SampleDocument();
    ASSERT_TRUE(WriteRecoveryCopy(document, data.path(), u"Untitled", u""));
    Document restored = LoadDocumentFile(data.path() / "Untitled.cfs-ar");
    const auto found = RestoreCheck(restored, data.path());
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->fromDataFile);
    // With no data file behind the copy, the document path is a bare file name with no folder.
    EXPECT_EQ(found->documentPath, u"Untitled.cfs");
    EXPECT_NE(found->message.find(u"For data file:\nUntitled.cfs\n"), std::u16string::npos);
}

TEST(Recovery, AWriteErrorLeavesNoTemporaryFile)
{
    TempFolder data;
    Document document = SampleDocument();
    // A missing folder makes the call return false and not throw, and the document's recovery name
    // stays empty, so it does not point to a copy that was never written.
    EXPECT_FALSE(WriteRecoveryCopy(document, data.path() / "missing", u"Untitled", u""));
    EXPECT_TRUE(data.Files().empty());
    EXPECT_TRUE(document.recoveryFile.empty());
}

TEST(Recovery, StartUpTriesEveryCopyByNameOrOnlyTheNamedFilesOwn)
{
    TempFolder data;
    // Each file holds a single byte, which is no document, so the candidates must be picked by
    // name without being loaded.
    for (const char *name : {"b.cfs-ar", "Plan.cfs-ar", "A.CFS-AR", ".hidden.cfs-ar", "Plan.cfs",
                             "notes.cfs-ar.txt", "Plan-ar"})
        std::ofstream(data.path() / name).put('x');
    // A folder whose name fits the pattern must be left out of the candidates.
    std::filesystem::create_directory(data.path() / "folder.cfs-ar");
    const auto in = [&](std::initializer_list<const char *> names) {
        std::vector<std::filesystem::path> paths;
        for (const char *name : names)
            paths.push_back(data.path() / name);
        return paths;
    };

    // Without a file: every copy, the extension in any case, by name ignoring case.
    EXPECT_EQ(RecoveryCandidates(data.path(), {}), in({"A.CFS-AR", "b.cfs-ar", "Plan.cfs-ar"}));
    // With one, wherever it lives: only its own copy, its name + "-ar".
    EXPECT_EQ(RecoveryCandidates(data.path(), "/books/Plan.cfs"), in({"Plan.cfs-ar"}));
    // The suffix is added to the name as given, so Plan leads to Plan-ar, a file that the search
    // without a name passes over.
    EXPECT_EQ(RecoveryCandidates(data.path(), "Plan"), in({"Plan-ar"}));
    EXPECT_TRUE(RecoveryCandidates(data.path(), "/books/Other.cfs").empty());
    EXPECT_TRUE(RecoveryCandidates(data.path() / "missing", {}).empty());
}
