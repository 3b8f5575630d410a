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

namespace {

// `message` names the count and its range, e.g. "The number of rows must be
// from %1 to %2 (not %3)."
void CheckBoardSide(int count, const QString& message) {
    if (count < kMinBoardSide || count > kMaxBoardSide)
        throw Exception(message.arg(kMinBoardSide).arg(kMaxBoardSide).arg(count).toStdString());
}

}  // namespace

// The game, and with it the board, goes when the window goes; it clears the
// engine's current game as it goes.
TForm1::~TForm1() {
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
    auto menu = [this](QAction* action, void (TForm1::*handler)(TObject*)) {
        QObject::connect(action, &QAction::triggered, this,
                         [=, this] { TApplication::HandleEvent([=, this] { (this->*handler)(action); }); });
    };
    menu(NewGame1, &TForm1::NewGame1Click);
    menu(Open1, &TForm1::Open1Click);
    menu(Save1, &TForm1::Save1Click);
    menu(TakeBack1, &TForm1::TakeBack1Click);
    menu(Redo1, &TForm1::Redo1Click);
    menu(Quit1, &TForm1::Quit1Click);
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
    CheckBoardSide(rows, tr("The number of rows must be from %1 to %2 (not %3)."));
    CheckBoardSide(cols, tr("The number of columns must be from %1 to %2 (not %3)."));
    PutOnBoard(std::make_unique<tileblock::Game>(rows, cols, level));
}

void TForm1::PutOnBoard(std::unique_ptr<tileblock::Game> game) {
    game->MakeCurrent();
    game_ = std::move(game);  // the game before goes only now, after the engine has let go of it
    Playing = false;
    CellHeight = 400 / RowCount;
    CellWidth = 400 / ColCount;
    Picking = false;
    ShowGameState();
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
    const bool humanFirst = RadioButton1->isChecked();
    game_->Start(humanFirst ? tileblock::Side::Human : tileblock::Side::Computer);
    ShowGameState();
    if (humanFirst) return;
    ComputerReply();
}

void TForm1::Button4Click(TObject* /*Sender*/) {
    ListBox1->Clear();
    std::vector<std::string> lines;
    AppendHintLines(RunThink(HumanValuation, tr("Hint…")), lines);
    listedSide_ = tileblock::Side::Human;
    for (const std::string& line : lines) ListBox1->Add(line);
}

void TForm1::Button3Click(TObject* /*Sender*/) { Close(); }

void TForm1::Version1Click(TObject* /*Sender*/) { Form2->ShowModal(); }

void TForm1::TakeBack1Click(TObject* /*Sender*/) {
    // With nothing of the human's on the board (at most the computer's
    // opening) nothing happens, and a pick in progress stays.
    if (!game_->TakeBack()) return;
    Playing = true;  // a game that had ended goes on
    Picking = false;
    ListBox1->Clear();
    Repaint();  // the board as it was before the move; a pick's highlight is gone
    ShowGameState();
}

void TForm1::Redo1Click(TObject* /*Sender*/) {
    if (!game_->Redo()) return;
    Playing = !game_->End();  // a game that had ended is over again, without its message
    Picking = false;
    ListBox1->Clear();
    Repaint();
    ShowGameState();
}

void TForm1::NewGame1Click(TObject* Sender) {
    Button1Click(Sender);
    Button2Click(Sender);
}

void TForm1::Quit1Click(TObject* /*Sender*/) { Close(); }
