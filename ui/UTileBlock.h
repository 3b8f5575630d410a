// The main window: the board picture, the rules, the settings, the buttons and
// the list of scored moves, with the game state the window keeps.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "ban.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "game.h"
#include "turn.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// The board, its size and the search depth are the engine's globals
// (Board, RowCount, ColCount, Level in game_state.h); the window sets them.
// The rest of the game state lives here. Board has RowCount rows and ColCount
// columns, CellHeight = 400 / RowCount and CellWidth = 400 / ColCount, always.
extern bool Playing;    // a game is under way: clicks on the board are taken
extern int CellHeight;  // pixels per row of the board picture
extern int CellWidth;   // pixels per column of the board picture
extern bool Picking;    // the first cell of a human move has been picked
extern int FirstCell;   // cell of the last first click, -1 when it hit none
extern int SecondCell;  // cell of the last second click, -1 when it hit none

class TForm1 : public TForm {
    // The window's own texts are looked up in the translation under "TForm1".
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    TForm1();
    ~TForm1() override;

    TPanel* Panel1;
    QMenuBar* MainMenu1;
    QMenu* Game1;
    QAction* NewGame1;   // Ctrl+N
    QAction* Open1;      // Ctrl+O
    QAction* Save1;      // Ctrl+S
    QAction* TakeBack1;  // Ctrl+Z
    QAction* Redo1;      // Ctrl+Shift+Z
    QAction* Quit1;      // Ctrl+Q
    QMenu* Help1;
    QAction* Version1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit1;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    TImage* Image1;
    QLabel* Label8;
    QLineEdit* Edit3;
    TListBox* ListBox1;
    QPushButton* Button4;
    QLabel* Label9;  // under the buttons: the state of the game, or how far the thinking has got

    // The valuations behind the computer's move and the hint, of the current
    // game (Board at depth Level). They run on other threads while the window
    // waits (RunThink), so they may read the engine's globals but must not
    // touch the window. Tests put slower or gated ones in their place.
    using Valuation =
        std::function<RootValuation(const tileblock::ThinkProgress& progress, const std::atomic<bool>* stop)>;
    static RootValuation ValueCurrentComputerMoves(const tileblock::ThinkProgress& progress,
                                                   const std::atomic<bool>* stop);
    static RootValuation ValueCurrentHumanMoves(const tileblock::ThinkProgress& progress,
                                                const std::atomic<bool>* stop);
    Valuation ComputerValuation = ValueCurrentComputerMoves;
    Valuation HumanValuation = ValueCurrentHumanMoves;

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void Button1Click(TObject* Sender);  // Set
    void Button3Click(TObject* Sender);  // End
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button2Click(TObject* Sender);  // Play
    void Version1Click(TObject* Sender);
    void Button4Click(TObject* Sender);  // Hint
    // Takes back the human's last move with the computer's reply to it, and
    // the game goes on (or on again) with the human to move.
    void TakeBack1Click(TObject* Sender);
    // Puts back what the last Take back took off, with the game's end if it
    // had one; a move made since forgets it.
    void Redo1Click(TObject* Sender);
    // A fresh board from the number boxes, as Set makes it, then Play.
    void NewGame1Click(TObject* Sender);
    void Open1Click(TObject* Sender);
    void Save1Click(TObject* Sender);
    void Quit1Click(TObject* Sender);

    // The game on the board: its moves, its end, what Take back and Redo can do.
    const tileblock::Game& CurrentGame() const { return *game_; }

    // Opens the game file at `path` in place of the game on the board. A file
    // that cannot be read or replayed is named in a message box, and the game
    // on the board stays as it was. False then.
    bool OpenGameFile(const QString& path);
    // Writes the game to `path` at once: a new file renamed into place, so
    // that a failure never leaves half a file. A failure is shown; false then.
    bool SaveGameFile(const QString& path);

    // The status line's text for the game as it stands, when nothing thinks.
    QString StatusText() const;

    // The yellow square on a picked cell; gone at the next paint of the form.
    void DrawPickHighlight(int cell);
    // The outline of the move on the list's selected line, if any.
    void DrawListedMoveOutline();

private:
    void BuildLayout();
    void BuildGameMenu();
    void BindHandlers();
    void ExplainList();
    void ApplyNumberBoxes();
    // Puts `game` on the board in place of the one there: the engine's current
    // game, the cell sizes and a fresh input state. The one place where the
    // board changes hands.
    void PutOnBoard(std::unique_ptr<tileblock::Game> game);
    // The status line and the Game menu's items that can act, after any change.
    void ShowGameState();

    // Runs `valuation` off the user-interface thread and returns its result.
    // Meanwhile the window goes on painting, the pointer shows the wait and
    // Label9 reads "caption done / total"; the user's input waits until the
    // running handler has returned (TApplication::RunInBackground).
    RootValuation RunThink(const Valuation& valuation, const QString& caption);

    // The computer's move: the search, which touches only the engine, then
    // what the window shows of it.
    struct ComputerMove {
        int cell = -1;  // left cell of the domino played, -1 when it had no move
        std::vector<std::string> lines;
    };
    ComputerMove ThinkComputerMove();
    void ShowComputerMove(const ComputerMove& move);
    // The computer moves now, after the human's move or as the opening of
    // Play; the game ends when it has no move or leaves the human none.
    void ComputerReply();

    std::unique_ptr<tileblock::Game> game_;
    // Whose moves the list shows: the computer's candidates or the hint's.
    tileblock::Side listedSide_ = tileblock::Side::Computer;
};

extern TForm1* Form1;
