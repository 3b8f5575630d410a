// A fresh main window and about box for each test, with the message boxes
// replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "UTileBlock.h"
#include "UVersion.h"
#include "ban.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "game_state.h"
#include "random.h"

// What a player can see of the game, and the board's two move logs.
struct GameView {
    std::vector<int> cells;
    std::vector<std::pair<int, int>> humanMoves, computerMoves;
    QImage picture;

    bool operator==(const GameView&) const = default;
};

inline void PrintTo(const GameView& view, std::ostream* os) {
    *os << view.humanMoves.size() << " human and " << view.computerMoves.size() << " computer dominoes";
}

inline GameView View() {
    GameView view;
    view.cells.assign(Board->cells.begin(), Board->cells.begin() + Board->CellCount());
    for (int i = 0; i < Board->humanCount; ++i)
        view.humanMoves.emplace_back(Board->humanMoves[i].first, Board->humanMoves[i].second);
    for (int i = 0; i < Board->computerCount; ++i)
        view.computerMoves.emplace_back(Board->computerMoves[i].first, Board->computerMoves[i].second);
    view.picture = Form1->Image1->Picture().copy();
    return view;
}

struct ShownMessage {
    std::string text;
    bool playingWhileShown;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(1);  // as at program start: the games below depend on the draws
        SetMessageSink([this](const std::string& text) {
            messages.push_back({text, Playing});
            if (onMessage) onMessage();
        });
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Form1->ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    void TearDown() override {
        SetMessageSink({});
        delete Form2;
        delete Form1;
    }

    // Types the three number boxes and presses Set.
    void Set(const QString& rows, const QString& cols, const QString& level = QStringLiteral("3")) {
        Form1->Edit1->setText(rows);
        Form1->Edit2->setText(cols);
        Form1->Edit3->setText(level);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }

    void Play(bool humanFirst = true) {
        (humanFirst ? Form1->RadioButton1 : Form1->RadioButton2)->setChecked(true);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    }

    void Hint() { QTest::mouseClick(Form1->Button4, Qt::LeftButton); }

    // A key as a player presses it on the window, e.g. Ctrl+Z.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        QTest::keyClick(Form1, key, modifiers);
    }

    void TakeBack() { Key(Qt::Key_Z); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // The human's domino with its top cell at `top`, by two clicks.
    void Move(int top) {
        ClickCell(top);
        ClickCell(top + ColCount);
    }

    void ClickAt(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(Form1->Image1, button, keys, QPoint(x, y));
    }

    // A click in the middle of a cell.
    void ClickCell(int cell) {
        ClickAt((cell % ColCount) * CellWidth + CellWidth / 2, (cell / ColCount) * CellHeight + CellHeight / 2);
    }

    QRgb Pixel(int x, int y) const { return Form1->Image1->Picture().pixel(x, y) & 0xFFFFFF; }

    QStringList ListLines() const { return Form1->ListBox1->Lines(); }

    std::vector<ShownMessage> messages;
    std::function<void()> onMessage;  // runs while a message box would be up
};
