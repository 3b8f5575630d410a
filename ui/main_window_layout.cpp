// The main window's controls at their stored places, sizes, texts and fonts.
// Positions are relative to the client area below the menu line.
#include <algorithm>
#include <iterator>

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "UTileBlock.h"
#include "forms/fonts.h"

namespace {

constexpr int kClientWidth = 765;
constexpr int kClientHeight = 455;

QLineEdit* MakeEdit(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(text, parent);
    edit->setFont(FormFont(-19));
    SetBounds(edit, left, top, width, height);
    return edit;
}

// A radio button in the windows' face at its stored place, with its caption
// in the language in force. The stored width was made for the Japanese
// caption; a wider translation widens the button by as much, so that nothing
// of it is cut.
QRadioButton* MakeRadio(QWidget* parent, const char* japanese, int left, int top, int width, int height) {
    QRadioButton design(QString::fromUtf8(japanese));
    design.setFont(FormFont(-16));
    auto* radio = new QRadioButton(TForm1::tr(japanese), parent);
    radio->setFont(design.font());
    const int wider = radio->sizeHint().width() - design.sizeHint().width();
    SetBounds(radio, left, top, width + std::max(0, wider), height);
    return radio;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    SetBounds(button, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

// The shortcuts of the desktop for `key`, with `first` among them whatever
// the desktop's scheme.
QList<QKeySequence> Shortcuts(const QKeySequence& first, QKeySequence::StandardKey key) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    keys.removeAll(first);
    keys.prepend(first);
    return keys;
}

}  // namespace

TForm1::TForm1() : TForm(kClientWidth, kClientHeight, /*hasMenu=*/true) {
    setWindowTitle(QStringLiteral("TILEBLOCK VERSION 2.0"));
    BuildLayout();
    BindHandlers();
    ExplainList();
}

void TForm1::BuildGameMenu() {
    Game1 = MainMenu1->addMenu(tr("Game"));
    NewGame1 = Game1->addAction(tr("New game"));
    NewGame1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_F2)});
    Open1 = Game1->addAction(tr("Open…"));
    Open1->setShortcuts(Shortcuts(QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence::Open));
    Save1 = Game1->addAction(tr("Save…"));
    Save1->setShortcuts(Shortcuts(QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence::Save));
    Game1->addSeparator();
    TakeBack1 = Game1->addAction(tr("Take back"));
    TakeBack1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = Game1->addAction(tr("Redo"));
    Redo1->setShortcuts(Shortcuts(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo));
    Game1->addSeparator();
    Quit1 = Game1->addAction(tr("Quit"));
    // One window: closing it is quitting.
    Quit1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});
}

void TForm1::BuildLayout() {
    QWidget* client = Client();

    Panel1 = new TPanel(client);
    SetBounds(Panel1, 24, 8, 400, 400);
    Image1 = new TImage(Panel1);
    SetBounds(Image1, 1, 1, 398, 398);  // the panel's client area inside the bevel

    MainMenu1 = MainMenu();
    BuildGameMenu();
    Help1 = MainMenu1->addMenu(QStringLiteral("Help"));
    Version1 = Help1->addAction(QStringLiteral("Version"));

    Label1 = CreateLabel(client, QStringLiteral("TileBlock"), -21, 456, 8, 98, 21);
    Label2 = CreateLabel(client, tr("コンピュータが横に連続した2個、"), -16, 440, 40, 222, 16);
    Label3 = CreateLabel(client, tr("あなたが縦に連続した2個、交互に"), -16, 440, 72, 232, 16);
    Label4 = CreateLabel(client, tr("セルを埋めていきます。"), -16, 440, 104, 160, 16);
    Label5 = CreateLabel(client, tr("置けなくなった方が負けです。"), -16, 440, 136, 199, 16);

    GroupBox1 = new QGroupBox(tr("先手 or 後手"), client);
    SetBounds(GroupBox1, 440, 168, 185, 89);
    // The frame runs through the middle of the caption, so the radio buttons'
    // stored places lie inside it.
    GroupBox1->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 7px; top: 0px; padding: 0 2px; }"));
    RadioButton1 = MakeRadio(GroupBox1, QT_TR_NOOP("あなたが先手"), 16, 16, 113, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = MakeRadio(GroupBox1, QT_TR_NOOP("あなたが後手"), 16, 56, 113, 17);

    Label6 = CreateLabel(client, tr("横のセルの数"), -19, 440, 272, 112, 19);
    Edit1 = MakeEdit(client, QStringLiteral("5"), 568, 272, 41, 27);
    Label7 = CreateLabel(client, tr("縦のセルの数"), -19, 440, 312, 112, 19);
    Edit2 = MakeEdit(client, QStringLiteral("5"), 568, 312, 41, 27);
    Button1 = MakeButton(client, QStringLiteral("Set"), 616, 280, 49, 57);
    Label8 = CreateLabel(client, QStringLiteral("level"), -21, 448, 344, 40, 21);
    Edit3 = MakeEdit(client, QStringLiteral("3"), 504, 344, 57, 27);
    Button2 = MakeButton(client, QStringLiteral("Play"), 432, 384, 73, 41);
    Button4 = MakeButton(client, QStringLiteral("Hint"), 520, 384, 65, 41);
    Button3 = MakeButton(client, QStringLiteral("End"), 600, 384, 73, 41);

    ListBox1 = new TListBox(client, /*itemHeight=*/12);
    SetBounds(ListBox1, 680, 8, 65, 393);

    Label9 = CreateLabel(client, QString(), -12, 432, 432, 241, 12);  // the status line

    // Tab order: the panel takes no focus; then the group box (its checked
    // radio button), Edit1, Edit2, Set, Play, End, Edit3, the list, Hint.
    Panel1->setFocusPolicy(Qt::NoFocus);
    Image1->setFocusPolicy(Qt::NoFocus);
    QWidget* const order[] = {RadioButton1, RadioButton2, Edit1, Edit2,    Button1,
                              Button2,      Button3,      Edit3, ListBox1, Button4};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    RadioButton1->setFocus();
}
