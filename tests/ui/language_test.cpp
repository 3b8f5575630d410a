// The windows' own texts in the desktop's language: English on an English
// desktop, Japanese everywhere else (the rules as the program has them, the
// menus, the status line and the messages translated), and both windows laid
// out so that nothing overlaps or is cut.
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionButton>
#include <QXmlStreamReader>

#include "language.h"
#include "ui_fixture.h"

namespace {

// A text as it stands in the source. The rules are written in Japanese there and need the English
// translation, while "Game" is written in English and needs the Japanese one, so the tests look at
// one text of each kind.
const char* const kRuleLine3 = "セルを埋めていきます。";
// Must be changed with every text added or removed. Both translation files are checked against
// this one number, so an entry missing from either shows up.
constexpr int kTexts = 39;  // the texts of both windows that go through a translation

// The context is the name of the form's class. translate() returns the text itself if no loaded
// translation has it.
QString Translated(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The result says whether English was chosen. Any region of English counts, while C and POSIX,
// which name no language, fall to Japanese like the other locales.
TEST(UseLanguage, EnglishForEnglishLocalesOnly) {
    const struct {
        const char* name;
        bool english;
    } cases[] = {
        {"en_US", true},  {"en_GB", true},  {"en_AU", true}, {"en", true},     {"ja_JP", false},
        {"de_DE", false}, {"fr_FR", false}, {"C", false},    {"POSIX", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UseLanguage(QLocale(QString::fromLatin1(c.name))), c.english);
        EXPECT_EQ(Translated("TForm1", kRuleLine3),
                  c.english ? QStringLiteral("cells one above the other.") : QString::fromUtf8(kRuleLine3));
        EXPECT_EQ(Translated("TForm1", "Game"), c.english ? QStringLiteral("Game") : QStringLiteral("ゲーム"));
    }
    // Undoes the last locale of the table, so that it does not carry over into other tests.
    UseProgramTexts();
}

// The translation files themselves: every text has its entry in each, none
// is left unfinished or kept only for a text that is gone from the program.
class TranslationFile : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Walks through the file once and counts its translations. In a translation file the source text
// stands before its translation, so the text kept in source is the one that a failure on the next
// translation should name.
TEST_P(TranslationFile, EveryTextHasItsEntry) {
    const auto [path, language] = GetParam();
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader ts(&file);
    int messages = 0;
    QString source;
    while (!ts.atEnd()) {
        // Skips end tags, white space and comments. The branches below then move the reader on
        // themselves, since readElementText() reads up to the end tag of its element.
        if (ts.readNext() != QXmlStreamReader::StartElement) continue;
        if (ts.name() == u"TS") {
            EXPECT_EQ(ts.attributes().value("language").toString().toStdString(), language);
        } else if (ts.name() == u"source") {
            source = ts.readElementText();
        } else if (ts.name() == u"translation") {
            ++messages;
            // A finished entry has no type. The attribute marks entries that are unfinished or
            // whose text is gone from the program, so any value at all is a failure.
            const QString type = ts.attributes().value("type").toString();
            EXPECT_TRUE(type.isEmpty()) << source.toStdString() << " is " << type.toStdString();
            EXPECT_FALSE(ts.readElementText().isEmpty()) << source.toStdString();
        }
    }
    // atEnd() is also true after a parse error, so a damaged file would end the loop quietly. This
    // check tells the two apart. It also fails on plural forms, as readElementText() raises an
    // error when it meets a child element.
    EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    EXPECT_EQ(messages, kTexts);
}

// The two paths come from the build as macros. The suffix of each test name is cut to the first
// two letters, so "ja_JP" gives "ja" and the names stay free of underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile,
                         ::testing::Values(std::make_pair(TILEBLOCK_ENGLISH_TS, "en"),
                                           std::make_pair(TILEBLOCK_JAPANESE_TS, "ja_JP")),
                         [](const auto& param) { return std::string(param.param.second).substr(0, 2); });

// Every text that the windows show.
QStringList ShownTexts(const QWidget* window) {
    // findChildren() searches all levels, so controls inside the group box and the menus are found
    // too. What the user types or the list shows is not collected. Separators add empty texts,
    // which do no harm to a search for Japanese characters.
    QStringList texts = {window->windowTitle()};
    for (const QLabel* w : window->findChildren<QLabel*>()) texts << w->text();
    for (const QAbstractButton* w : window->findChildren<QAbstractButton*>()) texts << w->text();
    for (const QGroupBox* w : window->findChildren<QGroupBox*>()) texts << w->title();
    for (const QMenu* w : window->findChildren<QMenu*>()) {
        texts << w->title();
        for (const QAction* action : w->actions()) texts << action->text();
    }
    return texts;
}

// True from the first character at or above U+3000. "ゲ" is U+30B2 and counts, while the ellipsis
// in "Open…" is U+2026 and does not, so English menu texts pass.
bool HasJapanese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x3000)  // kana, kanji, full-width forms
            return true;
    return false;
}

