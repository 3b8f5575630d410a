// The events of the soak: what a user can do to the main window.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "UTileBlock.h"
#include "UVersion.h"
#include "ban.h"
#include "game_state.h"
#include "soak.h"

namespace soak {
namespace {

// ------------------------------------------------------------ number boxes

// Searches that stay quick under the sanitizers: solving to the end only on
// small boards, and a look-ahead whose walk visits at most about this many cells.
constexpr double kMostCellsVisited = 4e6;
constexpr int kMostCellsToSolve = 20;

int SideLength(Soak& s) {
    switch (s.Below(40)) {
        case 0:
            return s.Between(21, 200);  // now and then a large board
        case 1:
        case 2:
        case 3:
        case 4:
            return s.Between(9, 20);
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return s.Between(1, 3);
        default:
            return s.Between(4, 8);
    }
}

// A level that keeps the computer's answer quick on a rows x cols board.
int AffordableLevel(Soak& s, int rows, int cols) {
    const int cells = rows * cols;
    if (cells <= kMostCellsToSolve && s.OneIn(4)) return s.OneIn(3) ? s.Between(-3, -1) : 2147483647;
    int level = s.Between(0, 4);
    while (level > 0 && std::pow(static_cast<double>(cells), level + 2.0) > kMostCellsVisited) --level;
    return level;
}

QString BadText(Soak& s) {
    static const char* const texts[] = {"abc", "1.5",  "12a", "--1", "+",     "1 2", "0x10", "٣",     "５",
                                        "-",   " - 3", "3e2", "\t",  "1,000", "nan", "∞",    "\u3000"};
    return QString::fromUtf8(texts[s.Below(static_cast<int>(std::size(texts)))]);
}

QString HugeText(Soak& s) {
    switch (s.Below(5)) {
        case 0:
            return QStringLiteral("2147483648");
        case 1:
            return QStringLiteral("-2147483649");
        case 2:
            return QString(s.Between(20, 5000), QChar(u'9'));
        case 3:
            return QString::number(s.Between(201, 100000));
        default:
            return QString(s.Between(1000, 20000), QChar(u'x'));
    }
}

// A number box's text: mostly good, else bad, empty or huge.
struct BoxTexts {
    QString rows, cols, level;
};

BoxTexts GoodTexts(Soak& s) {
    const int rows = SideLength(s);
    const int cols = rows > 20 ? s.Between(1, 200) : SideLength(s);
    const int level = AffordableLevel(s, rows, cols);
    auto padded = [&](int value) {
        QString text = QString::number(value);
        if (s.OneIn(8) && value >= 0) text = QStringLiteral("+0") + text;
        if (s.OneIn(8)) text = QStringLiteral(" ") + text + QStringLiteral(" ");
        return text;
    };
    return {padded(rows), padded(cols), padded(level)};
}

// Whether Set with these texts keeps the computer quick: a text that is no
// number is fine, Set refuses it.
bool SetIsAffordable(const BoxTexts& texts) {
    bool rowsOk = false, colsOk = false, levelOk = false;
    const int rows = texts.rows.trimmed().toInt(&rowsOk);
    const int cols = texts.cols.trimmed().toInt(&colsOk);
    const int level = texts.level.trimmed().toInt(&levelOk);
    if (!rowsOk || !colsOk || !levelOk || rows < 1 || cols < 1 || rows > 200 || cols > 200) return true;
    const int cells = rows * cols;
    if (level < 0 || level >= cells / 2) return cells <= kMostCellsToSolve;
    return std::pow(static_cast<double>(cells), level + 2.0) <= kMostCellsVisited;
}

bool SetIsAffordable() { return SetIsAffordable({Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text()}); }

void PressSet(const BoxTexts& texts) {
    Form1->Edit1->setText(texts.rows);
    Form1->Edit2->setText(texts.cols);
    Form1->Edit3->setText(texts.level);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

// One of the three boxes gets `spoilt`, the others good texts.
void SetWithOneBox(Soak& s, const QString& spoilt) {
    BoxTexts texts = GoodTexts(s);
    QString* boxes[] = {&texts.rows, &texts.cols, &texts.level};
    *boxes[s.Below(3)] = spoilt;
    // A huge level is a good one: it asks for a search to the end of the game.
    if (!SetIsAffordable(texts)) texts.level = QStringLiteral("0");
    PressSet(texts);
}

// ------------------------------------------------------------ the board

Qt::MouseButton AnyButton(Soak& s) {
    switch (s.Below(6)) {
        case 0:
            return Qt::RightButton;
        case 1:
            return Qt::MiddleButton;
        default:
            return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers AnyModifiers(Soak& s) {
    if (!s.OneIn(5)) return Qt::NoModifier;
    return s.OneIn(2) ? Qt::ShiftModifier : Qt::ControlModifier;
}

void ClickPicture(Soak& s, QPoint at) {
    if (s.OneIn(10))
        QTest::mouseDClick(Form1->Image1, AnyButton(s), AnyModifiers(s), at);
    else
        QTest::mouseClick(Form1->Image1, AnyButton(s), AnyModifiers(s), at);
}

// The middle of a cell, strictly inside it.
QPoint CellCentre(int cell) {
    return {(cell % ColCount) * CellWidth + CellWidth / 2, (cell / ColCount) * CellHeight + CellHeight / 2};
}

// A first click on a random empty cell, then the cell below it (now and
// then another one), so that games get played to their end.
bool ClickAMove(Soak& s) {
    if (!Playing || CellWidth < 2 || CellHeight < 2) return false;
    const int cells = RowCount * ColCount;
    int first = s.Below(cells);
    for (int tries = 0; tries < cells && Board->cells[first] != 0; ++tries) first = (first + 1) % cells;
    if (!Picking) QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, CellCentre(first));
    int second = first + ColCount;
    if (s.OneIn(6)) second = first + s.Between(-ColCount - 1, ColCount + 1);
    if (second < 0 || second >= cells) second = first;
    QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, CellCentre(second));
    return true;
}

// A click where the End button is not: anywhere in the window's client area.
bool ClickElsewhere(Soak& s) {
    QWidget* client = Form1->Client();
    const QPoint at(s.Between(0, std::max(client->width() - 1, 0)), s.Between(0, std::max(client->height() - 1, 0)));
    QWidget* target = client->childAt(at);
    if (target == nullptr) target = client;
    if (target == Form1->Button3 || (target == Form1->Button1 && !SetIsAffordable())) return false;
    QTest::mouseClick(target, AnyButton(s), {}, target->mapFrom(client, at));
    return true;
}

// ------------------------------------------------------------ other windows

// Closes the about box, by its OK button or by its frame, once it is up.
void CloseAboutBoxSoon(Soak& s) {
    const bool byOk = s.OneIn(2);
    QTimer::singleShot(s.Between(0, 3), [byOk] {
        if (!Form2->isVisible()) return;
        if (byOk)
            QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
        else
            Form2->close();
    });
}

// Another window over the main one for a moment, or the main one hidden and
// shown again: either way it is uncovered and paints itself anew.
void Cover(Soak& s) {
    if (s.OneIn(2)) {
        QWidget cover;
        cover.setGeometry(Form1->geometry().adjusted(s.Between(0, 100), s.Between(0, 100), 0, 0));
        cover.show();
        QCoreApplication::processEvents();
        cover.hide();
    } else {
        Form1->hide();
        QCoreApplication::processEvents();
        Form1->show();
    }
    QCoreApplication::processEvents();
}

// The menu command whose text, without its mnemonic, is `text`; null when the
// window has none (Take back comes with a later version of the window).
QAction* MenuAction(const QString& text) {
    for (QAction* action : Form1->findChildren<QAction*>()) {
        if (QString(action->text()).remove(QLatin1Char('&')) == text) return action;
    }
    return nullptr;
}

bool Keys(Soak& s) {
    static const Qt::Key keys[] = {Qt::Key_Tab,   Qt::Key_Backtab,   Qt::Key_0,      Qt::Key_7,    Qt::Key_Minus,
                                   Qt::Key_A,     Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Up,
                                   Qt::Key_Space, Qt::Key_Return,    Qt::Key_Escape};
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) focus = Form1;
    const Qt::Key key = keys[s.Below(static_cast<int>(std::size(keys)))];
    // Space or Return on the End button would end the soak with the program.
    // and on Set with the digits typed meanwhile it could ask for hours.
    if ((key == Qt::Key_Space || key == Qt::Key_Return) &&
        (focus == Form1->Button3 || (focus == Form1->Button1 && !SetIsAffordable())))
        return false;
    QTest::keyClick(focus, key);
    return true;
}

// A folder of the soak's own for the game files it saves and opens.
const QTemporaryDir& Folder() {
    static const QTemporaryDir folder;
    return folder;
}

// Save, then Open of the file just written: the same game comes back.
bool SaveThenOpen(Soak& s) {
    const QString path = Folder().filePath(QStringLiteral("soak.tileblock"));
    const std::vector<int> cells = Board->cells;
    const std::size_t moves = Form1->CurrentGame().moves().size();
    if (!Form1->SaveGameFile(path) || !Form1->OpenGameFile(path)) return true;  // the check reports the message
    if (Board->cells != cells || Form1->CurrentGame().moves().size() != moves)
        s.messages.push_back("the game opened is not the game saved");
    return true;
}

// A file that is not a game: its message, and nothing else changes.
bool OpenADamagedFile(Soak& s) {
    static const char* const texts[] = {"",
                                        "TileBlock game file 1\nsize 5x5\n",
                                        "TileBlock game file 1\nsize 0x5\n",
                                        "TileBlock game file 9\n",
                                        "\x89PNG\r\n",
                                        "TileBlock game file 1\nsize 2x2\n"
                                        "level 1\nfirst human\nmoves v0 v0\n"};
    const QString path = Folder().filePath(QStringLiteral("damaged.tileblock"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(texts[s.Below(static_cast<int>(std::size(texts)))]);
    file.close();
    const std::vector<int> cells = Board->cells;
    if (Form1->OpenGameFile(path)) s.messages.push_back("a damaged file opened");
    if (Board->cells != cells) s.messages.push_back("a damaged file changed the board");
    return true;
}

// A line of the list selected (its move outlined on the board), or none.
bool SelectAListLine(Soak& s) {
    const int lines = Form1->ListBox1->count();
    if (lines == 0) return false;
    if (s.OneIn(4)) {
        Form1->ListBox1->clearSelection();
    } else {
        Form1->ListBox1->setCurrentRow(s.Below(lines));
    }
    return true;
}

// Input that arrives while the computer thinks: it waits and is carried out
// afterwards, in order. Sent from inside the wait of the next move.
bool ClicksWhileThinking(Soak& s) {
    if (!Playing || CellWidth < 2 || CellHeight < 2) return false;
    const int cells = RowCount * ColCount;
    const QPoint first = CellCentre(s.Below(cells));
    const QPoint second = CellCentre(s.Below(cells));
    const bool hint = s.OneIn(3);
    QTimer::singleShot(0, [first, second, hint] {
        if (!Form1) return;
        QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, first);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, second);
        if (hint) QTest::mouseClick(Form1->Button4, Qt::LeftButton);
    });
    if (s.OneIn(2)) {
        Form1->RadioButton2->setChecked(true);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    } else {
        ClickAMove(s);
    }
    return true;
}

}  // namespace

const std::vector<EventKind>& EventKinds() {
    static const std::vector<EventKind> kinds = {
        {"click on or off the board", 14, MayShow::GameEnd,
         [](Soak& s) {
             ClickPicture(s, {s.Between(-20, 420), s.Between(-20, 420)});
             return true;
         }},
        {"a move by two clicks", 30, MayShow::GameEnd, ClickAMove},
        {"click elsewhere in the window", 4, MayShow::GameEndOrNumberBoxError, ClickElsewhere},
        {"Set with good texts", 6, MayShow::Nothing,
         [](Soak& s) {
             PressSet(GoodTexts(s));
             return true;
         }},
        {"Set with a bad text", 2, MayShow::NumberBoxError,
         [](Soak& s) {
             SetWithOneBox(s, BadText(s));
             return true;
         }},
        {"Set with an empty box", 1, MayShow::NumberBoxError,
         [](Soak& s) {
             SetWithOneBox(s, s.OneIn(2) ? QString() : QStringLiteral("   "));
             return true;
         }},
        {"Set with a huge text", 1, MayShow::NumberBoxError,
         [](Soak& s) {
             SetWithOneBox(s, HugeText(s));
             return true;
         }},
        {"you move first", 3, MayShow::Nothing,
         [](Soak&) {
             QTest::mouseClick(Form1->RadioButton1, Qt::LeftButton);
             return true;
         }},
        {"you move second", 3, MayShow::Nothing,
         [](Soak&) {
             QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton);
             return true;
         }},
        {"Play", 8, MayShow::GameEnd,
         [](Soak&) {
             QTest::mouseClick(Form1->Button2, Qt::LeftButton);
             return true;
         }},
        {"Hint", 4, MayShow::Nothing,
         [](Soak&) {
             QTest::mouseClick(Form1->Button4, Qt::LeftButton);
             return true;
         }},
        {"Take back", 6, MayShow::Nothing,
         [](Soak&) {
             QAction* takeBack = MenuAction(QStringLiteral("Take back"));
             if (takeBack == nullptr) return false;
             takeBack->trigger();
             return true;
         }},
        {"New game", 3, MayShow::GameEndOrNumberBoxError,
         [](Soak&) {
             if (!SetIsAffordable()) return false;
             Form1->NewGame1->trigger();
             return true;
         }},
        {"Redo", 4, MayShow::Nothing,
         [](Soak&) {
             if (!Form1->Redo1->isEnabled()) return false;
             Form1->Redo1->trigger();
             return true;
         }},
        {"Save, then Open", 1, MayShow::Nothing, SaveThenOpen},
        {"Open a damaged file", 1, MayShow::FileError, OpenADamagedFile},
        {"select a line of the list", 3, MayShow::Nothing, SelectAListLine},
        {"Version, then closed", 1, MayShow::Nothing,
         [](Soak& s) {
             CloseAboutBoxSoon(s);
             Form1->Version1->trigger();  // returns once the box is closed
             return true;
         }},
        {"window resized", 2, MayShow::Nothing,
         [](Soak& s) {
             Form1->resize(s.Between(40, 1600), s.Between(40, 1200));
             QCoreApplication::processEvents();
             return true;
         }},
        {"window covered and uncovered", 2, MayShow::Nothing,
         [](Soak& s) {
             Cover(s);
             return true;
         }},
        {"a key", 3, MayShow::GameEndOrNumberBoxError, Keys},
        {"clicks while the computer thinks", 3, MayShow::GameEnd, ClicksWhileThinking},
    };
    return kinds;
}

}  // namespace soak
