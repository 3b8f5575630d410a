// Game › Save… and Open… as the window does them: a saved game comes back
// with the same board, to the pixel, and the same moves to take back; a file
// that cannot be opened is named in a message box and the game on the board
// stays as it was.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "game_file.h"
#include "ui_fixture.h"

namespace {

// Each test gets a temporary folder of its own, which is removed with the fixture, so the file
// names can be fixed without tests meeting each other's files.
class GameFileWindowTest : public UiTest {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // The file is closed, and so flushed, when the local QFile goes out of scope, before the
    // caller opens the returned path.
    QString Write(const char* name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder;
};

TEST_F(GameFileWindowTest, SavedGameOpensWithTheSameBoardAndMovesToTakeBack) {
    Set("5", "6", "2");
    Play(false);
    Move(1);
    Move(14);
    const GameView played = View();
    TakeBack();
    const GameView takenBack = View();
    // The move is put back before saving, so the file is written from the full game. The two views
    // taken above are what the opened game must show, before and after one TakeBack.
    Redo();
    const QString path = PathOf("game.tileblock");
    ASSERT_TRUE(Form1->SaveGameFile(path));

    // Size and first player are changed here, so the checks below cannot pass on values left over
    // from the saved game.
    Set("3", "3");  // another game, and other number boxes
    Form1->RadioButton1->setChecked(true);
    ASSERT_TRUE(Form1->OpenGameFile(path));
    EXPECT_EQ(View(), played);
    EXPECT_EQ(Level, 2);
    EXPECT_EQ(Form1->Edit1->text(), "5");
    EXPECT_EQ(Form1->Edit2->text(), "6");
    EXPECT_EQ(Form1->Edit3->text(), "2");
    EXPECT_TRUE(Form1->RadioButton2->isChecked());
    EXPECT_TRUE(Playing);
    EXPECT_EQ(Form1->Label9->text(), "Your move");
    TakeBack();
    EXPECT_EQ(View(), takenBack);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GameFileWindowTest, GameThatHadEndedOpensEnded) {
    Set("2", "3");
    Play();
    // With three columns this fills cells 0 and 3. The reply takes 1 and 2 or 4 and 5, and after
    // either no column has two free cells, so the game ends after two moves.
    Move(0);
    ASSERT_EQ(messages.size(), 1u);
    const QString path = PathOf("over.tileblock");
    ASSERT_TRUE(Form1->SaveGameFile(path));
    const GameView over = View();
    Set("5", "5");
    ASSERT_TRUE(Form1->OpenGameFile(path));
    EXPECT_EQ(View(), over);
    EXPECT_FALSE(Playing);
    EXPECT_EQ(Form1->Label9->text(), "The computer won in 2 moves");
    EXPECT_EQ(messages.size(), 1u);  // no second message
}

TEST_F(GameFileWindowTest, FileThatCannotBeOpenedIsNamedAndTheGameStays) {
    const QByteArray header = "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\n";
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;  // empty: no such file
        const char* says;  // a part of the message
    } cases[] = {
        {"damaged", "damaged.tileblock", header + "moves v0 x9\n", "line 5"},
        {"illegal move", "illegal.tileblock", header + "moves v0 v0\n", "line 5"},
        {"foreign", "picture.tileblock", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1"},
        {"too large", "large.tileblock", header + QByteArray(static_cast<qsizetype>(tileblock::kMaxGameFileBytes), ' '),
         "large.tileblock"},
        {"empty", "empty.tileblock", QByteArray(), "empty.tileblock"},
        {"missing", "missing.tileblock", QByteArray(), "missing.tileblock"},
    };
    Play();
    Move(1);
    ClickCell(12);  // a pick in progress stays too
    const GameView before = View();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The last two cases both have no bytes. Only the one called missing skips Write, so the
        // empty one is a real file of length zero.
        const QString path = std::string_view(c.what) == "missing" ? PathOf(c.name) : Write(c.name, c.bytes);
        EXPECT_FALSE(Form1->OpenGameFile(path));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].text.find(c.name), std::string::npos) << messages[0].text;
        // The first search wants the file's name and this one the reason. For the last three cases
        // both look for the name, so their reason is not checked.
        EXPECT_NE(messages[0].text.find(c.says), std::string::npos) << messages[0].text;
        // Compared after each refusal, so a case that disturbed the game is caught under its own
        // trace and not at the end of the loop.
        EXPECT_EQ(View(), before);
        EXPECT_TRUE(Playing);
        EXPECT_TRUE(Picking);
    }
}

TEST_F(GameFileWindowTest, SaveReplacesAFileWholeOrLeavesItAlone) {
    const QString path = Write("kept.tileblock", "an older file\n");
    Play();
    Move(1);
    ASSERT_TRUE(Form1->SaveGameFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The whole content must equal the formatted record, so nothing of the older text may remain
    // before or after it.
    EXPECT_EQ(saved.readAll().toStdString(), tileblock::FormatGameFile(Form1->CurrentGame().Record()));

    // The folder in this path does not exist, so the save must fail. The single message counted
    // below also shows that the successful save before it gave none.
    const QString nowhere = PathOf("no such folder/game.tileblock");
    EXPECT_FALSE(Form1->SaveGameFile(nowhere));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("no such folder"), std::string::npos) << messages[0].text;
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