// Names a control in failure messages by its class and its caption. Controls that are no label,
// button or group box, such as an edit box, get an empty caption.
std::string Describe(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The window's controls that may not overlap: every control of the client
// area and the radio buttons within their group box.
void ExpectNothingOverlapsOrIsCut() {
    // children() gives the direct children alone, so the radio buttons are not compared with the
    // group box that they lie in.
    const QWidget* client = Form1->Client();
    std::vector<const QWidget*> controls;
    // Layouts and other objects without a place on the screen are left out here, which also makes
    // the cast to QWidget valid.
    for (const QObject* child : client->children())
        if (child->isWidgetType()) controls.push_back(static_cast<const QWidget*>(child));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(client->rect().contains(controls[i]->geometry())) << Describe(controls[i]);
        // Starting at i + 1 compares each pair once and no control with itself. Controls that
        // merely touch do not intersect and are accepted.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << Describe(controls[i]) << " and " << Describe(controls[j]);
    }
    // A label's size hint is the room its text needs in the current font, so a narrower label
    // would cut the text.
    for (const QLabel* label : client->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (const QRadioButton* radio : {Form1->RadioButton1, Form1->RadioButton2}) {
        SCOPED_TRACE(radio->text().toStdString());
        EXPECT_TRUE(Form1->GroupBox1->contentsRect().contains(radio->geometry()));
        // The room that the style leaves for the caption beside the indicator.
        QStyleOptionButton option;
        // initFrom() copies the button's rectangle, font metrics and state, from which the style
        // works out where the caption goes. Without it the rectangle would be empty and the width
        // below meaningless.
        option.initFrom(radio);
        option.text = radio->text();
        const QRect caption = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        // The button's full width is not enough to go by, because the indicator takes part of it.
        // What is left has to hold the whole caption.
        EXPECT_GE(caption.width(), radio->fontMetrics().horizontalAdvance(radio->text()));
    }
}

class EnglishWindowTest : public UiTest {
protected:
    void SetUp() override {
        // The language is chosen before the base class sets up and dropped after it has torn down,
        // so it holds for the whole life of the windows. If English is refused, the test body does
        // not run.
        ASSERT_TRUE(UseLanguage(QLocale(QStringLiteral("en_US"))));
        UiTest::SetUp();
    }

    void TearDown() override {
        UiTest::TearDown();
        UseProgramTexts();
    }
};

TEST_F(EnglishWindowTest, ShowsTheRulesChoicesAndLabelsInEnglish) {
    const TForm1& f = *Form1;
    const struct {
        // A copy of the text, taken when the table is built, so each row shows what the control
        // said at that moment.
        const QString shown;
        const char* english;
    } cases[] = {
        {f.Label2->text(), "In turn, the computer fills two"},
        {f.Label3->text(), "cells side by side and you two"},
        {f.Label4->text(), "cells one above the other."},
        {f.Label5->text(), "Whoever cannot place loses."},
        {f.GroupBox1->title(), "Who moves first"},
        {f.RadioButton1->text(), "You move first"},
        {f.RadioButton2->text(), "You move second"},
        {f.Label6->text(), "Rows"},  // beside Edit1, which gives the rows
        {f.Label7->text(), "Columns"},
        {f.Game1->title(), "Game"},
        {f.TakeBack1->text(), "Take back"},
        {Form2->Label1->text(), "TileBlock.exe Version 2.0"},
        {Form2->Label2->text(), "Copyright (C) 2025"},
        {Form2->Label3->text(), "TileBlock developers"},
        {Form2->Label4->text(), "The TileBlock project"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown.toStdString(), c.english);
    // Texts that are English already stay as they are, the titles too.
    EXPECT_EQ(f.Label1->text(), "TileBlock");
    EXPECT_EQ(f.Button1->text(), "Set");
    EXPECT_EQ(f.Label8->text(), "level");
    EXPECT_EQ(f.Help1->title(), "Help");
    EXPECT_EQ(Form1->windowTitle(), "TILEBLOCK VERSION 2.0");
    EXPECT_EQ(Form2->windowTitle(), "TileBlock 2.0");

    // Goes through every text of both windows, so a caption that is missing from the table above
    // and was left untranslated is caught as well.
    for (const QWidget* window : {static_cast<const QWidget*>(Form1), static_cast<const QWidget*>(Form2)})
        for (const QString& text : ShownTexts(window)) EXPECT_FALSE(HasJapanese(text)) << text.toStdString();
}

TEST_F(EnglishWindowTest, ControlsKeepTheirPlacesAndNothingOverlapsOrIsCut) {
    const TForm1& f = *Form1;
    // The stored places; only widths may grow.
    const struct {
        // Places are relative to the control's parent, so those of the radio buttons count from
        // the corner of the group box and not of the window.
        const QWidget* control;
        int left, top, width, height;
    } stored[] = {
        {f.Label2, 440, 40, 222, 16},      {f.Label3, 440, 72, 232, 16},     {f.Label4, 440, 104, 160, 16},
        {f.Label5, 440, 136, 199, 16},     {f.GroupBox1, 440, 168, 185, 89}, {f.RadioButton1, 16, 16, 113, 17},
        {f.RadioButton2, 16, 56, 113, 17}, {f.Label6, 440, 272, 112, 19},    {f.Label7, 440, 312, 112, 19},
        {f.Edit1, 568, 272, 41, 27},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(Describe(s.control));
        const QRect g = s.control->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(s.left, s.top));
        // Texts may need more room in another language, so a control can be wider than stored but
        // not narrower. A label may be taller too, while the height of the other controls is held
        // exactly.
        EXPECT_GE(g.width(), s.width);
        if (qobject_cast<const QLabel*>(s.control))
            EXPECT_GE(g.height(), s.height);
        else
            EXPECT_EQ(g.height(), s.height);
    }
    // Sets the upper limit to that growth. Label6 starts at 440 and Edit1 beside it at 568, so the
    // label can go from 112 to 128 pixels before the two overlap.
    ExpectNothingOverlapsOrIsCut();
}

class JapaneseWindowTest : public UiTest {
protected:
    void SetUp() override {
        // False is the answer wanted here: it means that English was not chosen.
        ASSERT_FALSE(UseLanguage(QLocale(QStringLiteral("ja_JP"))));
        UiTest::SetUp();
    }

    void TearDown() override {
        UiTest::TearDown();
        UseProgramTexts();
    }
};

// The window's own additions in Japanese; the texts it has always had, in
// either language, exactly as they were.
TEST_F(JapaneseWindowTest, ShowsItsOwnTextsInJapanese) {
    const TForm1& f = *Form1;
    const struct {
        // Menu texts and the status line come out of the Japanese translation, while the rule in
        // the table is the source text itself, so a translation that changed it would fail.
        const QString shown;
        const char* japanese;
    } cases[] = {
        {f.Game1->title(), "ゲーム"},
        {f.NewGame1->text(), "新しいゲーム"},
        {f.Open1->text(), "開く…"},
        {f.Save1->text(), "保存…"},
        {f.TakeBack1->text(), "一手戻す"},
        {f.Redo1->text(), "やり直す"},
        {f.Quit1->text(), "終了"},
        {f.Label4->text(), kRuleLine3},
        {f.RadioButton1->text(), "あなたが先手"},
        {f.Label9->text(), "Play を押すと始まります"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown.toStdString(), c.japanese);
    EXPECT_EQ(f.Button1->text(), "Set");
    EXPECT_EQ(f.Button2->text(), "Play");
    EXPECT_EQ(f.Label8->text(), "level");
    EXPECT_EQ(f.Help1->title(), "Help");
    EXPECT_EQ(f.Version1->text(), "Version");
    EXPECT_EQ(Form2->Label1->text(), "TileBlock.exe Version 2.0");
}

TEST_F(JapaneseWindowTest, StatusLineAndMessagesAreJapaneseButTheEndMessagesAreNot) {
    // Typed and set by hand, because the refusal itself is what is tested. It stays in messages as
    // the first entry, so the end message further down is the second.
    Form1->Edit1->setText(QStringLiteral("0"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "行の数は 1 から 200 までです（0 は使えません）。");
    Set("2", "3");
    Play();
    EXPECT_EQ(Form1->Label9->text().toStdString(), "あなたの番です");
    Move(0);
    ASSERT_EQ(messages.size(), 2u);
    // The end message stays English in a Japanese window, while the status line reports the same
    // result in Japanese, again with the moves of both sides counted.
    EXPECT_EQ(messages[1].text, "Computer win!!");
    EXPECT_EQ(Form1->Label9->text().toStdString(), "2 手でコンピュータの勝ちです");
}

TEST_F(JapaneseWindowTest, NothingOverlapsOrIsCut) { ExpectNothingOverlapsOrIsCut(); }

// The desktop's language as the program takes it at start-up: the test runs
// once for each environment that tests/ui/CMakeLists.txt gives it, with the
// language of texts it should get in TILEBLOCK_EXPECTED_TEXTS.
TEST(DesktopLanguage, FollowsTheEnvironment) {
    // An unset variable reads as an empty string, so an ordinary run of the tests skips this one
    // instead of failing on whatever language the machine has.
    const QString expected = qEnvironmentVariable("TILEBLOCK_EXPECTED_TEXTS");
    if (expected.isEmpty()) GTEST_SKIP() << "run with LANG and TILEBLOCK_EXPECTED_TEXTS set";
    EXPECT_EQ(UseDesktopLanguage(), expected == u"English") << "LANG=" << qgetenv("LANG").toStdString();
    Application->CreateForm(Form1);
    // Each language is proved by the text that it has to translate: English by the rule, Japanese
    // by the menu title in the next check. If no translation were loaded, one of the two would
    // fail in either environment.
    EXPECT_EQ(Form1->Label4->text(),
              expected == u"English" ? QStringLiteral("cells one above the other.") : QString::fromUtf8(kRuleLine3));
    EXPECT_EQ(Form1->Game1->title(), expected == u"English" ? QStringLiteral("Game") : QStringLiteral("ゲーム"));
    delete Form1;
    UseProgramTexts();
}

}  // namespace
