<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>CardFormat</name>
    <message>
        <source>Kartenformat aus den Seiten bestimmt: %1</source>
        <translation>Card format taken from the pages: %1</translation>
    </message>
    <message>
        <source>Das Kartenformat dieser Karte ist unbekannt; sie wird als %1 geöffnet.</source>
        <translation>The format of this card is unknown; it is opened as %1.</translation>
    </message>
    <message>
        <source>DIN A4 (gefaltet A6) - hoch, einmal gefaltet, 2 Karten/Blatt</source>
        <translation>A4 (folded to A6) - portrait, folded once, 2 cards per sheet</translation>
    </message>
    <message>
        <source>DIN A4 (gefaltet A6) - quer, einmal gefaltet, 2 Karten/Blatt</source>
        <translation>A4 (folded to A6) - landscape, folded once, 2 cards per sheet</translation>
    </message>
    <message>
        <source>DIN A4 (gefaltet A5) - hoch, einmal gefaltet, 1 Karte/Blatt</source>
        <translation>A4 (folded to A5) - portrait, folded once, 1 card per sheet</translation>
    </message>
    <message>
        <source>DIN A4 (gefaltet A5) - quer, einmal gefaltet, 1 Karte/Blatt</source>
        <translation>A4 (folded to A5) - landscape, folded once, 1 card per sheet</translation>
    </message>
    <message>
        <source>DIN A4 (210 × 297 mm) - hoch, zweimal gefaltet, 1 Karte/Blatt</source>
        <translation>A4 (210 × 297 mm) - portrait, folded twice, 1 card per sheet</translation>
    </message>
    <message>
        <source>DIN A4 (210 × 297 mm) - quer, zweimal gefaltet, 1 Karte/Blatt</source>
        <translation>A4 (210 × 297 mm) - landscape, folded twice, 1 card per sheet</translation>
    </message>
    <message>
        <source>DIN A5 (gefaltet A6) - hoch, einmal gefaltet</source>
        <translation>A5 (folded to A6) - portrait, folded once</translation>
    </message>
    <message>
        <source>DIN A5 (gefaltet A6) - quer, einmal gefaltet</source>
        <translation>A5 (folded to A6) - landscape, folded once</translation>
    </message>
    <message>
        <source>Postkarte - DIN A6 (105 × 148 mm)</source>
        <translation>Postcard - A6 (105 × 148 mm)</translation>
    </message>
</context>
<context>
    <name>CardPage</name>
    <message>
        <source>Vorderseite</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Innenseite</source>
        <translation>Inside</translation>
    </message>
    <message>
        <source>Rückseite</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Klappseite</source>
        <translation>Flap</translation>
    </message>
    <message>
        <source>Außenseite, vorne</source>
        <translation>Outside, front</translation>
    </message>
    <message>
        <source>Außenseite, hinten</source>
        <translation>Outside, back</translation>
    </message>
    <message>
        <source>Seite %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Kartolino 2.0
Grußkarten und Einladungen gestalten und drucken.</source>
        <translation>Kartolino 2.0
