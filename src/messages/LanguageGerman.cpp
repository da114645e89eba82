/*
 * Registers German user texts in a shared message store. LoadGermanTable first records numbered
 * three-part messages through SetMessage. It then hands the GermanMisc array of numbered short
 * strings to SetMiscTexts. Last, it passes date qualifier words, month and weekday names and two
 * numbers to SetDateWords. The caller's product name is joined into some messages here by QString
 * concatenation, while every %s placeholder stays in the text for later formatting. The _s suffix,
 * enabled by the using-directive, turns each u"" literal into a QString at compile time.
 */
#include "messages/LanguageTables.h"
#include "messages/MessageCatalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Field names inside angle brackets are database field names and stay as they are.
const TMiscEntry GermanMisc[] = {
    {0, u"Information"},
    {1, u"Bestätigen"},
    {2, u"Warnung"},
    {3, u"FEHLER"},
    {4, u"Klicken Sie oben auf die Schaltfläche Hilfe, um mehr zu erfahren."},
    {5, u"<Leerzeichen>"},
    {6, u"Beispiele: "},
    {7, u"Entfernen"},
    {8, u"Normaler Linienstil"},
    {9, u"Linienstil für Ehen"},
    {10, u"Stil für wahrscheinliche Verbindungen"},
    {11, u"Stil für Kastenrahmen"},
    {12, u"Importprofil umbenennen"},
    {13, u"Geben Sie einen neuen Namen für das Profil ein"},
    {14, u"Importprofil speichern"},
    {15, u"Geben Sie einen Namen für dieses Profil ein"},
    {16, u"Datum"},
    {17, u"Über"},
    {18, u"Ü&ber"},
    {19, u"Laufwerk "},
    {20, u" nicht bereit"},
    {21, u"Wiederholen"},
    {22, u"Zoom:"},
    {23, u" Drehung:"},
    {24, u" Ausgewählt:"},
    {29, u"Seitenbreite "},
    {30, u"Seitenhöhe "},
    {31, u"ist kleiner als das Minimum für diesen Drucker"},
    {32, u"ist größer als das Maximum für diesen Drucker"},
    {33, u"Der Drucker \"%s\" akzeptiert dieses Papierformat nicht."},
    {34, u"Fortfahren?"},
    {35, u"Seite einrichten"},
    {36, u" Rand ist kleiner als der nicht bedruckbare Bereich des Papiers ("},
    {37, u"Oberer"},
    {38, u"Unterer"},
    {39, u"Linker"},
    {40, u"Rechter"},
    {41, u"Die Fußzeile liegt außerhalb des unteren nicht bedruckbaren Bereichs des Papiers (%s) und des unteren Randes (%s)."},
    {42, u"&Links"},
    {43, u"&Oben"},
    {44, u"%s von %s"},
    {45, u"Nachkommentafel"},
    {46, u"Ahnentafel"},
    {47, u"Kreisdiagramm"},
    {48, u"Importieren: "},
    {49, u"Code"},
    {50, u"Nachname"},
    {51, u"Vornamen"},
    {52, u"Geburtsdatum"},
    {53, u"Geburtsort"},
    {55, u"Rückgängig: "},
    {56, u"&Rückgängig: "},
    {59, u"Datei ablegen"},
    {60, u"Drehen"},
    {61, u"Größe"},
    {62, u"Hinzufügen"},
    {63, u"Verschieben"},
    {64, u"Muster"},
    {65, u"Ausrichten"},
    {66, u"Löschen"},
    {67, u"Gruppieren"},
    {68, u"Gruppierung aufheben"},
    {69, u"Schrift"},
    {70, u"Bearbeiten"},
    {71, u"Einfügen"},
    {72, u"Umbruch"},
    {73, u"Textausrichtung"},
    {74, u"Format"},
    {75, u"Aktualisieren"},
    {76, u"Bild importieren"},
    {77, u"Stil"},
    {78, u"Farbe"},
    {79, u"Importieren"},
    {80, u"Baumverknüpfung"},
    {81, u"Skalieren"},
    {82, u"Text drehen"},
    {83, u""},
    {84, u"Linienfarbe"},
    {85, u"Füllfarbe"},
    {86, u"Wieder&holen: "},
    {87, u"Wiederherstellen: "},
    {88, u"&Wiederherstellen: "},
    {89, u"Auswahlfarben"},
    {90, u"Standardfarben"},
    {91, u"(unbenannt)"},
    {92, u"Metadatei wird exportiert"},
    {93, u"drucken"},
    {94, u"exportieren"},
    {95, u"Seiten wählen"},
    {96, u"PDF-Datei wird exportiert"},
    {97, u"Tafel wird gedruckt"},
    {98, u"%s wird angeordnet"},
    {99, u"Bitmap wird exportiert"},
    {100, u"Textdrehung (Standard)"},
    {101, u"Textdrehung"},
    {102, u"Standard-Linienstil"},
    {103, u"Linienstil der Auswahl"},
    {108, u"(privat)"},
    {109, u"Quelldatei: "},
    {110, u"Datum: "},
    {111, u"Personen: "},
    {112, u"Familien: "},
    {113, u"Generationen: "},
    {114, u"Duplikat"},
    {115, u"Möchten Sie den senkrechten Rasterabstand an die Importschriften anpassen?"},
    {116, u"Diese Frage nicht mehr stellen. Den Rasterabstand immer anpassen."},
    {117, u"(Bild)"},
    {118, u"Diese GEDCOM-Datei verwendet den Zeichensatz %s. Sonderzeichen außerhalb des Windows-ANSI-Zeichensatzes gehen verloren."},
    {119, u"GEDCOM-Datei wird geladen "},
    {120, u"GEDCOM-Datei importieren"},
    {121, u" Zeilen gelesen"},
    {122, u" Tags verarbeitet"},
    {123, u" Fehler gefunden"},
    {124, u" Datensätze"},
    {125, u"Querverweise werden verarbeitet: Durchgang %s von 2"},
    {126, u"Beschreibungen werden aktualisiert"},
    {127, u"Integrität wird geprüft"},
    {129, u"Diese Tafel wurde erstellt"},
    {130, u"mit Orrimber Version %s"},
    {131, u"[P<Code>] <Firstnames> <Surname>"},
    {132, u"[P<Code>] <Firstnames> <Surname>"},
    {133, u"geb. <Birth date> <Birth place>"},
    {134, u"get. <Christening date> <Christening place>"},
    {135, u"gest. <Death date> <Death place>"},
    {136, u"begr. <Burial date> <Burial place>"},
    {137, u"verh. [F<Code>] <Marriage date> <Marriage place>"},
    {138, u"verh."},
    {139, u"Seite"},
    {141, u"Verbinden"},
    {142, u"Verbindung lösen"},
    {143, u"(Vorheriger Import)"},
    {149, u"Code"},
    {150, u"Name des Vaters"},
    {151, u"Name der Mutter"},
    {152, u"Heiratsdatum"},
    {153, u"Heiratsort"},
    {154, u"GEDCOM-Datei importieren"},
    {155, u"GEDCOM-Dateien (*.ged)|*.ged|Alle Dateien (*.*)|*.*"},
    {156, u"Verstrichene Zeit"},
    {157, u"Vorgang"},
    {158, u"Rechteck"},
    {159, u"abgerundetes Rechteck"},
    {160, u"Ellipse"},
    {161, u"unbekannte Form"},
    {162, u"Linie"},
    {163, u"Gruppe"},
    {164, u"Bild"},
    {165, u"gebogene Linie"},
    {166, u"unbekannter Elementtyp"},
    {167, u"mehrere Elemente"},
    {168, u"Tafelname erforderlich"},
    {169, u"Geben Sie den Dateinamen für diese Tafel ein"},
    {170, u"Bilddateien werden kopiert"},
    {171, u"Text wird aktualisiert"},
    {172, u"Orrimber-Tafel"},
    {179, u"Alle Dateien im Ordner \"%s\" werden gleich gelöscht."},
    {180, u"Diese Warnung nicht mehr anzeigen."},
    {181, u"Person auswählen"},
    {182, u"Person"},
    {183, u"Familie auswählen"},
    {184, u"Familie"},
    {185, u"Ereignis auswählen"},
    {186, u"Ereignis"},
    {187, u"Personen-C&ode"},
    {188, u"Familien-C&ode"},
    {189, u"Ereignis-&RIN"},
    {190, u"Name"},
    {191, u"Name des Kindes"},
    {192, u"Angaben zur Person"},
    {193, u"Angaben zur Ehe"},
    {194, u"Ehekennzeichen"},
    {195, u"Ereignisse"},
    {196, u"Unerwartetes \"<\" in \"%s\""},
    {197, u"Unbekanntes Feld \"<%s>\""},
    {198, u"Unerwartetes \">\" in \"%s\""},
    {201, u"Ehen der Person"},
    {202, u"Kinder der Ehe"},
    {203, u"Senkrechten Abstand aus der Auswahl übernehmen (%s)"},
};

} // namespace

