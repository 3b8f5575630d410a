// The journal: its lines read back as written, the faults it refuses, the torn line
// it tolerates, and the file never shortened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "journal.h"

namespace proof_test {
namespace {

using proof::JobOutcome;
using proof::JournalError;
using proof::JournalFile;
using proof::Settled;
using solver::Side;

const std::string kHeader = proof::FormatHeader(9, 9, "", "computer");

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class JournalFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("tileblock-journal-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "proof.journal").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

const std::vector<Settled> kEntries = {
    {"0f3a", Side::Computer, JobOutcome::ToMoveWins, 123456, 1.5},
    {"00", Side::Human, JobOutcome::ToMoveLoses, 0, 0},
    {"ffff0", Side::Human, JobOutcome::GaveUp, 4194304, 12.25},
};

TEST(JournalFormat, LinesReadBackAsWritten) {
    std::string text = kHeader + '\n';
    for (const Settled& e : kEntries) text += proof::FormatEntry(e) + '\n';
    const proof::JournalContents contents = proof::ParseJournal(text);
    EXPECT_EQ(contents.header, "tileblock-journal 1 size 9x9 moves - to-move computer");
    ASSERT_EQ(contents.entries.size(), kEntries.size());
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        EXPECT_EQ(contents.entries[i].key, kEntries[i].key);
        EXPECT_EQ(contents.entries[i].toMove, kEntries[i].toMove);
        EXPECT_EQ(contents.entries[i].outcome, kEntries[i].outcome);
        EXPECT_EQ(contents.entries[i].positions, kEntries[i].positions);
        EXPECT_DOUBLE_EQ(contents.entries[i].seconds, kEntries[i].seconds);
    }
    EXPECT_FALSE(contents.tornTail);
    EXPECT_EQ(proof::FormatEntry(kEntries[0]), "0f3a computer wins 123456 1.500");
    // Seconds of any size read back from their own line, however long it is.
    Settled huge = kEntries[0];
    huge.seconds = 2.5e61;
    const proof::JournalContents back = proof::ParseJournal(kHeader + "\n" + proof::FormatEntry(huge) + "\n");
    ASSERT_EQ(back.entries.size(), 1U);
    EXPECT_DOUBLE_EQ(back.entries[0].seconds, 2.5e61);
}

TEST(JournalFormat, DamagedLinesAreNamed) {
    for (const std::string bad :
         {"0f3a computer wins 1", "0f3a computer wins 1 2 3", "0F3A computer wins 1 2", "0f3a nobody wins 1 2",
          "0f3a computer draws 1 2", "0f3a computer wins -1 2", "0f3a computer wins 1 2.", "0f3a  computer wins 1 2",
          "", "0f3a computer wins 99999999999999999999 2"}) {
        try {
            proof::ParseJournal(kHeader + "\n" + proof::FormatEntry(kEntries[0]) + "\n" + bad + "\n");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const JournalError& error) {
            EXPECT_STREQ(error.what(), "line 3 is damaged") << bad;
        }
    }
    EXPECT_THROW(proof::ParseJournal("hello\n"), JournalError);
}

TEST(JournalFormat, ATornLastLineIsIgnoredAndAClosedOneSkipped) {
    const std::string whole = kHeader + "\n" + proof::FormatEntry(kEntries[0]) + "\n";
    const proof::JournalContents torn = proof::ParseJournal(whole + "ffff0 human gave-");
    EXPECT_TRUE(torn.tornTail);
    EXPECT_EQ(torn.tornText, "ffff0 human gave-");
    EXPECT_EQ(torn.entries.size(), 1U);
    const proof::JournalContents closed =
        proof::ParseJournal(whole + "ffff0 human gave- #torn\n" + proof::FormatEntry(kEntries[1]) + "\n");
    EXPECT_FALSE(closed.tornTail);
    EXPECT_EQ(closed.entries.size(), 2U);
}

TEST_F(JournalFileTest, ANewJournalStartsWithItsHeaderAndKeepsEveryLine) {
    {
        JournalFile journal(path_, kHeader);
        EXPECT_TRUE(journal.Contents().entries.empty());
        journal.Append(kEntries);
    }
    EXPECT_EQ(ReadAll(path_).substr(0, kHeader.size() + 1), kHeader + "\n");
    JournalFile again(path_, kHeader);
    EXPECT_EQ(again.Contents().entries.size(), kEntries.size());
}

TEST_F(JournalFileTest, TheJournalOfAnotherProofIsRefusedUntouched) {
    const std::string other =
        proof::FormatHeader(8, 8, "h0,v3", "both") + "\n" + proof::FormatEntry(kEntries[0]) + "\n";
    WriteAll(path_, other);
    try {
        JournalFile journal(path_, kHeader);
        FAIL() << "accepted";
    } catch (const JournalError& error) {
        EXPECT_STREQ(error.what(), "it is the journal of another proof (size 8x8 moves h0,v3 to-move both)");
    }
    EXPECT_EQ(ReadAll(path_), other);
}

TEST_F(JournalFileTest, AFileThatIsNoJournalIsRefusedUntouched) {
    for (const std::string& text : {std::string("notes\n"), std::string("no newline at all")}) {
        WriteAll(path_, text);
        EXPECT_THROW(JournalFile(path_, kHeader), JournalError) << text;
        EXPECT_EQ(ReadAll(path_), text);
    }
}

TEST_F(JournalFileTest, ATornLastLineIsClosedAndTheNextLineStartsFresh) {
    const std::string whole = kHeader + "\n" + proof::FormatEntry(kEntries[0]) + "\n";
    WriteAll(path_, whole + "ffff0 hum");
    {
        JournalFile journal(path_, kHeader);
        EXPECT_TRUE(journal.Contents().tornTail);
        EXPECT_EQ(journal.Contents().entries.size(), 1U);
        journal.Append({kEntries[1]});
    }
    const std::string after = ReadAll(path_);
    EXPECT_EQ(after, whole + "ffff0 hum #torn\n" + proof::FormatEntry(kEntries[1]) + "\n");
    JournalFile again(path_, kHeader);
    EXPECT_FALSE(again.Contents().tornTail);
    EXPECT_EQ(again.Contents().entries.size(), 2U);
}

TEST_F(JournalFileTest, ATornFirstLineIsFollowedByTheWholeHeader) {
    WriteAll(path_, kHeader.substr(0, 10));
    {
        JournalFile journal(path_, kHeader);
        journal.Append({kEntries[0]});
    }
    EXPECT_EQ(ReadAll(path_),
              kHeader.substr(0, 10) + " #torn\n" + kHeader + "\n" + proof::FormatEntry(kEntries[0]) + "\n");
    EXPECT_EQ(JournalFile(path_, kHeader).Contents().entries.size(), 1U);
}

TEST_F(JournalFileTest, AnUnwritablePathIsRefused) {
    EXPECT_THROW(JournalFile((dir_ / "missing" / "proof.journal").string(), kHeader), JournalError);
    EXPECT_THROW(JournalFile(dir_.string(), kHeader), JournalError);  // a directory
    if (::geteuid() != 0) {                                           // root writes anywhere
        WriteAll(path_, kHeader + "\n");
        ::chmod(path_.c_str(), 0444);
        EXPECT_THROW(JournalFile(path_, kHeader), JournalError);
    }
}

TEST_F(JournalFileTest, ReopeningNeverShortensTheFile) {
    std::string expected = kHeader + "\n";
    for (int run = 0; run < 3; ++run) {
        JournalFile journal(path_, kHeader);
        EXPECT_EQ(journal.Contents().entries.size(), static_cast<std::size_t>(run));
        journal.Append({kEntries[static_cast<std::size_t>(run)]});
        expected += proof::FormatEntry(kEntries[static_cast<std::size_t>(run)]) + "\n";
        EXPECT_EQ(ReadAll(path_), expected);
    }
}

}  // namespace
}  // namespace proof_test