Design and print greeting cards and invitations.</translation>
    </message>
    <message>
        <source>Neue Karte</source>
        <translation>New card</translation>
    </message>
    <message>
        <source>Karte laden</source>
        <translation>Open card</translation>
    </message>
    <message>
        <source>Karte speichern</source>
        <translation>Save card</translation>
    </message>
    <message>
        <source>Druckvorschau / Drucken</source>
        <translation>Print preview / print</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text einfügen</source>
        <translation>Insert text</translation>
    </message>
    <message>
        <source>Textblock</source>
        <translation>Text block</translation>
    </message>
    <message>
        <source>Mehrzeiligen Text einfügen</source>
        <translation>Insert text of several lines</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bild oder Clipart einfügen</source>
        <translation>Insert a picture or clip art</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Zum gewählten Objekt einen Rahmen hinzufügen</source>
        <translation>Add a frame to the selected object</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Hintergrundgrafik / Textur einfügen</source>
        <translation>Insert a background picture / texture</translation>
    </message>
    <message>
        <source>Auf &amp;Seite zentrieren</source>
        <translation>Centre on &amp;page</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Schriftart &amp; Größe</source>
        <translation>Font &amp; size</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Rundung/Wellenform</source>
        <translation>Curve/wave</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Füllung</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Fülleffekte / Schatten</source>
        <translation>Fill effects / shadow</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Helligkeit, Kontrast, Farbe</source>
        <translation>Brightness, contrast, colour</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>&amp;Neue Karte</source>
        <translation>&amp;New card</translation>
    </message>
    <message>
        <source>Karte &amp;laden</source>
        <translation>&amp;Open card</translation>
    </message>
    <message>
        <source>Karte &amp;speichern</source>
        <translation>&amp;Save card</translation>
    </message>
    <message>
        <source>Karte speichern &amp;unter …</source>
        <translation>Save card &amp;as …</translation>
    </message>
    <message>
        <source>Karte &amp;drucken</source>
        <translation>&amp;Print card</translation>
    </message>
    <message>
        <source>Als &amp;PDF exportieren …</source>
        <translation>&amp;Export as PDF …</translation>
    </message>
    <message>
        <source>&amp;Kartenformat ändern …</source>
        <translation>&amp;Change Card Format …</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>Se&amp;ttings</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Vergrößern</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Ver&amp;kleinern</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Originalgröße</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>&amp;Ganze Seite</source>
        <translation>&amp;Whole Page</translation>
    </message>
    <message>
        <source>&amp;Seitenbreite</source>
        <translation>&amp;Page Width</translation>
    </message>
    <message>
        <source>&amp;Hilfsgitter</source>
        <translation>&amp;Grid</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>&amp;Bild</source>
        <translation>&amp;Picture</translation>
    </message>
    <message>
        <source>&amp;Linie</source>
        <translation>&amp;Line</translation>
    </message>
    <message>
        <source>&amp;Kreis</source>
        <translation>&amp;Circle</translation>
    </message>
    <message>
        <source>&amp;Rechteck</source>
        <translation>&amp;Rectangle</translation>
    </message>
    <message>
        <source>&amp;Abgerundetes Rechteck</source>
        <translation>R&amp;ounded rectangle</translation>
    </message>
    <message>
        <source>Rah&amp;men</source>
        <translation>Fra&amp;me</translation>
    </message>
    <message>
        <source>&amp;links</source>
        <translation>&amp;Left</translation>
    </message>
    <message>
        <source>&amp;horizontal zentriert</source>
        <translation>Centre &amp;horizontally</translation>
    </message>
    <message>
        <source>&amp;rechts</source>
        <translation>&amp;Right</translation>
    </message>
    <message>
        <source>&amp;oben</source>
        <translation>&amp;Top</translation>
    </message>
    <message>
        <source>&amp;vertikal zentriert</source>
        <translation>Centre &amp;vertically</translation>
    </message>
    <message>
        <source>&amp;unten</source>
        <translation>&amp;Bottom</translation>
    </message>
    <message>
        <source>&amp;ganz nach vorne</source>
        <translation>Bring to &amp;front</translation>
    </message>
    <message>
        <source>&amp;nach vorne</source>
        <translation>Bring f&amp;orward</translation>
    </message>
    <message>
        <source>nach hin&amp;ten</source>
        <translation>Send back&amp;ward</translation>
    </message>
    <message>
        <source>gan&amp;z nach hinten</source>
        <translation>Send to bac&amp;k</translation>
    </message>
    <message>
        <source>&amp;Schriftart</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>&amp;Fett</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>K&amp;ursiv</source>
        <translation>Ita&amp;lic</translation>
    </message>
    <message>
        <source>Ru&amp;ndung</source>
        <translation>Cu&amp;rve</translation>
    </message>
    <message>
        <source>Scha&amp;tten</source>
        <translation>&amp;Shadow</translation>
    </message>
    <message>
        <source>Far&amp;be</source>
        <translation>Colo&amp;ur</translation>
    </message>
    <message>
        <source>Füllun&amp;g und Schatten</source>
        <translation>Fill a&amp;nd shadow</translation>
    </message>
    <message>
        <source>&amp;Deckkraft</source>
        <translation>&amp;Opacity</translation>
    </message>
    <message>
        <source>&amp;Helligkeit, Kontrast, Farbe</source>
        <translation>Bri&amp;ghtness, contrast, colour</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Ü&amp;ber Kartolino</source>
        <translation>&amp;About Kartolino</translation>
    </message>
    <message>
        <source>Kartolino im &amp;Internet</source>
        <translation>Kartolino on the &amp;web</translation>
    </message>
    <message>
        <source>&amp;Oval</source>
        <translation>&amp;Oval</translation>
    </message>
    <message>
        <source>&amp;Herz</source>
        <translation>&amp;Heart</translation>
    </message>
    <message>
        <source>&amp;Stern</source>
        <translation>S&amp;tar</translation>
    </message>
    <message>
        <source>Runde &amp;Ecken</source>
        <translation>Rounded &amp;corners</translation>
    </message>
    <message>
        <source>&amp;Wellenrand</source>
        <translation>&amp;Scalloped edge</translation>
    </message>
    <message>
        <source>&amp;Ausschnitt wählen</source>
        <translation>&amp;Choose crop</translation>
    </message>
    <message>
        <source>&amp;Füllen</source>
        <translation>&amp;Fill</translation>
    </message>
    <message>
        <source>&amp;Einpassen</source>
        <translation>F&amp;it</translation>
    </message>
    <message>
        <source>&amp;Strecken</source>
        <translation>&amp;Stretch</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&lt;b&gt;Nebeneinander anordnen&lt;/b&gt;&lt;br&gt;&lt;br&gt;Falls die gewählte Textur kleiner als das Objekt ist, werden weitere&lt;br&gt;Grafiken eingefügt. Andernfalls wird die Grafik auf die benötigte Größe&lt;br&gt;vergrößert.</source>
        <translation>&lt;b&gt;Tile&lt;/b&gt;&lt;br&gt;&lt;br&gt;If the chosen texture is smaller than the object, further copies&lt;br&gt;of the picture are added. Otherwise the picture is enlarged to the&lt;br&gt;size needed.</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Füllung</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Textur</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Nebeneinander anordnen</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Farbe 1</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>Farbe 2</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>Füllmethode</source>
        <translation>Fill method</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Verschiebung X</source>
        <translation>Offset X</translation>
    </message>
    <message>
        <source>Verschiebung Y</source>
        <translation>Offset Y</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Schriftart:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Textfarbe:</source>
        <translation>Text colour:</translation>
    </message>
    <message>
        <source>Text einfügen</source>
        <translation>Insert text</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Mehrzeiligen Text einfügen</source>
        <translation>Insert text of several lines</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Exportieren …</source>
        <translation>Export …</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Spruch auswählen …</source>
        <translation>Choose a greeting …</translation>
    </message>
    <message>
        <source>Einen Spruch für den Anlass der Karte wählen</source>
        <translation>Choose a greeting for the card&apos;s occasion</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 Pixel)</source>
        <translation>%1 (%2 × %3 pixels)</translation>
    </message>
</context>
<context>
    <name>FeedPicture</name>
    <message>
        <source>Drucker</source>
        <translation>Printer</translation>
    </message>
