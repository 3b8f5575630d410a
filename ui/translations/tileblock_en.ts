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
