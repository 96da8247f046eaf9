<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>NoDisplay</name>
    <message>
        <source>tessarin: no display found, so the window cannot open; tessarin-convert converts pictures without a window</source>
        <translation>tessarin：找不到图形显示，无法打开窗口；tessarin-convert 不用窗口也能转换图片</translation>
    </message>
</context>
</TS>