</context>
<context>
    <name>Fehler</name>
    <message>
        <source>Die Datei „%1“ ist keine Kartolino-Karte.</source>
        <translation>The file “%1” is not a Kartolino card.</translation>
    </message>
    <message>
        <source>Die Karte „%1“ stammt aus einer neueren Version von Kartolino; sie kann hier nicht geöffnet werden.</source>
        <translation>The card “%1” comes from a newer version of Kartolino; it cannot be opened here.</translation>
    </message>
    <message>
        <source>Die Karte „%1“ ist beschädigt (Teil „%2“); sie kann nicht geöffnet werden.</source>
        <translation>The card “%1” is damaged (part “%2”); it cannot be opened.</translation>
    </message>
    <message>
        <source>Die Karte „%1“ ist beschädigt; sie kann nicht geöffnet werden.</source>
        <translation>The card “%1” is damaged; it cannot be opened.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ wurde nicht gefunden.</source>
        <translation>The file “%1” was not found.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht gelesen werden.</source>
        <translation>The file “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ darf nicht gelesen werden; es fehlt die Berechtigung.</source>
        <translation>The file “%1” may not be read; permission is missing.</translation>
    </message>
    <message>
        <source>Die Karte „%1“ kann nicht geöffnet werden.</source>
        <translation>The card “%1” cannot be opened.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr; die Karte wurde nicht gespeichert.</source>
        <translation>The disk is full; the card was not saved.</translation>
    </message>
    <message>
        <source>In den Ordner „%1“ darf nicht geschrieben werden; die Karte wurde nicht gespeichert.</source>
        <translation>The folder “%1” may not be written to; the card was not saved.</translation>
    </message>
    <message>
        <source>Den Ordner „%1“ gibt es nicht; die Karte wurde nicht gespeichert.</source>
        <translation>The folder “%1” does not exist; the card was not saved.</translation>
    </message>
    <message>
        <source>Die Karte wurde nicht gespeichert.</source>
        <translation>The card was not saved.</translation>
    </message>
    <message>
        <source>Die Karte „%1“ ist beschädigt (Teil „%2“).</source>
        <translation>The card “%1” is damaged (part “%2”).</translation>
    </message>
    <message>
        <source>Die Karte „%1“ ist beschädigt.</source>
        <translation>The card “%1” is damaged.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ kann nicht gelesen werden.</source>
        <translation>The picture “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ ist zu groß; es kann nicht verwendet werden.</source>
        <translation>The picture “%1” is too large; it cannot be used.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>Der Zugriff auf „%1“ wurde verweigert; es fehlt die Berechtigung.</source>
        <translation>Access to “%1” was denied; permission is missing.</translation>
    </message>
    <message>
        <source>Das Bild „%1“ kann nicht eingefügt werden.</source>
        <translation>The picture “%1” cannot be inserted.</translation>
    </message>
    <message>
        <source>Die Karte kann nicht gedruckt werden.</source>
        <translation>The card cannot be printed.</translation>
    </message>
    <message>
        <source>Der Befehl konnte nicht ausgeführt werden.</source>
        <translation>The command could not be carried out.</translation>
    </message>
    <message>
        <source>Die bisherige Datei ist unverändert.</source>
        <translation>The previous file is unchanged.</translation>
    </message>
    <message>
        <source>(ohne Namen)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>Dieser Schritt kann nicht rückgängig gemacht werden.</source>
        <translation>This step cannot be undone.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr; die PDF-Datei wurde nicht geschrieben.</source>
        <translation>The disk is full; the PDF file was not written.</translation>
    </message>
    <message>
        <source>In den Ordner „%1“ darf nicht geschrieben werden; die PDF-Datei wurde nicht geschrieben.</source>
        <translation>The folder “%1” may not be written to; the PDF file was not written.</translation>
    </message>
    <message>
        <source>Den Ordner „%1“ gibt es nicht; die PDF-Datei wurde nicht geschrieben.</source>
        <translation>The folder “%1” does not exist; the PDF file was not written.</translation>
    </message>
    <message>
        <source>Die PDF-Datei wurde nicht geschrieben.</source>
        <translation>The PDF file was not written.</translation>
    </message>
    <message>
        <source>Die Vorlage „%1“ ist beschädigt oder fehlt; sie kann nicht geöffnet werden. Ihre Karte bleibt unverändert.</source>
        <translation>The template “%1” is damaged or missing; it cannot be opened. Your card is unchanged.</translation>
    </message>
</context>
<context>
    <name>Gradient</name>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>top</translation>
    </message>
    <message>
        <source>diagonal oben</source>
        <translation>diagonal up</translation>
    </message>
    <message>
        <source>diagonal unten</source>
        <translation>diagonal down</translation>
    </message>
    <message>
        <source>links oben</source>
        <translation>top left</translation>
    </message>
    <message>
        <source>rechts oben</source>
        <translation>top right</translation>
    </message>
    <message>
        <source>links unten</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <source>rechts unten</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>centre</translation>
    </message>
    <message>
        <source>Farbe 1 → Farbe 2</source>
        <translation>Colour 1 → colour 2</translation>
    </message>
    <message>
        <source>Farbe 2 → Farbe 1</source>
        <translation>Colour 2 → colour 1</translation>
    </message>
    <message>
        <source>Farbe 1 → Farbe 2 → Farbe 1</source>
        <translation>Colour 1 → colour 2 → colour 1</translation>
    </message>
    <message>
        <source>Farbe 2 → Farbe 1 → Farbe 2</source>
        <translation>Colour 2 → colour 1 → colour 2</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Ausri&amp;chtung</source>
        <translation>&amp;Arrange</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>F&amp;oto im Rahmen</source>
        <translation>&amp;Photo in frame</translation>
    </message>
</context>
<context>
    <name>Occasion</name>
    <message>
        <source>Geburtstag</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>Hochzeit</source>
        <translation>Wedding</translation>
    </message>
    <message>
        <source>Geburt/Taufe</source>
        <translation>Birth/Christening</translation>
    </message>
    <message>
        <source>Weihnachten</source>
        <translation>Christmas</translation>
    </message>
    <message>
        <source>Neujahr</source>
        <translation>New Year</translation>
    </message>
    <message>
        <source>Ostern</source>
        <translation>Easter</translation>
    </message>
    <message>
        <source>Einladung</source>
        <translation>Invitation</translation>
    </message>
    <message>
        <source>Danke</source>
        <translation>Thank you</translation>
    </message>
    <message>
        <source>Gute Besserung</source>
        <translation>Get well</translation>
    </message>
    <message>
        <source>Trauer/Beileid</source>
        <translation>Sympathy</translation>
    </message>
    <message>
        <source>Einschulung</source>
        <translation>First day of school</translation>
    </message>
    <message>
        <source>Kommunion/Konfirmation</source>
        <translation>Communion/Confirmation</translation>
    </message>
    <message>
        <source>Jubiläum</source>
        <translation>Anniversary</translation>
    </message>
    <message>
        <source>Ruhestand</source>
        <translation>Retirement</translation>
    </message>
    <message>
        <source>Valentinstag</source>
        <translation>Valentine&apos;s Day</translation>
    </message>
    <message>
        <source>Muttertag/Vatertag</source>
        <translation>Mother&apos;s Day/Father&apos;s Day</translation>
    </message>
</context>
<context>
    <name>PictureReduce</name>
    <message>
        <source>Verkleinert sieht das Bild gedruckt genauso aus, die Karte wird aber viel kleiner und lässt sich schneller bearbeiten. Das Original auf der Festplatte bleibt, wie es ist.</source>
        <translation>Reduced, the picture prints just the same, but the card becomes much smaller and quicker to work with. The original on the disk stays as it is.</translation>
    </message>
    <message>
        <source>Bild verkleinern (empfohlen)</source>
        <translation>Reduce the picture (recommended)</translation>
    </message>
    <message>
        <source>Original behalten</source>
        <translation>Keep the original</translation>
    </message>
    <message>
        <source>Das Bild hat %1 Pixel. Für seine Größe auf der Karte (%2) genügen beim Druck in höchster Qualität %3 Pixel.</source>
        <translation>The picture has %1 pixels. For its size on the card (%2), %3 pixels are enough to print at the highest quality.</translation>
    </message>
