<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>quillet::Dialog</name>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>choose</source>
        <translation>wählen</translation>
    </message>
    <message>
        <source>Font Selection</source>
        <translation>Schriftauswahl</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>AutoSize</source>
        <translation>AutoGröße</translation>
    </message>
    <message>
        <source>Select a font</source>
        <translation>Schrift wählen</translation>
    </message>
    <message>
        <source>so that no lines will be wrapped</source>
        <translation>so dass keine Zeile umbrochen wird</translation>
    </message>
    <message>
        <source>Print!</source>
        <translation>Drucken!</translation>
    </message>
    <message>
        <source>Page title</source>
        <translation>Seitentitel</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>one-sided</source>
        <translation>einseitig</translation>
    </message>
    <message>
        <source>two-sided</source>
        <translation>zweiseitig</translation>
    </message>
    <message>
        <source>do line numbering</source>
        <translation>Zeilen nummerieren</translation>
    </message>
    <message>
        <source>wrap lines</source>
        <translation>Zeilen umbrechen</translation>
    </message>
    <message>
        <source>shade title area</source>
        <translation>Titelbereich schattieren</translation>
    </message>
    <message>
        <source>Select Printer</source>
        <translation>Drucker wählen</translation>
    </message>
    <message>
        <source>Current printer:</source>
        <translation>Aktueller Drucker:</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Margins are specified in centimeters (cm).</source>
        <translation>Ränder werden in Zentimetern (cm) angegeben.</translation>
    </message>
    <message>
        <source>Enable 2nd info box</source>
        <translation>2. Infofeld einschalten</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Fußzeile:</translation>
    </message>
    <message>
        <source>Info.field syntax</source>
        <translation>Infofeld-Syntax</translation>
    </message>
    <message>
        <source>alternate margins</source>
        <translation>Ränder wechseln</translation>
    </message>
    <message>
        <source>Job Properties</source>
        <translation>Auftragseigenschaften</translation>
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
        <source>The title and bottom field consists of up to three blocks, seperated by a comma. Each block can be positioned left, centered or right and could be printed in normal or bold letters.</source>
        <translation>Titel- und Fußfeld bestehen aus bis zu drei Blöcken, durch Kommas getrennt. Jeder Block kann links, mittig oder rechts stehen und in normaler oder fetter Schrift gedruckt werden.</translation>
    </message>
    <message>
        <source>A block starts with one letter describing the position of the block (l,c or r), followed by the blocks contents surrounded by brackets &apos;{&apos; and &apos;}&apos;. Use uppercase letters for bold printing.</source>
        <translation>Ein Block beginnt mit einem Buchstaben für seine Position (l, c oder r), gefolgt von seinem Inhalt in geschweiften Klammern &apos;{&apos; und &apos;}&apos;. Großbuchstaben drucken den Block fett.</translation>
    </message>
    <message>
        <source>The contents of each block can be any text excluding the following characters: { } %</source>
        <translation>Der Inhalt eines Blocks kann beliebiger Text sein, außer den Zeichen: { } %</translation>
    </message>
    <message>
        <source>There exist some variables beginning with % which can be used in each block:</source>
        <translation>In jedem Block können Variablen verwendet werden, die mit % beginnen:</translation>
    </message>
    <message>
        <source>%f    Filename</source>
        <translation>%f    Dateiname</translation>
    </message>
    <message>
        <source>%F  Filename with path</source>
        <translation>%F  Dateiname mit Pfad</translation>
    </message>
    <message>
        <source>%d  Date</source>
        <translation>%d  Datum</translation>
    </message>
    <message>
        <source>%t    Time</source>
        <translation>%t    Uhrzeit</translation>
    </message>
    <message>
        <source>%p  current page</source>
        <translation>%p  aktuelle Seite</translation>
    </message>
    <message>
        <source>%P  amount of pages</source>
        <translation>%P  Anzahl der Seiten</translation>
    </message>
    <message>
        <source>Example:      l{%d %t}, C{%F}, r{Page %p/%P}</source>
        <translation>Beispiel:      l{%d %t}, C{%F}, r{Seite %p/%P}</translation>
    </message>
    <message>
        <source>Quillet/2</source>
        <translation>Quillet/2</translation>
    </message>
    <message>
        <source>Information Field Syntax</source>
        <translation>Syntax der Infofelder</translation>
    </message>
</context>
<context>
    <name>quillet::JobPropertiesDialog</name>
    <message>
        <source>this printer</source>
        <translation>diesem Drucker</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Job Properties</source>
        <translation>Auftragseigenschaften</translation>
    </message>
    <message>
        <source>Job Properties - %1</source>
        <translation>Auftragseigenschaften - %1</translation>
    </message>
    <message>
        <source>Job properties of %1</source>
        <translation>Auftragseigenschaften von %1</translation>
    </message>
    <message>
        <source>This printer has no job options.</source>
        <translation>Dieser Drucker hat keine Auftragsoptionen.</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>print on both sides of the paper</source>
        <translation>auf beide Seiten des Papiers drucken</translation>
    </message>
