<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TFolderBrowser</name>
    <message>
        <source>Select directory</source>
        <translation>Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>TParamDesignerCollection</name>
    <message>
        <source> Right-click it and choose Edit markup… to edit the markup in the markup editor; the look (parameter, hover, selection and shadow colours) is in the property editor.</source>
        <translation> Klicken Sie mit der rechten Maustaste darauf und wählen Sie Markup bearbeiten…, um das Markup im Markup-Editor zu bearbeiten; das Aussehen (Farben der Parameter, der Hervorhebung, der Auswahl und des Schattens) steht im Eigenschaftseditor.</translation>
    </message>
    <message>
        <source>Parameter label: markup text with parameters edited in place</source>
        <translation>Parameter-Beschriftung: Markup-Text mit direkt bearbeitbaren Parametern</translation>
    </message>
    <message>
        <source>A static text of markup (htmlText) whose parameters the user edits in place.</source>
        <translation>Ein statischer Markup-Text (htmlText), dessen Parameter der Benutzer direkt bearbeitet.</translation>
    </message>
    <message>
        <source>Parameter list box: a list of markup items with parameters</source>
        <translation>Parameter-Listenfeld: eine Liste von Markup-Einträgen mit Parametern</translation>
    </message>
    <message>
        <source>A list box whose every item (items) is markup with parameters edited in place.</source>
        <translation>Ein Listenfeld, dessen Einträge (items) Markup mit direkt bearbeitbaren Parametern sind.</translation>
    </message>
    <message>
        <source>Parameter check list: markup items with check boxes and parameters</source>
        <translation>Parameter-Checkliste: Markup-Einträge mit Kontrollkästchen und Parametern</translation>
    </message>
    <message>
        <source>A list of markup items (items), each with a check box, whose parameters the user edits in place.</source>
        <translation>Eine Liste von Markup-Einträgen (items) mit je einem Kontrollkästchen, deren Parameter der Benutzer direkt bearbeitet.</translation>
    </message>
    <message>
        <source>Parameter tree view: a tree of markup nodes with parameters</source>
        <translation>Parameter-Baumansicht: ein Baum von Markup-Knoten mit Parametern</translation>
    </message>
    <message>
        <source>A tree view whose node captions are markup with parameters edited in place. The nodes property holds one line per node, one leading tab per level.</source>
        <translation>Eine Baumansicht, deren Knotenbeschriftungen Markup mit direkt bearbeitbaren Parametern sind. Die Eigenschaft nodes enthält eine Zeile je Knoten, ein führendes Tabulatorzeichen je Ebene.</translation>
    </message>
</context>
<context>
    <name>TParamEditorBase</name>
    <message>
        <source>Parameter editor</source>
        <translation>Parametereditor</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>B</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>I</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>C</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Set hyperlink</source>
        <translation>Hyperlink setzen</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Fc</source>
        <translation>Sf</translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation>Hochgestellt</translation>
    </message>
    <message>
        <source>Subscript</source>
        <translation>Tiefgestellt</translation>
    </message>
    <message>
        <source>Line break</source>
        <translation>Zeilenumbruch</translation>
    </message>
    <message>
        <source>BR</source>
        <translation>BR</translation>
    </message>
    <message>
        <source>Font background</source>
        <translation>Schrifthintergrund</translation>
    </message>
    <message>
        <source>Bg</source>
        <translation>Hg</translation>
    </message>
    <message>
        <source>Insert image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Img</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Set indent</source>
        <translation>Einzug setzen</translation>
    </message>
    <message>
        <source>Ind</source>
        <translation>Einz</translation>
    </message>
    <message>
        <source>Blink</source>
        <translation>Blinken</translation>
    </message>
    <message>
        <source>Bl</source>
        <translation>Bl</translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation>Aufzählungspunkt</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>Sh</source>
        <translation>Sch</translation>
    </message>
    <message>
        <source>Database field</source>
        <translation>Datenbankfeld</translation>
    </message>
    <message>
        <source>DB</source>
        <translation>DB</translation>
    </message>
    <message>
        <source>Insert parameter</source>
        <translation>Parameter einfügen</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Accept changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Enable preview</source>
        <translation>Vorschau einschalten</translation>
    </message>
    <message>
        <source>Pv</source>
        <translation>Vs</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image reference</source>
        <translation>Bildverweis</translation>
    </message>
    <message>
        <source>Indent value</source>
        <translation>Einzugswert</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Anker</translation>
    </message>
    <message>
        <source>Anchor value</source>
        <translation>Ankerwert</translation>
    </message>
</context>
<context>
    <name>TParamInfo</name>
    <message>
        <source>Edit</source>
        <translation>Eingabefeld</translation>
    </message>
    <message>
        <source>Spin edit</source>
        <translation>Drehfeld</translation>
    </message>
    <message>
        <source>Mask edit</source>
        <translation>Maskeneingabe</translation>
    </message>
    <message>
        <source>Time edit</source>
        <translation>Zeiteingabe</translation>
    </message>
    <message>
        <source>Date picker</source>
        <translation>Datumsauswahl</translation>
    </message>
    <message>
        <source>Dropdown list</source>
        <translation>Auswahlliste</translation>
    </message>
    <message>
        <source>Popup menu</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <source>Directory picker</source>
        <translation>Ordnerauswahl</translation>
    </message>
    <message>
        <source>Input query</source>
        <translation>Eingabeabfrage</translation>
    </message>
    <message>
        <source>Custom editor</source>
        <translation>Eigener Editor</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalter</translation>
    </message>
    <message>
        <source>Parameter info</source>
        <translation>Parameterinfo</translation>
    </message>
    <message>
        <source>Parameter name : </source>
        <translation>Parametername : </translation>
    </message>
    <message>
        <source>Parameter value :</source>
        <translation>Parameterwert :</translation>
    </message>
    <message>
        <source>Parameter hint :</source>
        <translation>Parameterhinweis :</translation>
    </message>
    <message>
        <source>Parameter type :</source>
        <translation>Parametertyp :</translation>
    </message>
    <message>
        <source>Parameter extra :</source>
        <translation>Parameterextras :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No ID specified for parameter</source>
        <translation>Keine ID für den Parameter angegeben</translation>
    </message>
</context>
<context>
    <name>TParamTaskMenu</name>
    <message>
        <source>Edit markup…</source>
        <translation>Markup bearbeiten…</translation>
    </message>
</context>
<context>
    <name>Tparamlisteditor</name>
    <message>
        <source>Add item to list</source>
        <translation>Eintrag an die Liste anhängen</translation>
    </message>
    <message>
        <source>Insert item in list</source>
        <translation>Eintrag in die Liste einfügen</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Einf</translation>
    </message>
    <message>
        <source>Remove item from list</source>
        <translation>Eintrag aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Update item in list</source>
        <translation>Eintrag in der Liste aktualisieren</translation>
    </message>
    <message>
        <source>Upd</source>
        <translation>Akt</translation>
    </message>
</context>
<context>
    <name>Tparamtreeeditor</name>
    <message>
        <source>Add new item</source>
        <translation>Neuen Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Add new subitem</source>
        <translation>Neuen Untereintrag hinzufügen</translation>
    </message>
    <message>
        <source>Remove item</source>
        <translation>Eintrag entfernen</translation>
    </message>
    <message>
        <source>Update item</source>
        <translation>Eintrag aktualisieren</translation>
    </message>
    <message>
        <source>Upd</source>
        <translation>Akt</translation>
    </message>
</context>
</TS>
