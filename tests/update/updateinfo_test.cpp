/*
 * Tests the steps of an update check: reading the five-line description, comparing and formatting
 * versions, accepting the installer's name and verifying its signature. The description cases run
 * through one parameterised test, while the signature test makes fresh key pairs and so needs no
 * stored keys.
 */
#include "update/signature.h"
#include "update/updateinfo.h"

#include "../support/testsigner.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

using Update::Version;

namespace {

// One description text and what reading it should give. When readable is false the test ends
// early, so the fields after it are not compared.
struct InfoCase
{
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::string text;
    bool readable;
    Version version;
    std::string installer;
    bool newer; // than 1.3.24.1
};

const Version Same{1, 3, 24, 1};

class ReadUpdateInfoTest : public testing::TestWithParam<InfoCase>
{ };

TEST_P(ReadUpdateInfoTest, ReadsFiveLinesAndComparesWithTheProgram)
{
    const InfoCase &c = GetParam();
    const auto info = Update::ReadUpdateInfo(c.text);
    // A mismatch ends the test here, so the return below is reached only by texts that are meant
    // to be unreadable.
    ASSERT_EQ(info.has_value(), c.readable);
    if (!info)
        return;
    EXPECT_EQ(info->version, c.version);
    EXPECT_EQ(info->installer, c.installer);
    EXPECT_EQ(info->version > Same, c.newer);
}

// Numbers are read leniently: "abc" gives 0 and " +2rc1" gives 2. Only 19 characters count, so
// nineteen zeros followed by a 2 give 0, and nineteen nines stop at INT64_MAX. Carriage returns
// and outer spaces are dropped from the name while inner ones stay. The last line needs no
// newline, and an empty fifth line still counts as a line, but four lines are too few.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUpdateInfoTest,
    testing::Values(
        InfoCase{"Same", "1\n3\n24\n1\nsetup.exe\n", true, Same, "setup.exe", false},
        InfoCase{
            "NextRevision", "1\n3\n24\n2\nsetup.exe\n", true, {1, 3, 24, 2}, "setup.exe", true},
        InfoCase{"NextBuild", "1\n3\n25\n0\nsetup.exe", true, {1, 3, 25, 0}, "setup.exe", true},
        InfoCase{"NextMinor",
                 "1\r\n4\r\n0\r\n0\r\n  setup 2.exe \r\n",
                 true,
                 {1, 4, 0, 0},
                 "setup 2.exe",
                 true},
        InfoCase{"NextMajor", "2\n0\n0\n0\nx\n", true, {2, 0, 0, 0}, "x", true},
        InfoCase{"Older", "0\n9\n99\n99\nx\n", true, {0, 9, 99, 99}, "x", false},
        InfoCase{"NotANumber", "abc\n3\n24\n9\nx\n", true, {0, 3, 24, 9}, "x", false},
        InfoCase{"LeadingIntegerPart", " +2rc1\n0\n0\n0\nx\n", true, {2, 0, 0, 0}, "x", true},
        InfoCase{"OnlyNineteenCharactersCount",
                 "00000000000000000002\n0\n0\n0\nx\n",
                 true,
                 {0, 0, 0, 0},
                 "x",
                 false},
        InfoCase{"HugeNumberStopsAtItsLimit",
                 "9999999999999999999\n0\n0\n0\nx\n",
                 true,
                 {INT64_MAX, 0, 0, 0},
                 "x",
                 true},
        InfoCase{"EmptyNameLine", "1\n3\n24\n2\n\n", true, {1, 3, 24, 2}, "", true},
        InfoCase{"FourLines", "1\n3\n24\n2\n", false, {}, "", false},
        InfoCase{"Empty", "", false, {}, "", false}),
    [](const testing::TestParamInfo<InfoCase> &info) { return std::string(info.param.name); });

TEST(UpdateInfoTest, FormatsTheVersionAsShown)
{
    EXPECT_EQ(Update::FormatVersion({1, 3, 24, 2}), "V1.3.24.2");
    EXPECT_EQ(Update::FormatVersion({2, 0, 0, 0}), "V2.0.0.0");
}

TEST(UpdateInfoTest, OnlyPlainFileNamesAreAccepted)
{
    // Dots inside or before a name are fine; only a name that is nothing but "." or ".." is
    // refused.
    for (const char *name : {"Flowmere-Std-1.4.exe", "setup 2.exe", ".hidden", "a..b"})
        EXPECT_TRUE(Update::IsPlainFileName(name)) << name;
    // Both kinds of slash, a drive colon and control characters are refused whatever system the
    // test runs on.
    for (const char *name : {"", ".", "..", "../setup.exe", "sub/setup.exe", "..\\setup.exe",
                             "C:setup.exe", "/etc/passwd", "a\tb", "a\nb"})
        EXPECT_FALSE(Update::IsPlainFileName(name)) << name;
}

std::vector<uint8_t> Bytes(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(SignatureTest, OnlyTheMakersSignatureOverTheExactBytesVerifies)
{
    const TestSigner maker;
    const TestSigner stranger;
    const std::vector<uint8_t> installer = Bytes("installer bytes");
    const std::vector<uint8_t> signature = maker.Sign(installer);
    const std::string key = maker.PublicKeyBase64();

    EXPECT_TRUE(Update::VerifySignature(installer, signature, key));

    // 64 bytes encode to 88 characters plus a closing zero byte, which fits in 100. The returned
    // length leaves out that zero, so the resize cuts it off before the newline is added.
    std::vector<uint8_t> base64(100);
    base64.resize(size_t(EVP_EncodeBlock(base64.data(), signature.data(), 64)));
    base64.push_back('\n');
    EXPECT_TRUE(Update::VerifySignature(installer, base64, key)) << "base64 text";

    std::vector<uint8_t> changed = installer;
    // Flips one bit, turning the final "s" into "r", while the length stays the same.
    changed.back() ^= 1;
    EXPECT_FALSE(Update::VerifySignature(changed, signature, key)) << "changed installer";
    EXPECT_FALSE(Update::VerifySignature(
        std::vector<uint8_t>(installer.begin(), installer.end() - 1), signature, key))
        << "truncated installer";
    // This signature is genuine for these bytes but was made with the other key pair, so only the
    // key can cause the refusal.
    EXPECT_FALSE(Update::VerifySignature(installer, stranger.Sign(installer), key))
        << "another key";
    // Missing or malformed signatures and keys must give a plain false, just like a wrong
    // signature.
    EXPECT_FALSE(Update::VerifySignature(installer, {}, key)) << "no signature";
    EXPECT_FALSE(Update::VerifySignature(installer, Bytes("garbage"), key)) << "garbage";
    EXPECT_FALSE(Update::VerifySignature(installer, signature, "")) << "no key";
    EXPECT_FALSE(Update::VerifySignature(installer, signature, "not base64!")) << "bad key";
}

} // namespace