</context>
<context>
    <name>quillet::ListingOptionsDialog</name>
    <message>
        <source>More options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>&amp;Ask before printing more than</source>
        <translation>&amp;Fragen vor dem Druck von mehr als</translation>
    </message>
    <message>
        <source> sheets</source>
        <translation> Blättern</translation>
    </message>
</context>
<context>
    <name>quillet::MainDialog</name>
    <message>
        <source>Error - Print!</source>
        <translation>Fehler - Drucken!</translation>
    </message>
    <message>
        <source>Error - AutoSize</source>
        <translation>Fehler - AutoGröße</translation>
    </message>
    <message>
        <source>The %1 field holds more than 255 bytes.</source>
        <translation>Das Feld %1 enthält mehr als 255 Bytes.</translation>
    </message>
    <message>
        <source>(no file named)</source>
        <translation>(keine Datei angegeben)</translation>
    </message>
    <message>
        <source>Error - File</source>
        <translation>Fehler - Datei</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Error - Margins</source>
        <translation>Fehler - Ränder</translation>
    </message>
    <message>
        <source>Warning - Margins</source>
        <translation>Warnung - Ränder</translation>
    </message>
    <message>
        <source> Print anyway?</source>
        <translation> Trotzdem drucken?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Binary file</source>
        <translation>Binärdatei</translation>
    </message>
    <message>
        <source>%1 looks like a binary file, not text. Print it anyway?</source>
        <translation>%1 sieht nach einer Binärdatei aus, nicht nach Text. Trotzdem drucken?</translation>
    </message>
    <message>
        <source>Error - Text too long</source>
        <translation>Fehler - Text zu lang</translation>
    </message>
    <message>
        <source> Please shorten it.</source>
        <translation> Bitte kürzen Sie ihn.</translation>
    </message>
    <message>
        <source>The Size field must hold a positive number of points.</source>
        <translation>Das Feld Größe muss eine positive Zahl von Punkten enthalten.</translation>
    </message>
    <message>
        <source>Printing: starting</source>
        <translation>Drucken: beginnt</translation>
    </message>
    <message>
        <source>Print!</source>
        <translation>Drucken!</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Printing failed: %1</source>
        <translation>Drucken fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>AutoSize: measuring the lines</source>
        <translation>AutoGröße: Zeilen werden gemessen</translation>
    </message>
    <message>
        <source>AutoSize cancelled</source>
        <translation>AutoGröße abgebrochen</translation>
    </message>
    <message>
        <source>More options…</source>
        <translation>Weitere Optionen…</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The pages as Print! prints them (Ctrl+P)</source>
        <translation>Die Seiten, wie Drucken! sie druckt (Strg+P)</translation>
    </message>
    <message>
        <source>Cancel and close</source>
        <translation>Abbrechen und schließen</translation>
    </message>
    <message>
        <source>Waiting for the running jobs to finish...</source>
        <translation>Warten, bis die laufenden Aufträge fertig sind...</translation>
    </message>
    <message>
        <source>Error - Settings not saved</source>
        <translation>Fehler - Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>one page per sheet</source>
        <translation>eine Seite pro Blatt</translation>
    </message>
    <message>
        <source>two pages side by side on each sheet</source>
        <translation>zwei Seiten nebeneinander auf jedem Blatt</translation>
    </message>
    <message>
        <source>Waiting for the printer to answer…</source>
        <translation>Warten auf die Antwort des Druckers…</translation>
    </message>
    <message>
        <source>Choose a file to see its pages.</source>
        <translation>Wählen Sie eine Datei, um ihre Seiten zu sehen.</translation>
    </message>
    <message>
        <source>Choose a font to see the pages.</source>
        <translation>Wählen Sie eine Schrift, um die Seiten zu sehen.</translation>
    </message>
    <message>
        <source>Choose a printer to see the pages.</source>
        <translation>Wählen Sie einen Drucker, um die Seiten zu sehen.</translation>
    </message>
    <message>
        <source>Waiting for the printer to answer...</source>
        <translation>Warten auf die Antwort des Druckers...</translation>
    </message>
    <message>
        <source>Listing the printers...</source>
        <translation>Drucker werden aufgelistet...</translation>
    </message>
    <message>
        <source>Reading the job properties...</source>
        <translation>Auftragseigenschaften werden gelesen...</translation>
    </message>
    <message>
        <source>Error - Job Properties</source>
        <translation>Fehler - Auftragseigenschaften</translation>
    </message>
    <message>
        <source>The job properties of this printer cannot be read: %1</source>
        <translation>Die Auftragseigenschaften dieses Druckers können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>%1 was damaged and could not be kept, so it was not saved over: %2</source>
        <translation>%1 war beschädigt und konnte nicht aufbewahrt werden, deshalb wurde es nicht überschrieben: %2</translation>
    </message>
    <message>
        <source>Save as PDF (%1)</source>
        <translation>Als PDF speichern (%1)</translation>
    </message>
    <message>
        <source>AutoSize</source>
        <translation>AutoGröße</translation>
    </message>
    <message>
        <source>The longest line fits only at %1 %2, which is hard to read. Wrap lines or one page per sheet keep the text larger. Set the Size to %1 anyway?</source>
        <translation>Die längste Zeile passt nur bei %1 %2, was schwer zu lesen ist. Zeilen umbrechen oder eine Seite pro Blatt halten den Text größer. Die Größe trotzdem auf %1 setzen?</translation>
    </message>
    <message>
        <source>Set %1 %2</source>
        <translation>%1 %2 setzen</translation>
    </message>
    <message>
        <source>Keep the size</source>
        <translation>Größe behalten</translation>
    </message>
    <message>
        <source>AutoSize found %1; the Size was kept</source>
        <translation>AutoGröße fand %1; die Größe wurde behalten</translation>
    </message>
    <message>
        <source>Open PDF</source>
        <translation>PDF öffnen</translation>
    </message>
    <message>
        <source>Open the PDF</source>
        <translation>Das PDF öffnen</translation>
    </message>
    <message>
        <source>Show its folder</source>
        <translation>Seinen Ordner zeigen</translation>
    </message>
    <message>
        <source>A job is still printing. Cancel it and close, or let it finish and close then?</source>
        <translation>Ein Auftrag wird noch gedruckt. Abbrechen und schließen, oder ihn beenden lassen und dann schließen?</translation>
    </message>
    <message>
        <source>Wait, then close</source>
        <translation>Warten, dann schließen</translation>
    </message>
    <message>
        <source>Tabs, form feeds, pages, encoding, highlighting</source>
        <translation>Tabulatoren, Seitenvorschübe, Seiten, Kodierung, Hervorhebung</translation>
    </message>
    <message>
        <source>Only “Save as PDF” is listed: %1.</source>
        <translation>Nur „Als PDF speichern“ ist aufgeführt: %1.</translation>
    </message>
