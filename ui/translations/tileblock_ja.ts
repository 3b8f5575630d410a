<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>TForm1</name>
    <message>
        <source>The number of rows must be from %1 to %2 (not %3).</source>
        <translation>行の数は %1 から %2 までです（%3 は使えません）。</translation>
    </message>
    <message>
        <source>The number of columns must be from %1 to %2 (not %3).</source>
        <translation>列の数は %1 から %2 までです（%3 は使えません）。</translation>
    </message>
    <message>
        <source>Hint…</source>
        <translation>ヒント…</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>新しいゲーム</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>開く…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Take back</source>
        <translation>一手戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直す</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>コンピュータが横に連続した2個、</source>
        <translation>コンピュータが横に連続した2個、</translation>
    </message>
    <message>
        <source>あなたが縦に連続した2個、交互に</source>
        <translation>あなたが縦に連続した2個、交互に</translation>
    </message>
    <message>
        <source>セルを埋めていきます。</source>
        <translation>セルを埋めていきます。</translation>
    </message>
    <message>
        <source>置けなくなった方が負けです。</source>
        <translation>置けなくなった方が負けです。</translation>
    </message>
    <message>
        <source>先手 or 後手</source>
        <translation>先手 or 後手</translation>
    </message>
    <message>
        <source>あなたが先手</source>
        <translation>あなたが先手</translation>
    </message>
    <message>
        <source>あなたが後手</source>
        <translation>あなたが後手</translation>
    </message>
    <message>
        <source>横のセルの数</source>
        <translation>横のセルの数</translation>
    </message>
    <message>
        <source>縦のセルの数</source>
        <translation>縦のセルの数</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>考え中…</translation>
    </message>
    <message>
        <source>Press Play to start</source>
        <translation>Play を押すと始まります</translation>
    </message>
    <message>
        <source>You won in 1 move</source>
        <translation>1 手であなたの勝ちです</translation>
    </message>
    <message>
        <source>You won in %1 moves</source>
        <translation>%1 手であなたの勝ちです</translation>
    </message>
    <message>
        <source>You have no move left</source>
        <translation>あなたの置ける場所がありません</translation>
    </message>
    <message>
        <source>The computer won in 1 move</source>
        <translation>1 手でコンピュータの勝ちです</translation>
    </message>
    <message>
        <source>The computer won in %1 moves</source>
        <translation>%1 手でコンピュータの勝ちです</translation>
    </message>
    <message>
        <source>Your move</source>
        <translation>あなたの番です</translation>
    </message>
    <message>
        <source>TileBlock games (*.tileblock);;All files (*)</source>
        <translation>TileBlock のゲーム (*.tileblock);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Open a game</source>
        <translation>ゲームを開く</translation>
    </message>
    <message>
        <source>Save the game</source>
        <translation>ゲームを保存</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 を開けませんでした: %2</translation>
    </message>
    <message>
        <source>%1 is not a game that can be played: %2</source>
        <translation>%1 は遊べるゲームではありません: %2</translation>
    </message>
    <message>
        <source>%1 is not a game that can be opened: %2</source>
        <translation>%1 はゲームとして開けません: %2</translation>
    </message>
    <message>
        <source>The game could not be saved to %1: %2</source>
        <translation>ゲームを %1 に保存できませんでした: %2</translation>
    </message>
    <message>
        <source>Each line is a move and its value, &quot;cell :value&quot;: the cell is the move&apos;s top or left cell, counted row by row from 0 at the top left. Larger values are better for the computer in its list and for you in a hint; 1000 is a win that cannot be stopped, -1000 a loss that cannot be avoided. Select a line to see its move on the board.</source>
        <translation>各行は手とその評価「セル :評価」です。セルは手の上または左のセルの番号で、左上の 0 から行ごとに数えます。コンピュータの手では大きいほどコンピュータに、ヒントでは大きいほどあなたに有利です。1000 は止められない勝ち、-1000 は避けられない負けです。行を選ぶと、その手が盤に示されます。</translation>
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
