#include "storage/recoverywriter.h"

#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "storage/edithistory.h"
#include "storage/recovery.h"
#include "storage/synthetic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using Storage::Document;
using Storage::EditHistory;

struct Folder
{
    fs::path path;
    Folder()
    {
        std::random_device random;
        path = fs::temp_directory_path() / ("flowmere-recoverywriter-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// The stored form of the workbook as its recovery copy must hold it: recalculated.
std::vector<uint8_t> Recalculated(const Document &document)
{
    Document copy = Storage::LoadDocument(Storage::StoreDocument(document));
    copy.root->Recalculate();
    return Storage::StoreDocument(copy);
}

RecoveryWriter::Job JobFor(const Document &document, const fs::path &folder)
{
    EditHistory history;
    history.Reset(document);
    return {history.CurrentSnapshot(), folder, u"Untitled", u""};
}

} // namespace

// Each post supersedes the one before; what is on disk once the writer settles is the copy of
// the newest, and the only copy there.
TEST(RecoveryWriter, ARunOfPostsLeavesOneCopyOfTheNewestState)
{
    Folder folder;
    std::vector<Document> states;
    for (uint64_t seed = 1; seed <= 4; ++seed)
        states.push_back(Storage::SynthesizeWorkbook({1, 2, 1, 3, seed}));

    RecoveryWriter writer;
    for (const Document &state : states)
        writer.Post(JobFor(state, folder.path));
    const std::u16string copy = writer.Settle();
    ASSERT_FALSE(copy.empty());
    const std::vector<fs::path> copies = Storage::FindRecoveryCopies(folder.path);
    ASSERT_EQ(copies.size(), 1u);
    Document loaded = Storage::LoadDocumentFile(copies.front());
    EXPECT_EQ(Storage::StoreDocument(loaded), Recalculated(states.back()));

    // Another state replaces that copy instead of adding one.
    writer.Post(JobFor(states.front(), folder.path));
    writer.Settle();
    const std::vector<fs::path> replaced = Storage::FindRecoveryCopies(folder.path);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(Storage::StoreDocument(Storage::LoadDocumentFile(replaced.front())),
              Recalculated(states.front()));
}

// A copy still waiting when the writer goes is written before its thread ends.
TEST(RecoveryWriter, AWaitingCopyIsWrittenBeforeTheWriterEnds)
{
    Folder folder;
    const Document state = Storage::SynthesizeWorkbook({1, 1, 1, 2, 7});
    {
        RecoveryWriter writer;
        writer.Post(JobFor(state, folder.path));
    }
    const std::vector<fs::path> copies = Storage::FindRecoveryCopies(folder.path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Storage::StoreDocument(Storage::LoadDocumentFile(copies.front())),
              Recalculated(state));
}
