<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>TFolderBrowser</name>
    <message>
        <source>Select directory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TParamDesignerCollection</name>
    <message>
        <source> Right-click it and choose Edit markup… to edit the markup in the markup editor; the look (parameter, hover, selection and shadow colours) is in the property editor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter label: markup text with parameters edited in place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A static text of markup (htmlText) whose parameters the user edits in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter list box: a list of markup items with parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A list box whose every item (items) is markup with parameters edited in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter check list: markup items with check boxes and parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A list of markup items (items), each with a check box, whose parameters the user edits in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter tree view: a tree of markup nodes with parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tree view whose node captions are markup with parameters edited in place. The nodes property holds one line per node, one leading tab per level.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TParamEditorBase</name>
    <message>
        <source>Parameter editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Img</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anchor value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TParamInfo</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spin edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mask edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date picker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dropdown list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Popup menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory picker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter name : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter value :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter hint :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter extra :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No ID specified for parameter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TParamTaskMenu</name>
    <message>
        <source>Edit markup…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tparamlisteditor</name>
    <message>
        <source>Add item to list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert item in list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove item from list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update item in list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upd</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tparamtreeeditor</name>
    <message>
        <source>Add new item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new subitem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upd</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
