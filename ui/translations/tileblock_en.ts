<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>TForm1</name>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Take back</source>
        <translation>Take back</translation>
    </message>
    <message>
        <source>コンピュータが横に連続した2個、</source>
        <translation>In turn, the computer fills two</translation>
    </message>
    <message>
        <source>あなたが縦に連続した2個、交互に</source>
        <translation>cells side by side and you two</translation>
    </message>
    <message>
        <source>セルを埋めていきます。</source>
        <translation>cells one above the other.</translation>
    </message>
    <message>
        <source>置けなくなった方が負けです。</source>
        <translation>Whoever cannot place loses.</translation>
    </message>
    <message>
        <source>先手 or 後手</source>
        <translation>Who moves first</translation>
    </message>
    <message>
        <source>あなたが先手</source>
        <translation>You move first</translation>
    </message>
    <message>
        <source>あなたが後手</source>
        <translation>You move second</translation>
    </message>
    <message>
        <source>横のセルの数</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>縦のセルの数</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>The number of rows must be from %1 to %2 (not %3).</source>
        <translation>The number of rows must be from %1 to %2 (not %3).</translation>
    </message>
    <message>
        <source>The number of columns must be from %1 to %2 (not %3).</source>
        <translation>The number of columns must be from %1 to %2 (not %3).</translation>
    </message>
    <message>
        <source>Hint…</source>
        <translation>Hint…</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Thinking…</translation>
    </message>
    <message>
        <source>Press Play to start</source>
        <translation>Press Play to start</translation>
    </message>
    <message>
        <source>You won in 1 move</source>
        <translation>You won in 1 move</translation>
    </message>
    <message>
        <source>You won in %1 moves</source>
        <translation>You won in %1 moves</translation>
    </message>
    <message>
        <source>You have no move left</source>
        <translation>You have no move left</translation>
    </message>
    <message>
        <source>The computer won in 1 move</source>
        <translation>The computer won in 1 move</translation>
    </message>
    <message>
        <source>The computer won in %1 moves</source>
        <translation>The computer won in %1 moves</translation>
    </message>
    <message>
        <source>Your move</source>
        <translation>Your move</translation>
    </message>
    <message>
        <source>TileBlock games (*.tileblock);;All files (*)</source>
        <translation>TileBlock games (*.tileblock);;All files (*)</translation>
    </message>
    <message>
        <source>Open a game</source>
        <translation>Open a game</translation>
    </message>
    <message>
        <source>Save the game</source>
        <translation>Save the game</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
    <message>
        <source>%1 is not a game that can be played: %2</source>
        <translation>%1 is not a game that can be played: %2</translation>
    </message>
    <message>
        <source>%1 is not a game that can be opened: %2</source>
        <translation>%1 is not a game that can be opened: %2</translation>
    </message>
    <message>
        <source>The game could not be saved to %1: %2</source>
        <translation>The game could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>Each line is a move and its value, &quot;cell :value&quot;: the cell is the move&apos;s top or left cell, counted row by row from 0 at the top left. Larger values are better for the computer in its list and for you in a hint; 1000 is a win that cannot be stopped, -1000 a loss that cannot be avoided. Select a line to see its move on the board.</source>
        <translation>Each line is a move and its value, &quot;cell :value&quot;: the cell is the move&apos;s top or left cell, counted row by row from 0 at the top left. Larger values are better for the computer in its list and for you in a hint; 1000 is a win that cannot be stopped, -1000 a loss that cannot be avoided. Select a line to see its move on the board.</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>TileBlock.exe Version 2.0</source>
        <translation>TileBlock.exe Version 2.0</translation>
    </message>
    <message>
        <source>Copyright (C) 2025</source>
        <translation>Copyright (C) 2025</translation>
    </message>
    <message>
        <source>TileBlock developers</source>
        <translation>TileBlock developers</translation>
    </message>
    <message>
        <source>The TileBlock project</source>
        <translation>The TileBlock project</translation>
    </message>
</context>
</TS>