// Registers every German text, taking the product name to join into messages. Nothing here checks
// product: with an empty value, message 7's explanation would start with " konnte den gewählten
// Ordner", keeping its leading space. The name is only read during this call; each concatenation
// builds a new QString from it.
void LoadGermanTable(const QString &product)
{
    // A short reference alias that makes no copy and keeps the many concatenations below readable;
    // it is only valid for the duration of this call.
    const QString &P = product;
    // Each SetMessage call passes an id and three texts that read as a short statement, an
    // explanation and what to do. Ids are not contiguous: 4, 13, 18, 23 and others are skipped.
    // Here the %s sits where a German infinitive fits, such as misc entries 93 "drucken" or 94
    // "exportieren". With product "Demo", the second text reads "... müssen Sie Demo mitteilen
    // ...". The third text uses \r\n as its line break.
    SetMessage(0, u"Sie müssen zuerst die Seiten auswählen, die Sie %s möchten."_s,
               u"Bevor Sie eine Tafel drucken oder daraus eine PDF-Datei erstellen können, müssen Sie "_s + P
                   + u" mitteilen, welche Seiten Sie drucken oder exportieren möchten, damit das Programm keine leeren oder unerwünschten Seiten druckt oder exportiert."_s,
               u"Schalten Sie die Anzeige der Seitenumbrüche ein, falls sie noch nicht eingeschaltet ist (\"View | Display page breaks\" oder die Schaltfläche \"Page breaks\"). Rote gepunktete Linien auf der Tafel zeigen dann die Seitenränder. Wählen Sie anschließend in der Symbolleiste das Werkzeug \"Seiten wählen\" und ziehen Sie es über die Seiten, die Sie drucken oder exportieren möchten.\r\nKlicken Sie unten auf \"Seiten wählen\", um all dies automatisch zu tun."_s);
    // All three texts are fixed, with neither the product name nor a placeholder, so they appear
    // exactly as written.
    SetMessage(1, u"Beim Kopieren in die Zwischenablage ist ein Problem aufgetreten."_s,
               u"Die ausgewählten Elemente konnten nicht in die Zwischenablage gelegt werden. Möglicherweise verwendet ein anderes Programm die Zwischenablage, oder die Auswahl ist zu groß."_s,
               u"Schließen Sie andere Programme, die die Zwischenablage verwenden könnten, und versuchen Sie es erneut, oder wählen Sie weniger Elemente aus."_s);
    // The first text splits into a statement and a yes/no question at the \r\n. The advice
    // explains the three answers Ja, Nein and Abbrechen by their button labels.
    SetMessage(2, u"Die aktuelle Orrimber-Tafel wurde geändert.\r\nMöchten Sie sie speichern?"_s,
               u"An der aktuellen Tafel wurden Änderungen vorgenommen. Dies können Änderungen oder Ergänzungen der Elemente sein oder Änderungen an anderen Einstellungen, die Orrimber in der Tafeldatei speichert, etwa Seitengröße oder ausgewählte Seiten."_s,
               u"Klicken Sie auf \"Ja\", um die Tafel zu speichern, auf \"Nein\", um die Änderungen zu verwerfen, oder auf \"Abbrechen\", um diesen Vorgang abzubrechen."_s);
    // The %s in the first text stands where a GEDCOM file name goes. P is joined into the middle
    // of the explanation, whose two paragraphs are separated by \r\n.
    SetMessage(3, u"Die GEDCOM-Datei %s wurde bereits geöffnet.\r\nMöchten Sie die bereits geladene Fassung verwenden?"_s,
               u"Wenn "_s + P + u" eine GEDCOM-Datei importiert, werden die Daten in einer temporären Datenbank gespeichert. Diese Daten bleiben auch nach dem Import in der Datenbank.\r\nWenn sich die Daten der GEDCOM-Datei nicht geändert haben, sparen Sie Zeit, indem Sie die bereits vorhandenen Daten verwenden."_s,
               u"Klicken Sie auf \"Ja\", um die vorhandenen Daten zu verwenden, oder auf \"Nein\", um die GEDCOM-Datei erneut zu laden."_s);
    // The %s is wrapped in quotes with spaces inside them, so a search for "Max" reads "' Max '
    // wurde nicht gefunden." with the padding kept.
    SetMessage(5, u"' %s ' wurde nicht gefunden."_s,
               u"Der gesuchte Text kommt zwischen der Stelle, an der die Suche begann, und dem Ende der Tafel in keinem Element vor."_s,
               u"Prüfen Sie die Schreibweise des Textes und suchen Sie erneut."_s);
    // Here the %s is in the explanation rather than the first line. It sits on its own line
    // between two \r\n breaks, where the error reason goes.
    SetMessage(6, u"Die Bitmap konnte nicht exportiert werden."_s,
               u"Der Grund für diesen Fehler ist:\r\n%s\r\nVermutlich bedecken die ausgewählten Elemente eine zu große Fläche."_s,
               u"Wählen Sie einen kleineren Ausschnitt der Tafel oder exportieren Sie stattdessen eine Metadatei oder PDF-Datei."_s);
    // The explanation starts with P, so with product "Demo" it reads "Demo konnte den gewählten
    // Ordner nicht erstellen...", while the %s in the first text stays for the folder name.
    SetMessage(7, u"Der Ordner %s konnte nicht erstellt werden."_s,
               P + u" konnte den gewählten Ordner nicht erstellen. Möglicherweise ist der Ordnername ungültig oder der Datenträger ist voll."_s,
               QString());
    // Follows the pattern of message 7 with a question added after the \r\n. P again opens the
    // explanation, and %s marks the folder name.
    SetMessage(8, u"Der Ordner %s konnte nicht geleert werden.\r\nMöchten Sie fortfahren?"_s,
               P + u" konnte den Inhalt des oben genannten Ordners nicht löschen. Meist liegt das daran, dass eine oder mehrere Dateien im Ordner schreibgeschützt oder in Gebrauch sind."_s,
               u"Sehen Sie sich den Inhalt des Ordners in der Dateiverwaltung an. Prüfen Sie die Eigenschaften der Dateien und heben Sie den Schreibschutz auf, wo nötig. Schließen Sie außerdem alle Programme, die diese Dateien verwenden könnten."_s);
    // There is no %s here. P is the subject of the explanation sentence, which gives too many
    // generations as the usual cause.
    SetMessage(9, u"Diese Tafel ist zu groß für den Import."_s,
               P + u" hat beim Importieren der Tafel keinen internen Speicher mehr. Meist liegt das an zu vielen Generationen."_s,
               u"Importieren Sie die Tafel in zwei Teilen und begrenzen Sie für jeden Teil die Zahl der Generationen."_s);
    // P is joined mid-sentence in the explanation. The escaped quotes show the asterisk to the
    // user as "*".
    SetMessage(10, u"Der Papiername darf kein \"*\" enthalten."_s,
               u"Der gewählte Papiername enthält ein Sternchen. Das ist nicht erlaubt, da "_s + P + u" Sternchen als interne Markierung verwendet."_s,
               u"Entfernen Sie das \"*\" aus dem Papiernamen."_s);
    // The first and second texts are identical and are still passed as two separate arguments.
    SetMessage(11, u"Der Papiername ist bereits vorhanden."_s,
               u"Der gewählte Papiername ist bereits vorhanden."_s,
               u"Wählen Sie einen anderen Papiernamen."_s);
    // This covers positive numbers only. Message 27 below adds the rule against fractions with the
    // same wording.
    SetMessage(12, u"Dieses Feld muss eine positive Zahl enthalten."_s,
               u"Eines der Felder dieses Formulars akzeptiert keine negativen Zahlen. Wenn Sie auf \"OK\" klicken, wird das betreffende Feld hervorgehoben."_s,
               u"Geben Sie in das Feld eine positive Zahl ein."_s);
    // All three texts are fixed, with no P and no placeholder.
    SetMessage(14, u"Ungültige Code-Nummer."_s,
               u"Die eingegebene Code-Nummer gehört zu keinem Datensatz dieser Art in der Datenbank."_s,
               u"Geben Sie die Code-Nummer eines vorhandenen Datensatzes ein oder wählen Sie den Datensatz aus der Liste."_s);
    // The %s in the explanation stands where the grammar file name goes. P is joined into the
    // advice just before " neu.".
    SetMessage(15, u"Fehler in der GEDCOM-Grammatikdatei."_s,
               u"Beim Lesen der GEDCOM-Grammatikdatei %s ist ein Problem aufgetreten.\r\nDie Grammatikdatei enthält die Beschreibung des GEDCOM-Formats und ändert sich nie. Wahrscheinlich fehlt die Datei oder sie ist beschädigt."_s,
               u"Löschen Sie die oben genannte Grammatikdatei und installieren Sie "_s + P + u" neu."_s);
    // Both the first text, after its \r\n, and the explanation carry their own %s.
    SetMessage(16, u"Die Datei konnte nicht gespeichert werden.\r\n%s"_s,
               u"Die aktuelle Tafel konnte aus dem oben genannten Grund nicht als %s gespeichert werden."_s,
               u"Schaffen Sie Platz auf dem Datenträger oder speichern Sie auf einem anderen Datenträger oder in einem anderen Ordner."_s);
    // The %s ends the first text. The advice names the Wiederholen button, whose label also
    // appears as misc entry 21.
    SetMessage(17, u"Laufwerksfehler: %s"_s,
               u"Die Ordner und Dateien dieses Laufwerks können aus dem oben genannten Grund nicht angezeigt werden. Meist liegt das daran, dass sich in einem Wechsellaufwerk kein Datenträger befindet."_s,
               u"Legen Sie den passenden Datenträger ein oder machen Sie das Laufwerk bereit und klicken Sie auf \"Wiederholen\"."_s);
    // This follows the layout of message 16: the first text has a %s after \r\n, and the
    // explanation has another.
    SetMessage(19, u"Die Datei konnte nicht geöffnet werden.\r\n%s"_s,
               u"Die Orrimber-Tafeldatei %s konnte aus dem oben genannten Grund nicht geöffnet werden. Die Datei ist möglicherweise beschädigt oder gar keine Orrimber-Tafeldatei."_s,
               u"Verwenden Sie gegebenenfalls eine Sicherungskopie der Tafeldatei."_s);
    // Only the explanation carries a %s; the first line is fixed.
    SetMessage(20, u"Keine gültige Orrimber-Datei."_s,
               u"Die Datei %s ist keine Orrimber-Tafeldatei und enthält keine Orrimber-Daten. Jede Tafeldatei beginnt mit einem Kopf, der sie als Tafel ausweist. Diese Datei hat keinen solchen Kopf."_s,
               u"Diese Datei kann nicht geöffnet werden. Wählen Sie eine andere Datei."_s);
    // The explanation has a %s before the joined-in P, so after concatenation that text still
    // holds exactly one placeholder.
    SetMessage(21, u"Dies ist eine Orrimber-V1-Datei und kann nicht geöffnet werden."_s,
               u"Die Orrimber-Tafeldatei %s wurde mit Orrimber V1 erstellt und kann mit dieser Version von "_s + P + u" nicht geöffnet werden."_s,
               u"Auf der Orrimber-Website erfahren Sie, wie Sie diese Tafel im Format der neuesten Orrimber-Version erhalten."_s);
    // The explanation has no placeholder. P is joined into the advice before " erhalten Sie".
    SetMessage(22, QString(),
               u"Die Datei wurde mit einer neueren Version von Orrimber erstellt. Sie können versuchen, die Datei zu öffnen, indem Sie auf \"OK\" klicken. Wenn keine Fehlermeldungen erscheinen, war der Vorgang erfolgreich."_s,
               u"Die neueste Version von "_s + P + u" erhalten Sie auf der Orrimber-Website."_s);
    // The %s in the explanation stands where the resolution the file was made with goes.
    SetMessage(24, u"Diese Datei wurde auf einem PC mit einer anderen Bildschirmauflösung erstellt."_s,
               u"Die Bildschirmauflösung, mit der diese Orrimber-Tafel erstellt wurde, war %s und stimmt nicht mit der Auflösung dieses Computers überein. Deshalb wird die Tafel möglicherweise nicht richtig angezeigt."_s,
               u"Sie können die Anzeigeeinstellungen Ihres Systems (Schriftgröße bzw. Skalierung) an die der Tafeldatei anpassen."_s);
    // The first text itself begins with P and also keeps a %s for the drive. With product "Demo"
    // it reads "Demo versucht, ... auf Laufwerk %s ..." until it is formatted.
    SetMessage(25, P + u" versucht, den Aufbau einer Datenbanktabelle zu ändern, aber auf Laufwerk %s ist dafür nicht genug freier Speicherplatz."_s,
               u"Um den Aufbau einer Tabelle zu ändern, wird genug freier Speicherplatz für eine vollständige Kopie der Tabelle benötigt."_s,
               u"Schaffen Sie Platz auf dem oben genannten Laufwerk und versuchen Sie es erneut."_s);
    // All three texts are fixed and carry no placeholder.
    SetMessage(26, u"Die Datenbank konnte nicht neu aufgebaut werden."_s,
               u"Die Tabellen der Datenbank konnten nicht neu aufgebaut werden. Eine Tabelle wird möglicherweise von einem anderen Programm verwendet oder ist beschädigt, oder der Datenträger ist voll. Die Datenbank blieb unverändert."_s,
               u"Schließen Sie andere Programme, die die Datenbank verwenden könnten, sorgen Sie für freien Speicherplatz und versuchen Sie es erneut."_s);
    // This is the whole-number counterpart of message 12. The explanation adds that fractions are
    // refused as well.
    SetMessage(27, u"Dieses Feld muss eine positive ganze Zahl enthalten."_s,
               u"Eines der Felder dieses Formulars akzeptiert weder negative Zahlen noch Brüche. Wenn Sie auf \"OK\" klicken, wird das betreffende Feld hervorgehoben."_s,
               u"Geben Sie in das Feld eine positive ganze Zahl ein."_s);
    // Width and height, messages 29 and 30, differ only in their first text. Their explanation,
    // which starts with P, and their advice are identical.
    SetMessage(29, u"Die Seitenbreite muss kleiner sein als %s"_s,
               P + u" kann nur Seitengrößen bis zum oben genannten Wert verarbeiten. Verteilen Sie die Tafel gegebenenfalls auf mehr Seiten."_s,
               u"Geben Sie eine kleinere Seitengröße als die angezeigte ein."_s);
    // Same texts as message 29 except for "Seitenhöhe". The %s ends the first text, where the
    // limit goes.
    SetMessage(30, u"Die Seitenhöhe muss kleiner sein als %s"_s,
               P + u" kann nur Seitengrößen bis zum oben genannten Wert verarbeiten. Verteilen Sie die Tafel gegebenenfalls auf mehr Seiten."_s,
               u"Geben Sie eine kleinere Seitengröße als die angezeigte ein."_s);
    // Margin messages 31 and 32 form a parallel pair for width and height. Neither has a
    // placeholder or P.
    SetMessage(31, u"Linker und rechter Rand zusammen sind größer als die Seitenbreite."_s,
               u"Linker und rechter Rand sind zusammen breiter als die Seite, sodass kein Platz zum Drucken bleibt."_s,
               u"Ändern Sie den linken und/oder rechten Rand so, dass ihre Summe kleiner ist als die Seitenbreite, oder vergrößern Sie die Seitenbreite."_s);
    // The vertical counterpart of message 31, worded to match it.
    SetMessage(32, u"Oberer und unterer Rand zusammen sind größer als die Seitenhöhe."_s,
               u"Oberer und unterer Rand sind zusammen höher als die Seite, sodass kein Platz zum Drucken bleibt."_s,
               u"Ändern Sie den oberen und/oder unteren Rand so, dass ihre Summe kleiner ist als die Seitenhöhe, oder vergrößern Sie die Seitenhöhe."_s);
    SetMessage(33, QString(), QString(), QString());
    // P is joined into the advice, which explains both answers Ja and Nein to the question on the
    // first text's second line.
    SetMessage(34, u"Die Druckerausrichtung stimmt nicht mit der Seiteneinrichtung überein.\r\nDruckerausrichtung automatisch ändern?"_s,
               u"Die in der Seiteneinrichtung gewählte Ausrichtung (Hoch- oder Querformat) stimmt nicht mit der Ausrichtung im Druckertreiber überein."_s,
               u"Klicken Sie auf \"Ja\", damit "_s + P + u" die Ausrichtung des Druckers an die Seiteneinrichtung anpasst, oder auf \"Nein\", um die aktuelle Druckerausrichtung zu verwenden."_s);
    // The explanation describes field names inside <>, the same form used by misc entries 131 to
    // 137 such as "<Birth date>". Per the text, anything outside <> passes through unchanged.
    SetMessage(39, u"Ungültiges Format"_s,
               u"Der Inhalt des Feldes \"Format für diesen Datentyp\" ist nicht korrekt. Meist ist ein in <> eingeschlossener Feldname falsch. Im Formatfeld können nur Feldnamen aus der Liste \"Verfügbare Felder für diesen Typ\" verwendet werden. Text außerhalb von <> ist gültig und wird unverändert in die importierte Tafel übernommen. Das Feld darf nicht leer sein."_s,
               u"Korrigieren Sie den Inhalt des Formatfeldes oder löschen Sie den gesamten Inhalt und klicken Sie auf \"Standard\", um das Format für diesen Datentyp zurückzusetzen."_s);
    // All texts are fixed; no placeholder is filled here.
    SetMessage(40, u"Dieses Feld kann nicht hinzugefügt werden."_s,
               u"Das Feld konnte der Tabelle nicht hinzugefügt werden. Möglicherweise gibt es bereits ein Feld mit diesem Namen, oder der Name ist nicht erlaubt."_s,
               u"Wählen Sie einen anderen Namen für das Feld und versuchen Sie es erneut."_s);
    // All texts are fixed; the example of text that is not a number is part of the explanation.
    SetMessage(41, u"Die Daten in diesem Feld können nicht in den neuen Typ umgewandelt werden."_s,
               u"Ein Teil der Daten in diesem Feld lässt sich nicht in den gewählten Typ umwandeln, zum Beispiel Text, der keine Zahl ist."_s,
               u"Wählen Sie einen anderen Typ für dieses Feld oder korrigieren Sie zuerst die Daten im Feld."_s);
    // The advice lists separator characters in escaped quotes, so the user sees "/", "-" and "."
    // quoted.
    SetMessage(42, u"Das Trennzeichen darf nicht leer sein."_s,
               u"Das Trennzeichen steht zwischen Tag, Monat und Jahr jedes Datums und darf nicht leer bleiben."_s,
               u"Geben Sie ein Trennzeichen ein, etwa ein Leerzeichen, \"/\", \"-\" oder \".\"."_s);
    SetMessage(43, QString(), QString(), QString());
    // The explanation names CIR and VOR as prefix words. These are the same spellings as the first
    // group passed to SetDateWords below.
    SetMessage(44, u"Dieses Datum muss genau sein"_s,
               u"Hier kann nur ein vollständiges Datum verwendet werden: Tag, Monat und Jahr, ohne vorangestelltes Wort wie CIR oder VOR."_s,
               u"Geben Sie ein vollständiges Datum ein, zum Beispiel 13 Feb 1583."_s);
    // There are no placeholders; the ordering rule between the two calendars is stated only in the
    // text.
    SetMessage(45, u"Das letzte julianische Datum muss vor dem ersten gregorianischen Datum liegen"_s,
               u"Der letzte Tag des julianischen Kalenders muss vor dem ersten Tag des gregorianischen Kalenders liegen."_s,
               u"Ändern Sie eines der Daten so, dass das letzte julianische Datum vor dem ersten gregorianischen Datum liegt."_s);
    // The 20-day limit appears only in these texts; nothing in this file enforces it.
    SetMessage(46, u"Das erste gregorianische Datum darf höchstens 20 Tage nach dem letzten julianischen Datum liegen"_s,
               u"Die Lücke zwischen dem Ende des julianischen und dem Beginn des gregorianischen Kalenders ist zu groß. Die Lücke darf höchstens 20 Tage betragen."_s,
               QString());
    // All texts are fixed. The advice names the Abbrechen button as the other way out.
    SetMessage(47, u"Dieser Profilname ist derselbe wie der alte."_s,
               u"Das Profil trägt diesen Namen bereits; es gibt also nichts umzubenennen."_s,
               u"Geben Sie einen anderen Namen für das Profil ein oder klicken Sie auf \"Abbrechen\"."_s);
    // The %s stands where a file name goes; the explanation and advice are fixed.
    SetMessage(48, u"Die Datei %s ist bereits vorhanden und konnte nicht überschrieben werden."_s,
               u"Eine Datei mit diesem Namen ist bereits vorhanden und konnte nicht ersetzt werden. Sie ist möglicherweise schreibgeschützt oder wird von einem anderen Programm verwendet."_s,
               u"Wählen Sie einen anderen Namen, oder schließen Sie das Programm, das die Datei verwendet, und versuchen Sie es erneut."_s);
    // The %s stands where a file name goes; the explanation refers back to it as "Die oben
    // genannte Datei".
    SetMessage(49, u"Die Datei %s ist nicht vorhanden."_s,
               u"Die oben genannte Datei wurde nicht gefunden. Sie wurde möglicherweise verschoben, umbenannt oder gelöscht."_s,
               u"Prüfen Sie Namen und Ordner der Datei und versuchen Sie es erneut."_s);
    // The %s stands where the profile name goes. The advice explains the answers Ja and Nein.
    SetMessage(50, u"Möchten Sie das Profil %s wirklich löschen?"_s,
               u"Beim Löschen eines Profils wird seine Datei vom Datenträger entfernt. Dies kann nicht rückgängig gemacht werden."_s,
               u"Klicken Sie auf \"Ja\", um das Profil zu löschen, oder auf \"Nein\", um es zu behalten."_s);
    // The %s is wrapped in escaped quotes, so the file name shows in double quotes.
    SetMessage(51, u"Die Datei \"%s\" ist bereits vorhanden. Möchten Sie sie überschreiben?"_s,
               u"Eine Datei mit demselben Namen ist bereits auf dem Datenträger vorhanden. Wenn Sie die Datei überschreiben, gehen alle Daten der alten Datei verloren."_s,
               u"Klicken Sie auf \"Ja\", wenn Sie die Datei wirklich überschreiben möchten."_s);
    // All three texts are fixed.
    SetMessage(52, u"Dateiname erforderlich."_s,
               u"Eine Datei kann nicht ohne Namen gespeichert werden."_s,
               u"Geben Sie einen Namen für die Datei ein und versuchen Sie es erneut."_s);
    // The %s stands where a folder path goes. The database name in the texts is plain literal
    // text, not a placeholder.
    SetMessage(53, u"Fehler beim Zugriff auf die Folkwright-Pro-Datenbank in %s"_s,
               P + u" konnte die Folkwright-Pro-Datenbank im oben genannten Ordner nicht öffnen. Der Ordner wurde möglicherweise verschoben oder gelöscht, oder die Datenbank ist beschädigt oder in Gebrauch."_s,
               u"Prüfen Sie, ob sich die Folkwright-Pro-Datenbank in diesem Ordner befindet, und versuchen Sie es erneut. Die bisher verwendete Datenbank bleibt in Gebrauch."_s);
    // The %s sits on its own line between two \r\n breaks, with the question "Trotzdem
    // übernehmen?" after it.
    SetMessage(54, u"Das Importformat ist für diese Tabelle zurzeit ungültig.\r\n%s\r\nTrotzdem übernehmen?"_s,
               u"Das Importformat nennt ein Feld, das diese Tabelle nicht hat, oder sein Text ist nicht korrekt. Das Problem ist oben angegeben."_s,
               u"Klicken Sie auf \"Ja\", um das Format so zu übernehmen, oder auf \"Nein\", um es zu korrigieren."_s);
    SetMessage(55, u"\"%s\" ist kein gültiger Profilname."_s,
               u"Profilnamen dürfen keines der folgenden Zeichen enthalten:\r\n\\ / : . * ? \" < > |"_s,
               u"Versuchen Sie einen anderen Profilnamen ohne eines der oben genannten Zeichen."_s);
    // All three texts are fixed.
    SetMessage(56, u"Profilname erforderlich."_s,
               u"Ein Profil wird unter seinem Namen gespeichert; der Name darf daher nicht leer sein."_s,
               u"Geben Sie einen Namen für das Profil ein."_s);
    // Only the first two texts carry wording.
    SetMessage(57, u"Neue Standardeinstellungen gespeichert."_s,
               u"Die gewählten Einstellungen werden von nun an als Standard verwendet."_s,
               QString());
    // The %s is in escaped quotes where the image file name goes. P is joined mid-sentence into
    // the explanation.
    SetMessage(59, u"Die Bilddatei \"%s\" konnte nicht importiert werden."_s,
               u"Die Datei konnte nicht als Bild gelesen werden. Sie ist möglicherweise beschädigt, zu groß oder in einem Format, das "_s + P + u" nicht lesen kann."_s,
               u"Prüfen Sie, ob die Datei ein Bild in einem der unterstützten Formate ist, oder wandeln Sie sie in ein anderes Format um und versuchen Sie es erneut."_s);
    // All three texts are fixed.
    SetMessage(61, u"Das gescannte Bild konnte nicht importiert werden."_s,
               u"Vom Scanner wurde kein Bild empfangen."_s,
               u"Prüfen Sie, ob der Scanner angeschlossen und eingeschaltet ist, und versuchen Sie es erneut."_s);
    // The %s opens the first text on a line of its own, and the fixed sentence follows after \r\n.
    SetMessage(62, u"%s\r\nÄnderungen an Ihren Optionen/Einstellungen wurden nicht gespeichert."_s,
               u"Die Einstellungsdatei konnte nicht geschrieben werden. Sie ist möglicherweise schreibgeschützt, oder der Datenträger ist voll."_s,
               u"Sorgen Sie dafür, dass die Einstellungsdatei geschrieben werden kann, und ändern Sie Ihre Optionen erneut."_s);

    // std::size yields GermanMisc's element count at compile time, converted to int. The array has
    // no end marker, so this count is the only bound passed along. Its ids are not contiguous: 25
    // to 28, 54, 57 and 58 among others are absent. Entries 131 and 132 carry identical text. An &
    // before a letter, as in "Ü&ber", follows Qt's convention for marking a shortcut letter.
    SetMiscTexts(GermanMisc, int(std::size(GermanMisc)));

    // The braced list fills, in order, four qualifier words (CIR, NCH, VOR, GES), twelve month
    // names from Januar to Dezember, seven weekday names starting with Sonntag, and two integers
    // passed as they stand. Only position links each name to its month or day, so swapping two
    // entries swaps their meaning.
    SetDateWords({{u"CIR", u"NCH", u"VOR", u"GES"},
                  {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni",
                                u"Juli", u"August", u"September", u"Oktober", u"November", u"Dezember"},
                  {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
                  4960859, 4960870});
}