</context>
<context>
    <name>PrinterSetup</name>
    <message>
        <source>OBEN</source>
        <translation>TOP</translation>
    </message>
</context>
<context>
    <name>TwoSidedPrinting</name>
    <message>
        <source>%1 mm nach rechts</source>
        <translation>%1 mm to the right</translation>
    </message>
    <message>
        <source>%1 mm nach links</source>
        <translation>%1 mm to the left</translation>
    </message>
    <message>
        <source>%1 mm nach unten</source>
        <translation>%1 mm down</translation>
    </message>
    <message>
        <source>%1 mm nach oben</source>
        <translation>%1 mm up</translation>
    </message>
    <message>
        <source>Versatz der Innenseite: %1</source>
        <translation>Inside offset: %1</translation>
    </message>
</context>
<context>
    <name>kartolino::AngleDialog</name>
    <message>
        <source>Runder Text</source>
        <translation>Curved text</translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation>Angle:</translation>
    </message>
</context>
<context>
    <name>kartolino::BackgroundDialog</name>
    <message>
        <source>kein Hintergrund</source>
        <translation>no background</translation>
    </message>
    <message>
        <source>&lt;b&gt;Die Seite bekommt keinen Hintergrund.&lt;/b&gt;</source>
        <translation>&lt;b&gt;The page gets no background.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Textur / Hintergrundgrafik</source>
        <translation>Texture / background picture</translation>
    </message>
    <message>
        <source>&lt;b&gt;Die Seite wird mit der gewählten Textur oder Grafik hinterlegt.&lt;/b&gt;</source>
        <translation>&lt;b&gt;The chosen texture or picture is put behind the page.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Textur / Grafik laden</source>
        <translation>Open a texture / picture</translation>
    </message>
    <message>
        <source>Füllen</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>&lt;b&gt;Füllen&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das Bild bedeckt die ganze Seite; was übersteht, wird abgeschnitten.</source>
        <translation>&lt;b&gt;Fill&lt;/b&gt;&lt;br&gt;&lt;br&gt;The picture covers the whole page; whatever sticks out is cut off.</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>&lt;b&gt;Einpassen&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das ganze Bild ist zu sehen; daneben bleibt die Seite frei.</source>
        <translation>&lt;b&gt;Fit&lt;/b&gt;&lt;br&gt;&lt;br&gt;The whole picture shows; the page stays blank beside it.</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Kacheln</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>&lt;b&gt;Kacheln&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das Bild wird in seiner eigenen Größe nebeneinander wiederholt.</source>
        <translation>&lt;b&gt;Tile&lt;/b&gt;&lt;br&gt;&lt;br&gt;The picture is repeated side by side at its own size.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Strecken&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das Bild wird auf die ganze Seite gezogen, auch wenn es dabei verzerrt wird.</source>
        <translation>&lt;b&gt;Stretch&lt;/b&gt;&lt;br&gt;&lt;br&gt;The picture is stretched over the whole page, even if that distorts it.</translation>
    </message>
</context>
<context>
    <name>kartolino::BrightnessDialog</name>
    <message>
        <source>Helligkeit und Farbe</source>
        <translation>Brightness and colour</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>&amp;Helligkeit:</source>
        <translation>&amp;Brightness:</translation>
    </message>
    <message>
        <source>&amp;Kontrast:</source>
        <translation>&amp;Contrast:</translation>
    </message>
    <message>
        <source>&amp;Farbton:</source>
        <translation>&amp;Hue:</translation>
    </message>
    <message>
        <source>Farb&amp;sättigung:</source>
        <translation>&amp;Saturation:</translation>
    </message>
    <message>
        <source>Farbhelli&amp;gkeit:</source>
        <translation>&amp;Lightness:</translation>
    </message>
</context>
<context>
    <name>kartolino::ClipArtBrowser</name>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Bild oder Clipart einfügen</source>
        <translation>Insert a picture or clip art</translation>
    </message>
    <message>
        <source>Suchen (z. B. Herz, Stern, Blume) …</source>
        <translation>Search (e.g. heart, star, flower) …</translation>
    </message>
    <message>
        <source>Suche:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Datei …</source>
        <translation>File …</translation>
    </message>
    <message>
        <source>Ein eigenes Bild oder Foto von der Festplatte wählen</source>
        <translation>Choose a picture or photo of your own from the disk</translation>
    </message>
    <message>
        <source>Nichts gefunden für „%1“</source>
        <translation>Nothing found for “%1”</translation>
    </message>
    <message>
        <source>Gefunden für „%1“: %2 Bilder</source>
        <translation>Found for “%1”: %2 pictures</translation>
    </message>
    <message>
        <source>%1: %2 Bilder</source>
        <translation>%1: %2 pictures</translation>
    </message>
    <message>
        <source>Im Bilderordner sind keine Bilder. Mit „Datei …“ lässt sich ein eigenes Bild wählen.</source>
        <translation>The picture folder holds no pictures. “File …” chooses a picture of your own.</translation>
    </message>
</context>
<context>
    <name>kartolino::ColorBox</name>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Kastanienbraun</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Olivgrün</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Marineblau</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Purpur</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Blaugrün</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Silber</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aquamarin</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Weitere Farben …</source>
        <translation>More colours …</translation>
    </message>
</context>
<context>
    <name>kartolino::ColorPicker</name>
    <message>
        <source>Farbe wählen</source>
        <translation>Choose a colour</translation>
    </message>