</context>
<context>
    <name>quillet::PreviewWindow</name>
    <message>
        <source>Preview - Quillet/2</source>
        <translation>Vorschau - Quillet/2</translation>
    </message>
    <message>
        <source>Sheet 8,888 of 8,888 so far…</source>
        <translation>Blatt 8,888 von bisher 8,888…</translation>
    </message>
    <message>
        <source>Show it anyway</source>
        <translation>Trotzdem zeigen</translation>
    </message>
    <message>
        <source>Lay out the file as Print! would print it</source>
        <translation>Die Datei so setzen, wie Drucken! sie drucken würde</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Breite einpassen</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>One page</source>
        <translation>Eine Seite</translation>
    </message>
    <message>
        <source>Whole sheet</source>
        <translation>Ganzes Blatt</translation>
    </message>
    <message>
        <source>Two pages per sheet: one page, or the whole sheet</source>
        <translation>Zwei Seiten pro Blatt: eine Seite oder das ganze Blatt</translation>
    </message>
    <message>
        <source>Counting…</source>
        <translation>Zählen…</translation>
    </message>
    <message>
        <source> so far…</source>
        <translation> bisher…</translation>
    </message>
    <message>
        <source>Sheet %1 of %2</source>
        <translation>Blatt %1 von %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>First page (Home)</source>
        <translation>Erste Seite (Pos1)</translation>
    </message>
    <message>
        <source>Previous page (Page Up)</source>
        <translation>Vorige Seite (Bild auf)</translation>
    </message>
    <message>
        <source>Next page (Page Down)</source>
        <translation>Nächste Seite (Bild ab)</translation>
    </message>
    <message>
        <source>Last page (End)</source>
        <translation>Letzte Seite (Ende)</translation>
    </message>
</context>
<context>
    <name>quillet::QtDialogServices</name>
    <message>
        <source>Print server login</source>
        <translation>Anmeldung am Druckserver</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>No installed font family is called “%1”. Pick one from the list.</source>
        <translation>Keine installierte Schriftfamilie heißt „%1“. Wählen Sie eine aus der Liste.</translation>
    </message>
</context>
<context>
    <name>quillet::SyntaxDialog</name>
    <message>
        <source>Several files in one document: %n  page of the document, %N  pages of the document (%p and %P stay those of the file)</source>
        <translation>Mehrere Dateien in einem Dokument: %n  Seite des Dokuments, %N  Seiten des Dokuments (%p und %P bleiben die der Datei)</translation>
    </message>
</context>
</TS>
