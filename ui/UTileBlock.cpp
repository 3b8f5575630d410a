// The main window's game state, start-up, Set, Play, Hint, End and Version.
#include "UTileBlock.h"

#include <memory>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "UVersion.h"
#include "ban.h"
#include "forms/application.h"
#include "forms/conversion.h"
#include "forms/exceptions.h"
#include "game_state.h"
#include "turn.h"

TForm1* Form1 = nullptr;

bool Playing = false;
int CellHeight = 0;
int CellWidth = 0;
bool Picking = false;
int FirstCell = 0;
int SecondCell = 0;
MoveHistory PlayedMoves;

namespace {

void CheckBoardSide(int count, const char* what) {
    if (count < kMinBoardSide || count > kMaxBoardSide)
        throw Exception(std::string("The number of ") + what + " must be from " + std::to_string(kMinBoardSide) +
                        " to " + std::to_string(kMaxBoardSide) + " (not " + std::to_string(count) + ").");
}

}  // namespace

TForm1::~TForm1() {
    // The board belongs to the main window; it goes when the window goes.
    const std::unique_ptr<BAN> board(Board);
    UseGame(nullptr, 0);
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::BindHandlers() {
    auto click = [this](QPushButton* button, void (TForm1::*handler)(TObject*)) {
        QObject::connect(button, &QPushButton::clicked, this,
                         [=, this] { TApplication::HandleEvent([=, this] { (this->*handler)(button); }); });
    };
    OnCreate = [this] { FormCreate(this); };
    OnPaint = [this] { FormPaint(this); };
    click(Button1, &TForm1::Button1Click);
    click(Button2, &TForm1::Button2Click);
    click(Button3, &TForm1::Button3Click);
    click(Button4, &TForm1::Button4Click);
    QObject::connect(Version1, &QAction::triggered, this,
                     [this] { TApplication::HandleEvent([this] { Version1Click(Version1); }); });
    // The shortcut comes as input like a click: during a think it waits, and
    // is carried out afterwards in its turn.
    QObject::connect(TakeBack1, &QAction::triggered, this,
                     [this] { TApplication::HandleEvent([this] { TakeBack1Click(TakeBack1); }); });
    Image1->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        Image1MouseDown(sender, button, shift, x, y);
    };
}

// Reads the three number boxes and, only when all of them are good, puts a
// new empty board of that size in place. A refusal raises an exception before
// anything has changed, so the game under way, if any, can go on.
void TForm1::ApplyNumberBoxes() {
    const int rows = StrToInt(Edit1->text());
    const int cols = StrToInt(Edit2->text());
    const int level = StrToInt(Edit3->text());
    CheckBoardSide(rows, "rows");
    CheckBoardSide(cols, "columns");
    auto fresh = std::make_unique<BAN>(rows, cols);

    const std::unique_ptr<BAN> old(Board);
    UseGame(fresh.release(), level);
    PlayedMoves.Clear();
    Playing = false;
    CellHeight = 400 / RowCount;
    CellWidth = 400 / ColCount;
    Picking = false;
}

void TForm1::FormCreate(TObject* /*Sender*/) { ApplyNumberBoxes(); }

RootValuation TForm1::ValueCurrentComputerMoves(const tileblock::ThinkProgress& progress,
                                                const std::atomic<bool>* stop) {
    return ValueComputerMoves(*Board, Level, progress, stop);
}

RootValuation TForm1::ValueCurrentHumanMoves(const tileblock::ThinkProgress& progress, const std::atomic<bool>* stop) {
    return ValueHumanMoves(*Board, Level, progress, stop);
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    ApplyNumberBoxes();
    Repaint();  // the empty board; a pick's highlight is gone
}

void TForm1::Button2Click(TObject* /*Sender*/) {
    Playing = true;
    if (RadioButton1->isChecked()) return;
    ComputerReply(/*endIfHumanIsStuck=*/false);
}

void TForm1::Button4Click(TObject* /*Sender*/) {
    ListBox1->Clear();
    std::vector<std::string> lines;
    AppendHintLines(RunThink(HumanValuation, QStringLiteral("Hint…")), lines);
    for (const std::string& line : lines) ListBox1->Add(line);
}

void TForm1::Button3Click(TObject* /*Sender*/) { Close(); }

void TForm1::Version1Click(TObject* /*Sender*/) { Form2->ShowModal(); }

void TForm1::TakeBack1Click(TObject* /*Sender*/) {
    // With nothing of the human's on the board (at most the computer's
    // opening) nothing happens, and a pick in progress stays.
    if (!PlayedMoves.TakeBack(*Board)) return;
    Playing = true;  // a game that had ended goes on
    Picking = false;
    ListBox1->Clear();
    Repaint();  // the board as it was before the move; a pick's highlight is gone
}