</context>
<context>
    <name>kartolino::DocumentView</name>
    <message>
        <source>Ausschneiden</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>kartolino::FeedAssistantDialog</name>
    <message>
        <source>Blatt wieder einlegen</source>
        <translation>Put the sheet back</translation>
    </message>
    <message>
        <source>Legen Sie das bedruckte Blatt mit der bedruckten Seite nach oben in das Papierfach, die Kante „OBEN“ zum Drucker hin.</source>
        <translation>Put the printed sheet into the paper tray with the printed side up and the edge marked “TOP” towards the printer.</translation>
    </message>
    <message>
        <source>Legen Sie das bedruckte Blatt mit der bedruckten Seite nach unten in das Papierfach, die Kante „OBEN“ zum Drucker hin.</source>
        <translation>Put the printed sheet into the paper tray with the printed side down and the edge marked “TOP” towards the printer.</translation>
    </message>
    <message>
        <source>Die Innenseite wird dafür auf dem Kopf stehend gedruckt.</source>
        <translation>The inside is printed upside down for this.</translation>
    </message>
    <message>
        <source>Weiter drucken</source>
        <translation>Continue printing</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Die Außenseite ist gedruckt.</source>
        <translation>The outside has been printed.</translation>
    </message>
</context>
<context>
    <name>kartolino::FillDialog</name>
    <message>
        <source>Füllung und Schatten</source>
        <translation>Fill and shadow</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Objekt wird in der gewählten Farbe dargestellt.&lt;/b&gt;</source>
        <translation>&lt;b&gt;The object is shown in the chosen colour.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Objekt wird mit der gewählten Textur dargestellt.&lt;/b&gt;</source>
        <translation>&lt;b&gt;The object is shown with the chosen texture.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Objekt wird mit dem gewählten Farbverlauf dargestellt.&lt;/b&gt;</source>
        <translation>&lt;b&gt;The object is shown with the chosen gradient.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Farbe

Das Objekt wird in der gewählten Farbe dargestellt.</source>
        <translation>Colour

The object is shown in the chosen colour.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Textur laden&lt;/b&gt;</source>
        <translation>&lt;b&gt;Open a texture&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Erste Farbe im Farbverlauf.</source>
        <translation>First colour of the gradient.</translation>
    </message>
    <message>
        <source>Letzte Farbe im Farbverlauf.</source>
        <translation>Last colour of the gradient.</translation>
    </message>
</context>
<context>
    <name>kartolino::FrameDialog</name>
    <message>
        <source>Rahmen</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Farbe des Rahmens:</source>
        <translation>Colour of the frame:</translation>
    </message>
    <message>
        <source>Abstand:</source>
        <translation>Spacing:</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Rundung:</source>
        <translation>Rounding:</translation>
    </message>
    <message>
        <source>Deckkraft der Füllung:</source>
        <translation>Opacity of the fill:</translation>
    </message>
    <message>
        <source>durchsichtig</source>
        <translation>transparent</translation>
    </message>
    <message>
        <source>deckend</source>
        <translation>opaque</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
</context>
<context>
    <name>kartolino::GreetingDialog</name>
    <message>
        <source>Spruch auswählen</source>
        <translation>Choose a greeting</translation>
    </message>
    <message>
        <source>Alle Anlässe</source>
        <translation>All occasions</translation>
    </message>
    <message>
        <source>Alle Arten</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>Vorderseite</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Innen</source>
        <translation>Inside</translation>
    </message>
    <message>
        <source>Gruß</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>Suchen …</source>
        <translation>Search …</translation>
    </message>
    <message>
        <source>Anlass:</source>
        <translation>Occasion:</translation>
    </message>
    <message>
        <source>Art:</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>Suche:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Die Sprüche konnten nicht gelesen werden. Die Datei „%1“ fehlt oder ist beschädigt.</source>
        <translation>The greetings could not be read. The file “%1” is missing or damaged.</translation>
    </message>
    <message>
        <source>Sprüche: %1</source>
        <translation>Greetings: %1</translation>
    </message>
</context>
<context>
    <name>kartolino::HelpWindow</name>
    <message>
        <source>Kartolino – Hilfe</source>
        <translation>Kartolino – Help</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Die Hilfeseite wurde nicht gefunden:
%1</source>
        <translation>The help page was not found:
%1</translation>
    </message>
    <message>
        <source>Suchen …</source>
        <translation>Search …</translation>
    </message>
    <message>
        <source>&amp;Suchen:</source>
        <translation>&amp;Search:</translation>
    </message>
    <message>
        <source>Nicht gefunden</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>kartolino::MainWindow</name>
    <message>
        <source>Karte und Einfügen</source>
        <translation>Card and insert</translation>
    </message>
    <message>
        <source>Schrift und Effekte</source>
        <translation>Font and effects</translation>
    </message>
    <message>
        <source>Millimeter</source>
        <translation>Millimetres</translation>
    </message>
    <message>
        <source>Grußkarten (*.wqx)</source>
        <translation>Greeting cards (*.wqx)</translation>
    </message>
    <message>
        <source>Diese Karte verweist auf Bilder außerhalb ihres Ordners:
%1
Anzeigen?</source>
        <translation>This card refers to pictures outside its folder:
%1
Show them?</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Soll Ihre Karte gespeichert werden?</source>
        <translation>Do you want to save your card?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Grußkarte laden</source>
        <translation>Open greeting card</translation>
    </message>
    <message>
        <source>
… und %1 weitere</source>
        <translation>
… and %1 more</translation>
    </message>
    <message>
        <source>Grußkarte speichern</source>
        <translation>Save greeting card</translation>
    </message>
    <message>
        <source>Textur / Grafik laden</source>
        <translation>Open a texture / picture</translation>
    </message>
    <message>
        <source>Alle Bilder (*.gif *.png *.jpg *.jpeg *.bmp)</source>
        <translation>All pictures (*.gif *.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>Alle Bilder (*.gif *.png *.jpg *.jpeg *.bmp *.wmf *.emf)</source>
        <translation>All pictures (*.gif *.png *.jpg *.jpeg *.bmp *.wmf *.emf)</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Eingefügtes Bild.png</source>
        <translation>Pasted picture.png</translation>
    </message>
    <message>
        <source>Das Bild aus der Zwischenablage konnte nicht eingefügt werden.</source>
        <translation>The picture on the clipboard could not be inserted.</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Die Karte „%1“ gibt es nicht mehr.
Sie wurde aus der Liste „Zuletzt geöffnet“ entfernt.</source>
        <translation>The card “%1” no longer exists.
It was removed from the list “Recently Opened”.</translation>
    </message>
    <message>
        <source>Kartenformat ändern</source>
        <translation>Change Card Format</translation>
    </message>
    <message>
        <source>Kartenformat geändert: %1</source>
        <translation>Card format changed: %1</translation>
    </message>
    <message>
        <source>Eigenes Bild einfügen</source>
        <translation>Insert a picture of your own</translation>
    </message>
    <message>
        <source>Neue Karte aus der Vorlage „%1“</source>
        <translation>New card from the template “%1”</translation>
    </message>
    <message>
        <source>&amp;Zuletzt geöffnet</source>
        <translation>&amp;Recently Opened</translation>
    </message>
    <message>
        <source>Re&amp;ihenfolge</source>
        <translation>Ord&amp;er</translation>
    </message>
    <message>
        <source>Fo&amp;rm</source>
        <translation>S&amp;hape</translation>
    </message>
</context>
<context>
    <name>kartolino::NewCardDialog</name>
    <message>
        <source>Neue Karte</source>
        <translation>New card</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Format der Karte:</source>
        <translation>Format of the card:</translation>
    </message>
    <message>
        <source>Das Vorschaubild „%1“ kann nicht geladen werden.</source>
        <translation>The preview picture “%1” cannot be loaded.</translation>
    </message>
    <message>
        <source>&amp;Vorlagen</source>
        <translation>&amp;Templates</translation>
    </message>
    <message>
        <source>&amp;Leere Karte</source>
        <translation>&amp;Blank card</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>kartolino::OpacityDialog</name>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Die Deckkraft bestimmt, ob und wie deutlich Objekte hinter dem gewählten
Objekt durchscheinen. Je kleiner der Wert, umso deutlicher werden
Hintergrundobjekte sichtbar.</source>
        <translation>The opacity decides whether and how clearly objects behind the selected
object show through. The smaller the value, the more clearly the objects
behind it show.</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>&amp;Deckkraft:</source>
        <translation>&amp;Opacity:</translation>
    </message>
    <message>
        <source>durchsichtig</source>
        <translation>see-through</translation>
    </message>
    <message>
        <source>deckend</source>
        <translation>opaque</translation>
    </message>
</context>
<context>
    <name>kartolino::OutlineGallery</name>
    <message>
        <source>Form</source>
        <translation>Shape</translation>
    </message>
</context>
<context>
    <name>kartolino::PdfExportDialog</name>
    <message>
        <source>minimal (150 dpi)</source>
        <translation>minimal (150 dpi)</translation>
    </message>
    <message>
        <source>mittel (300 dpi)</source>
        <translation>medium (300 dpi)</translation>
    </message>
    <message>
        <source>hoch (600 dpi)</source>
        <translation>high (600 dpi)</translation>
    </message>
    <message>
        <source>maximal (bis 1200 dpi, große Datei)</source>
        <translation>maximal (up to 1200 dpi, large file)</translation>
    </message>
    <message>
        <source>Als PDF exportieren</source>
        <translation>Export as PDF</translation>
    </message>
    <message>
        <source>Schnitt- und Falzmarken</source>
        <translation>Trim and fold marks</translation>
    </message>
    <message>
        <source>Die Seite wird ringsum %1 mm größer; dort zeigen Striche, wo geschnitten und gefalzt wird.</source>
        <translation>The page grows by %1 mm on every side; lines there show where to cut and fold.</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>So weit reicht der Seitenhintergrund über den Rand hinaus, damit beim Schneiden kein weißer Streifen bleibt.</source>
        <translation>How far the page background reaches past the edge, so that cutting leaves no white strip.</translation>
    </message>
    <message>
        <source>Druckqualität:</source>
        <translation>Print quality:</translation>
    </message>
    <message>
        <source>Beschnittzugabe:</source>
        <translation>Bleed:</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Den Ordner %1 öffnen</source>
        <translation>Open the folder %1</translation>
    </message>
    <message>
        <source>Das PDF wird erstellt …</source>
        <translation>Creating the PDF …</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Wird abgebrochen …</source>
        <translation>Cancelling …</translation>
    </message>
</context>
<context>
    <name>kartolino::PrintPreviewDialog</name>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Druckvorschau aktualisieren</source>
        <translation>Refresh the print preview</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Druckereinstellungen</source>
        <translation>Printer settings</translation>
    </message>
    <message>
        <source>Innenseite</source>
        <translation>Inside</translation>
    </message>
    <message>
        <source>Innenseite drucken</source>
        <translation>Print the inside</translation>
    </message>
    <message>
        <source>Außenseite</source>
        <translation>Outside</translation>
    </message>
    <message>
        <source>Außenseite drucken</source>
        <translation>Print the outside</translation>
    </message>
    <message>
        <source>Kartolino - Innenseite</source>
        <translation>Kartolino - inside</translation>
    </message>
    <message>
        <source>Kartolino - Außenseite</source>
        <translation>Kartolino - outside</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Druckvorschau schließen (Esc)</source>
        <translation>Close the print preview (Esc)</translation>
    </message>
    <message>
        <source>Als PDF …</source>
        <translation>As PDF …</translation>
    </message>
    <message>
        <source>Beide Seiten als PDF-Datei, z. B. für einen Copyshop</source>
        <translation>Both sheets as a PDF file, e.g. for a copy shop</translation>
    </message>
    <message>
        <source>Beide Seiten drucken</source>
        <translation>Print both sides</translation>
    </message>
    <message>
        <source>Kartolino - beide Seiten</source>
        <translation>Kartolino - both sides</translation>
    </message>
    <message>
        <source>Dieser Drucker druckt nicht selbst beidseitig. Damit die Innenseite richtig herum auf die Rückseite kommt, muss Kartolino einmal lernen, wie der Drucker das Papier einzieht.</source>
        <translation>This printer does not print both sides by itself. For the inside to land the right way round on the back, Kartolino has to learn once how the printer feeds paper.</translation>
    </message>
    <message>
        <source>Drucker einrichten …</source>
        <translation>Set up printer …</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Beide Seiten</source>
        <translation>Both sides</translation>
    </message>
    <message>
        <source>Wie der Drucker das Blatt für die zweite Seite einzieht und wie genau er beide Seiten übereinander druckt</source>
        <translation>How the printer feeds the sheet for its second side and how exactly it prints both sides on top of each other</translation>
    </message>
    <message>
        <source>Als PDF für den Copyshop …</source>
        <translation>As PDF for a copy shop …</translation>
    </message>
    <message>
        <source>Beide Seiten als PDF-Datei, randlos gedruckt im Copyshop</source>
        <translation>Both sides as a PDF file, printed borderless by a copy shop</translation>
    </message>
    <message>
        <source>%1: leer</source>
        <translation>%1: empty</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Den Druck abbrechen</source>
        <translation>Cancel printing</translation>
    </message>
    <message>
        <source>Der Druck wurde abgebrochen.</source>
        <translation>Printing was cancelled.</translation>
    </message>
</context>
<context>
    <name>kartolino::PrinterMargins</name>
    <message>
        <source>Was im schraffierten Rand liegt, kann dieser Drucker nicht drucken – betroffen: %1. Rücken Sie es nach innen, oder exportieren Sie die Karte als PDF für einen Copyshop.</source>
        <translation>This printer cannot print what lies in the hatched border – affected: %1. Move it further in, or export the card as a PDF for a copy shop.</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Was im schraffierten Rand liegt, kann dieser Drucker nicht drucken – betroffen: %1. Rücken Sie es nach innen.</source>
        <translation>This printer cannot print what lies in the hatched border – affected: %1. Move it further in.</translation>
    </message>
    <message>
        <source>Hintergründe, die bis an die Kante reichen, bleiben bei diesem Drucker am Rand weiß – betroffen: %1. Randlos druckt sie ein Copyshop: Exportieren Sie die Karte dafür als PDF.</source>
        <translation>Backgrounds that reach the edge stay white at the edge on this printer – affected: %1. A copy shop prints them borderless: export the card as a PDF for it.</translation>
    </message>
</context>
<context>
    <name>kartolino::PrinterSetupDialog</name>
    <message>
        <source>Drucker einrichten</source>
        <translation>Set up printer</translation>
    </message>
    <message>
        <source>1. Wie zieht der Drucker das Papier ein?</source>
        <translation>1. How does the printer feed paper?</translation>
    </message>
    <message>
        <source>Malen Sie auf das oberste Blatt im Papierfach ein Kreuz, an die Kante, die zuerst in den Drucker geht. Drucken Sie dann die Testseite und sehen Sie sich das Blatt an.</source>
        <translation>Draw a cross on the top sheet in the paper tray, at the edge that goes into the printer first. Then print the test page and look at the sheet.</translation>
    </message>
    <message>
        <source>Testseite drucken …</source>
        <translation>Print test page …</translation>
    </message>
    <message>
        <source>auf der Seite mit dem Kreuz</source>
        <translation>on the side with the cross</translation>
    </message>
    <message>
        <source>auf der anderen Seite</source>
        <translation>on the other side</translation>
    </message>
    <message>
        <source>zum Kreuz hin</source>
        <translation>towards the cross</translation>
    </message>
    <message>
        <source>vom Kreuz weg</source>
        <translation>away from the cross</translation>
    </message>
    <message>
        <source>Wo ist der Pfeil?</source>
        <translation>Where is the arrow?</translation>
    </message>
    <message>
        <source>Wohin zeigt der Pfeil?</source>
        <translation>Where does the arrow point?</translation>
    </message>
    <message>
        <source>2. Vorder- und Rückseite genau übereinander</source>
        <translation>2. Front and back exactly on top of each other</translation>
    </message>
    <message>
        <source>Drucken Sie die Kalibrierblätter. Halten Sie das Blatt gegen das Licht und lesen Sie unter einem Kreuz ab, bei welcher Zahl jeder Skala die Linie des Kreuzes durchscheint.</source>
        <translation>Print the calibration sheets. Hold the sheet against the light and read, under a cross, at which number of each scale the cross’s line shows through.</translation>
    </message>
    <message>
        <source>Kalibrierblätter drucken …</source>
        <translation>Print calibration sheets …</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Waagerechte Skala:</source>
        <translation>Horizontal scale:</translation>
    </message>
    <message>
        <source>Senkrechte Skala:</source>
        <translation>Vertical scale:</translation>
    </message>
    <message>
        <source>PDF-Datei</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Drucker: %1</source>
        <translation>Printer: %1</translation>
    </message>
    <message>
        <source>Die Zahlen gelten, wenn der Drucker beide Seiten selbst druckt.</source>
        <translation>The numbers apply when the printer prints both sides by itself.</translation>
    </message>
    <message>
        <source>Die Zahlen gelten, wenn Sie das Blatt von Hand wieder einlegen.</source>
        <translation>The numbers apply when you put the sheet back by hand.</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Kartolino - Testseite</source>
        <translation>Kartolino - test page</translation>
    </message>
    <message>
        <source>Bitte beantworten Sie zuerst die beiden Fragen zur Testseite: davon hängt ab, wie das Blatt wieder eingelegt wird.</source>
        <translation>Please answer the two questions about the test page first: they decide how the sheet goes back in.</translation>
    </message>
    <message>
        <source>Kartolino - Kalibrierung</source>
        <translation>Kartolino - calibration</translation>
    </message>
</context>
<context>
    <name>kartolino::Recovery</name>
    <message>
        <source>dd.MM.yyyy &apos;um&apos; HH:mm &apos;Uhr&apos;</source>
        <translation>d MMMM yyyy &apos;at&apos; HH:mm</translation>
    </message>
    <message>
        <source>einer neuen Karte</source>
        <translation>a new card</translation>
    </message>
    <message>
        <source>der Karte „%1“</source>
        <translation>the card “%1”</translation>
    </message>
    <message>
        <source>Kartolino wurde nicht normal beendet. Von %1 gibt es eine automatisch gesicherte Fassung vom %2 mit Änderungen, die nicht gespeichert wurden.</source>
        <translation>Kartolino did not end normally. There is an automatically saved version of %1 from %2 with changes that were not saved.</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>kartolino::SettingsDialog</name>
    <message>
        <source>minimal (schneller Ausdruck)</source>
        <translation>minimal (fast printing)</translation>
    </message>
    <message>
        <source>mittel</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>hoch (langsamer Ausdruck)</source>
        <translation>high (slow printing)</translation>
    </message>
    <message>
        <source>maximal (sehr langsamer Ausdruck)</source>
        <translation>maximal (very slow printing)</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Hilfsgitter einblenden</source>
        <translation>Show the grid</translation>
    </message>
    <message>
        <source>wie das System</source>
        <translation>as the system</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abstand (mm):</source>
        <translation>Spacing (mm):</translation>
    </message>
    <message>
        <source>Zoomfilter Design:</source>
        <translation>Zoom filter, design:</translation>
    </message>
    <message>
        <source>Zoomfilter Druck:</source>
        <translation>Zoom filter, print:</translation>
    </message>
    <message>
        <source>Druckqualität:</source>
        <translation>Print quality:</translation>
    </message>
    <message>
        <source>Automatisch sichern alle</source>
        <translation>Save automatically every</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Sprache (ab dem nächsten Start):</source>
        <translation>Language (from the next start):</translation>
    </message>
    <message>
        <source>Nächster Nachbar</source>
        <translation>Nearest neighbour</translation>
    </message>
    <message>
        <source>Entwurf</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Kosinus</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>Spline</source>
        <translation>Spline</translation>
    </message>
    <message>
        <source>Lanczos</source>
        <translation>Lanczos</translation>
    </message>
    <message>
        <source>Mitchell</source>
        <translation>Mitchell</translation>
    </message>
    <message>
        <source>Kantig (am schnellsten)</source>
        <translation>Blocky (fastest)</translation>
    </message>
    <message>
        <source>Schnell</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Glatt</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Sehr weich</source>
        <translation>Very soft</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Sharp</translation>
    </message>
    <message>
        <source>Ausgewogen</source>
        <translation>Balanced</translation>
    </message>
</context>
<context>
    <name>kartolino::StatusLine</name>
    <message>
        <source>X %1 mm  Y %2 mm  B %3 mm  H %4 mm</source>
        <translation>X %1 mm  Y %2 mm  W %3 mm  H %4 mm</translation>
    </message>
    <message>
        <source>Zoom: Prozentzahl eingeben oder aus der Liste wählen</source>
        <translation>Zoom: type a percentage or choose from the list</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Mit gedrückter Maustaste zeichnen; Eingabe beendet, Esc verwirft die Zeichnung</source>
        <translation>Draw with the mouse button held down; Enter finishes, Esc discards the drawing</translation>
    </message>
    <message>
        <source>Ausschnitt wählen: Foto mit der Maus verschieben, mit dem Mausrad vergrößern; Eingabe oder ein Klick daneben übernimmt, Esc verwirft die Änderung</source>
        <translation>Choose crop: move the photo with the mouse, enlarge it with the mouse wheel; Enter or a click beside it keeps it, Esc discards the change</translation>
    </message>
    <message>
        <source>Text bearbeiten: Eingabe übernimmt, Esc verwirft die Änderung</source>
        <translation>Editing text: Enter keeps, Esc discards the change</translation>
    </message>
    <message>
        <source>Text bearbeiten: Eingabe beginnt eine neue Zeile, Strg+Eingabe oder ein Klick daneben übernimmt, Esc verwirft die Änderung</source>
        <translation>Editing text: Enter starts a new line, Ctrl+Enter or a click outside keeps, Esc discards the change</translation>
    </message>
    <message>
        <source>Klicken oder Rechteck aufziehen, um den Text einzufügen</source>
        <translation>Click or drag a rectangle to insert the text</translation>
    </message>
    <message>
        <source>Rechteck aufziehen, um das Bild einzufügen</source>
        <translation>Drag a rectangle to insert the picture</translation>
    </message>
    <message>
        <source>Linie vom Anfang bis zum Ende aufziehen</source>
        <translation>Drag the line from its start to its end</translation>
    </message>
    <message>
        <source>Rechteck aufziehen, um den Kreis einzufügen</source>
        <translation>Drag a rectangle to insert the circle</translation>
    </message>
    <message>
        <source>Rechteck aufziehen, um das Rechteck einzufügen</source>
        <translation>Drag a rectangle to insert the rectangle</translation>
    </message>
    <message>
        <source>Zeiger X %1 mm  Y %2 mm</source>
        <translation>Pointer X %1 mm  Y %2 mm</translation>
    </message>
    <message>
        <source>Dieses Objekt ragt über den Kartenrand.</source>
        <translation>This object reaches past the edge of the card.</translation>
    </message>
    <message>
        <source>Ein markiertes Objekt ragt über den Kartenrand.</source>
        <translation>A selected object reaches past the edge of the card.</translation>
    </message>
    <message>
        <source>Dieses Objekt ragt über den Falz.</source>
        <translation>This object reaches across the fold.</translation>
    </message>
    <message>
        <source>Ein markiertes Objekt ragt über den Falz.</source>
        <translation>A selected object reaches across the fold.</translation>
    </message>
</context>
<context>
    <name>kartolino::TemplateGallery</name>
    <message>
        <source>Alle Anlässe</source>
        <translation>All occasions</translation>
    </message>
    <message>
        <source>Alle Formate</source>
        <translation>All formats</translation>
    </message>
    <message>
        <source>&amp;Anlass:</source>
        <translation>&amp;Occasion:</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>F&amp;ormat:</translation>
    </message>
    <message>
        <source>Es sind keine Vorlagen vorhanden. Wählen Sie „Leere Karte“.</source>
        <translation>There are no templates. Choose “Blank card”.</translation>
    </message>
    <message>
        <source>Für diese Auswahl gibt es keine Vorlage.</source>
        <translation>There is no template for this choice.</translation>
    </message>
</context>
<context>
    <name>kartolino::TextBlockDialog</name>
    <message>
        <source>Texteigenschaften</source>
        <translation>Text properties</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>zentriert</source>
        <translation>centred</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Ausrichtung:</source>
        <translation>Alignment:</translation>
    </message>
</context>
<context>
    <name>kartolino::TextDialog</name>
    <message>
        <source>Texteigenschaften</source>
        <translation>Text properties</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Textart</source>
        <translation>Kind of text</translation>
    </message>
    <message>
        <source>Normaler Text</source>
        <translation>Plain text</translation>
    </message>
    <message>
        <source>Runder Text</source>
        <translation>Curved text</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Wellenförmiger Text</source>
        <translation>Wavy text</translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation>Angle:</translation>
    </message>
    <message>
        <source>Amplitude:</source>
        <translation>Amplitude:</translation>
    </message>
    <message>
        <source>Länge:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Welle in X:</source>
        <translation>Wave in X:</translation>
    </message>
    <message>
        <source>Welle in Y:</source>
        <translation>Wave in Y:</translation>
    </message>
</context>
<context>
    <name>kartolino::WaveDialog</name>
    <message>
        <source>Wellenförmiger Text</source>
        <translation>Wavy text</translation>
    </message>
    <message>
        <source>Amplitude:</source>
        <translation>Amplitude:</translation>
    </message>
    <message>
        <source>Länge:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Welle in X:</source>
        <translation>Wave in X:</translation>
    </message>
    <message>
        <source>Welle in Y:</source>
        <translation>Wave in Y:</translation>
    </message>
</context>
</TS>
