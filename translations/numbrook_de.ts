<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>EXIT</source>
        <translation>ENDE</translation>
    </message>
    <message>
        <source>NEXT QUESTION</source>
        <translation>NÄCHSTE FRAGE</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>YOUR NAME WILL BE HERE</source>
        <translation>HIER STEHT DEIN NAME</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Select one or any combination</source>
        <translation>Wähle eins oder mehrere</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Subtraction</source>
        <translation>Subtraktion</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Multiplikation</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>WEITER</translation>
    </message>
    <message>
        <source>Re-initial</source>
        <translation>Zahlen wählen</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
</context>
<context>
    <name>numbrook::AboutBox</name>
    <message>
        <source>Palette and pencil</source>
        <translation>Malkasten und Stift</translation>
    </message>
</context>
<context>
    <name>numbrook::BackdropScreen</name>
    <message>
        <source>Numbrook background</source>
        <translation>Numbrook-Hintergrund</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassReport</name>
    <message>
        <source>Percentage of each session</source>
        <translation>Prozent in jeder Runde</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>Der Verlauf konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>No pupil is called %1.</source>
        <translation>Kein Kind heißt %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Numbrook class report</source>
        <translation>Numbrook-Klassenbericht</translation>
    </message>
    <message>
        <source>Numbrook class report, %1</source>
        <translation>Numbrook-Klassenbericht, %1</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Letzte Runde</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Verlauf der letzten fünf</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>Braucht Hilfe</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>braucht Hilfe</translation>
    </message>
    <message>
        <source>Family, last 30 days</source>
        <translation>Fragentyp, letzte 30 Tage</translation>
    </message>
    <message>
        <source>Right first answers</source>
        <translation>Richtige erste Antworten</translation>
    </message>
    <message>
        <source>Missed most often</source>
        <translation>Am häufigsten falsch</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Gestellt</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Gelernt</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>Problems learnt: %1, learning: %2, due today: %3</source>
        <translation>Fragen gelernt: %1, in Übung: %2, heute fällig: %3</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>%1 (box %2)</source>
        <translation>%1 (Fach %2)</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassServer</name>
    <message>
        <source>The class server settings cannot be read: %1 is not a list of keyword=value options.</source>
        <translation>Die Einstellungen für den Klassenserver sind nicht lesbar: %1 ist keine Liste von Angaben der Form Schlüssel=Wert.</translation>
    </message>
    <message>
        <source>The class server settings cannot be read: a quoted value on %1 is not closed.</source>
        <translation>Die Einstellungen für den Klassenserver sind nicht lesbar: Ein Wert in Anführungszeichen in %1 ist nicht geschlossen.</translation>
    </message>
    <message>
        <source>The class server settings may not hold a password. Put it in the file .pgpass in your home folder, or in the service file, instead.</source>
        <translation>Die Einstellungen für den Klassenserver dürfen kein Passwort enthalten. Schreibe es stattdessen in die Datei .pgpass in deinem persönlichen Ordner oder in die Service-Datei.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: a value on %1 holds a semicolon.</source>
        <translation>Die Einstellungen für den Klassenserver sind nicht nutzbar: Ein Wert in %1 enthält ein Semikolon.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: the port on %1 is not a port number.</source>
        <translation>Die Einstellungen für den Klassenserver sind nicht nutzbar: Der Port in %1 ist keine Portnummer.</translation>
    </message>
    <message>
        <source>The class server settings in %1 cannot be read.</source>
        <translation>Die Einstellungen für den Klassenserver in %1 sind nicht lesbar.</translation>
    </message>
    <message>
        <source>The class server cannot be used: Qt&apos;s PostgreSQL driver is not installed.</source>
        <translation>Der Klassenserver ist nicht nutzbar: Der PostgreSQL-Treiber von Qt ist nicht installiert.</translation>
    </message>
    <message>
        <source>The class server does not answer. The sessions wait on this computer and are sent when it answers again.</source>
        <translation>Der Klassenserver antwortet nicht. Die Runden warten auf diesem Computer und werden geschickt, sobald er wieder antwortet.</translation>
    </message>
    <message>
        <source>The class server&apos;s history cannot be used: it could not be made ready for this Numbrook.</source>
        <translation>Der Verlauf auf dem Klassenserver ist nicht nutzbar: Er konnte für dieses Numbrook nicht vorbereitet werden.</translation>
    </message>
    <message>
        <source>The class server settings %1 are not a plain file (they are a pipe, a device or a folder), so no class server is used.</source>
        <translation>Die Einstellungen des Klassenservers %1 sind keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein Ordner). Es wird kein Klassenserver benutzt.</translation>
    </message>
    <message>
        <source>The class server refused the login. Check the user in the class server settings, and its password in the file .pgpass in your home folder or in the service file. The sessions wait on this computer.</source>
        <translation>Der Klassenserver hat die Anmeldung abgelehnt. Prüfe den Benutzer in den Einstellungen für den Klassenserver und sein Passwort in der Datei .pgpass in deinem persönlichen Ordner oder in der Service-Datei. Die Runden warten auf diesem Computer.</translation>
    </message>
    <message>
        <source>The class server has no such database, or the service that the class server settings name is not defined. The sessions wait on this computer.</source>
        <translation>Der Klassenserver hat keine solche Datenbank, oder der Service, den die Einstellungen für den Klassenserver nennen, ist nicht festgelegt. Die Runden warten auf diesem Computer.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: one of their options, or its value, is not one that PostgreSQL knows. The sessions wait on this computer.</source>
        <translation>Die Einstellungen für den Klassenserver sind nicht nutzbar: Eine ihrer Angaben oder deren Wert kennt PostgreSQL nicht. Die Runden warten auf diesem Computer.</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassView</name>
    <message>
        <source>Pupils of the class</source>
        <translation>Kinder der Klasse</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Letzte Runde</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Verlauf der letzten fünf</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>Braucht Hilfe</translation>
    </message>
    <message>
        <source>Right first answers by family, last 30 days</source>
        <translation>Richtige erste Antworten nach Fragentyp, letzte 30 Tage</translation>
    </message>
    <message>
        <source>Pup&amp;ils:</source>
        <translation>Kin&amp;der:</translation>
    </message>
    <message>
        <source>&amp;Families, last 30 days:</source>
        <translation>Fragen&amp;typen, letzte 30 Tage:</translation>
    </message>
    <message>
        <source>the last %1 sessions under %2%</source>
        <translation>die letzten %1 Runden unter %2 %</translation>
    </message>
    <message>
        <source>a problem missed %1 times running</source>
        <translation>eine Frage %1-mal hintereinander falsch</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>braucht Hilfe</translation>
    </message>
    <message>
        <source>%1 (%2 asked)</source>
        <translation>%1 (%2 gestellt)</translation>
    </message>
    <message>
        <source>%1, %2: %3 of %4 right at the first answer</source>
        <translation>%1, %2: %3 von %4 beim ersten Mal richtig</translation>
    </message>
    <message>
        <source>Print &amp;report…</source>
        <translation>&amp;Bericht drucken…</translation>
    </message>
    <message>
        <source>Print the class report as a PDF</source>
        <translation>Den Klassenbericht als PDF drucken</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Gelernt</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillFeedback</name>
    <message>
        <source>Straight face</source>
        <translation>Ernstes Gesicht</translation>
    </message>
    <message>
        <source>Smiling face</source>
        <translation>Lächelndes Gesicht</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillScreen</name>
    <message>
        <source>Next question</source>
        <translation>Nächste Frage</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Click to switch the sound off</source>
        <translation>Klicken, um den Ton auszuschalten</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Click to switch the sound on</source>
        <translation>Klicken, um den Ton einzuschalten</translation>
    </message>
    <message>
        <source>Question: %1</source>
        <translation>Frage: %1</translation>
    </message>
    <message>
        <source>Answer %1: %2</source>
        <translation>Antwort %1: %2</translation>
    </message>
    <message>
        <source>minus %1</source>
        <translation>minus %1</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>%1 plus %2</source>
        <translation>%1 plus %2</translation>
    </message>
    <message>
        <source>%1 minus %2</source>
        <translation>%1 minus %2</translation>
    </message>
    <message>
        <source>%1 times %2</source>
        <translation>%1 mal %2</translation>
    </message>
    <message>
        <source>%1 divided by %2</source>
        <translation>%1 geteilt durch %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>The card counter, then the question, as a screen reader says them on each new card</extracomment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>numbrook::HelpText</name>
    <message>
        <source>Select Re-initial from the main menu (The following menu after selecting the Continue) then enter the largest and smallest number that you want to work with in this session; including the negative numbers; between -999 to 999.</source>
        <translation>Wähle im Menü „Weiter“ und dann den Knopf „Zahlen wählen“. Gib dann die größte und die kleinste Zahl ein, mit der du in dieser Runde rechnen willst, auch Minuszahlen, von -999 bis 999.</translation>
    </message>
    <message>
        <source>You can turn on or turn off the digital effect sound by point and click on the ear or speaker icon.</source>
        <translation>Mit einem Klick auf das Ohr oder den Lautsprecher schaltest du den Ton ein oder aus.</translation>
    </message>
    <message>
        <source>For more help, please call us at %1 between %2 %3. </source>
        <translation>Brauchst du mehr Hilfe? Ruf uns an unter %1, von %2 (%3). </translation>
    </message>
    <message>
        <source>Telephone support %1 (%2): %3</source>
        <translation>Hilfe am Telefon %1 (%2): %3</translation>
    </message>
    <message>
        <source>6 PM to 9 PM</source>
        <translation>18 bis 21 Uhr</translation>
    </message>
    <message>
        <source>central time</source>
        <translation>Central Time, USA</translation>
    </message>
    <message>
        <source> Defaul after run setup, the smallest number is 1, the largest number is 9, and %1 math problems per each session. </source>
        <translation> Am Anfang ist die kleinste Zahl 1, die größte Zahl 9, und jede Runde hat %1 Fragen. </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryEraser</name>
    <message>
        <source>Nothing was removed: %1</source>
        <translation>Nichts wurde entfernt: %1</translation>
    </message>
    <message>
        <source>Nothing was removed: the history file could not be opened in time.</source>
        <translation>Nichts wurde entfernt: Die Verlaufsdatei ließ sich nicht rechtzeitig öffnen.</translation>
    </message>
    <message>
        <source>The history file did not answer in time: the removal may not be complete. Try again.</source>
        <translation>Die Verlaufsdatei hat nicht rechtzeitig geantwortet: Das Entfernen ist vielleicht nicht vollständig. Bitte noch einmal versuchen.</translation>
    </message>
    <message>
        <source>Nothing was removed: no pupil&apos;s name was given.</source>
        <translation>Nichts wurde entfernt: Es wurde kein Name eines Kindes angegeben.</translation>
    </message>
    <message>
        <source>Sessions of %1 forgotten on this computer: %2.</source>
        <translation>Vergessene Runden von %1 auf diesem Computer: %2.</translation>
    </message>
    <message>
        <source>Sessions forgotten on the class server: %1.</source>
        <translation>Vergessene Runden auf dem Klassenserver: %1.</translation>
    </message>
    <message>
        <source>The class server kept them: this account may not delete there; a teacher&apos;s account can.</source>
        <translation>Der Klassenserver hat sie behalten: Dieses Konto darf dort nicht löschen, das Konto einer Lehrkraft schon.</translation>
    </message>
    <message>
        <source>The class server kept them: it did not answer or refused.</source>
        <translation>Der Klassenserver hat sie behalten: Er hat nicht geantwortet oder abgelehnt.</translation>
    </message>
    <message>
        <source>Other computers&apos; history files keep their copies.</source>
        <translation>Die Verlaufsdateien anderer Computer behalten ihre Kopien.</translation>
    </message>
    <message>
        <source>This computer&apos;s history was deleted.</source>
        <translation>Der Verlauf dieses Computers wurde gelöscht.</translation>
    </message>
    <message>
        <source>These files could not be removed: %1.</source>
        <translation>Diese Dateien ließen sich nicht entfernen: %1.</translation>
    </message>
    <message>
        <source>The class server was not touched.</source>
        <translation>Der Klassenserver blieb unverändert.</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryModule</name>
    <message>
        <source>Damaged history files kept aside: %1</source>
        <translation>Beschädigte Verlaufsdateien, beiseitegelegt: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryReading</name>
    <message>
        <source>Only this computer&apos;s sessions are shown: </source>
        <translation>Nur die Runden dieses Computers werden gezeigt: </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryWriter</name>
    <message>
        <source>At the end of an earlier run, sessions could not be kept: neither the history file nor the file beside it for such sessions could be written.</source>
        <translation>Am Ende eines früheren Laufs konnten Runden nicht aufbewahrt werden: Weder die Verlaufsdatei noch die Datei daneben für solche Runden ließ sich schreiben.</translation>
    </message>
    <message>
        <source>Sessions could not be kept: neither the history file nor the file %1 could be written (%2).</source>
        <translation>Runden konnten nicht aufbewahrt werden: Weder die Verlaufsdatei noch die Datei %1 ließ sich schreiben (%2).</translation>
    </message>
    <message>
        <source>The sessions kept at the end of an earlier run, in %1, cannot be read. The file is left as it is.</source>
        <translation>Die am Ende eines früheren Laufs aufbewahrten Runden in %1 sind nicht lesbar. Die Datei bleibt, wie sie ist.</translation>
    </message>
</context>
<context>
    <name>numbrook::LocalHistory</name>
    <message>
        <source>The history file is in use by another program. The sessions are kept and written as soon as it is free.</source>
        <translation>Die Verlaufsdatei wird von einem anderen Programm benutzt. Die Runden werden aufbewahrt und geschrieben, sobald sie frei ist.</translation>
    </message>
    <message>
        <source>The history cannot be written: the folder %1 or the file in it may not be written.</source>
        <translation>Der Verlauf kann nicht geschrieben werden: In den Ordner %1 oder die Datei darin darf nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The disk that holds the history (%1) is full. The sessions are kept and written once there is room.</source>
        <translation>Der Datenträger mit dem Verlauf (%1) ist voll. Die Runden werden aufbewahrt und geschrieben, sobald Platz ist.</translation>
    </message>
    <message>
        <source>The history file in %1 could not be written: the disk may be full or gone. The sessions are kept and written as soon as it can be.</source>
        <translation>Die Verlaufsdatei in %1 konnte nicht geschrieben werden: Der Datenträger ist vielleicht voll oder fehlt. Die Runden werden aufbewahrt und geschrieben, sobald es geht.</translation>
    </message>
    <message>
        <source>The history could not be written: </source>
        <translation>Der Verlauf konnte nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>The history cannot be kept: the folder %1 cannot be made.</source>
        <translation>Der Verlauf kann nicht aufbewahrt werden: Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The history file %1 is damaged and cannot be moved aside.</source>
        <translation>Die Verlaufsdatei %1 ist beschädigt und kann nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>The history cannot be used: </source>
        <translation>Der Verlauf ist nicht nutzbar: </translation>
    </message>
    <message>
        <source>The history file %1 is damaged. What can still be read of it is copied into a new file, and the sessions are written there.</source>
        <translation>Die Verlaufsdatei %1 ist beschädigt. Was sich noch lesen lässt, wird in eine neue Datei übernommen, und die Runden werden dort geschrieben.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 is not a plain file (it is a link, a pipe, a device or a folder). Numbrook keeps its history only in a file of its own.</source>
        <translation>Der Verlauf ist für diesen Start ausgeschaltet: %1 ist keine gewöhnliche Datei (sondern eine Verknüpfung, eine Pipe, ein Gerät oder ein Ordner). Numbrook führt seinen Verlauf nur in einer eigenen Datei.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 holds another program&apos;s database, which Numbrook leaves as it is. Move that file away to keep the history there again.</source>
        <translation>Der Verlauf ist für diesen Start ausgeschaltet: %1 enthält die Datenbank eines anderen Programms, die Numbrook unverändert lässt. Verschiebe diese Datei, damit der Verlauf dort wieder geführt wird.</translation>
    </message>
    <message>
        <source>The history file was damaged. It was kept as %1, and what could still be read of it was copied into a new one.</source>
        <translation>Die Verlaufsdatei war beschädigt. Sie wurde als %1 aufbewahrt, und was sich noch lesen ließ, wurde in eine neue übernommen.</translation>
    </message>
</context>
<context>
    <name>numbrook::OperationChoiceScreen</name>
    <message>
        <source>You did not select any option.  Select one by point and click on the white square box in front of desired option.</source>
        <translation>Du hast nichts gewählt. Klicke auf das weiße Kästchen vor dem, was du rechnen willst.</translation>
    </message>
</context>
<context>
    <name>numbrook::ProblemFamilies</name>
    <message>
        <source>+ negative numbers</source>
        <translation>+ negative Zahlen</translation>
    </message>
    <message>
        <source>+ within 10</source>
        <translation>+ bis 10</translation>
    </message>
    <message>
        <source>+ within 20 without crossing ten</source>
        <translation>+ bis 20 ohne Zehnerübergang</translation>
    </message>
    <message>
        <source>+ crossing ten</source>
        <translation>+ mit Zehnerübergang</translation>
    </message>
    <message>
        <source>+ bigger numbers</source>
        <translation>+ größere Zahlen</translation>
    </message>
    <message>
        <source>- negative numbers</source>
        <translation>- negative Zahlen</translation>
    </message>
    <message>
        <source>- within 10</source>
        <translation>- bis 10</translation>
    </message>
    <message>
        <source>- within 20 without crossing ten</source>
        <translation>- bis 20 ohne Zehnerübergang</translation>
    </message>
    <message>
        <source>- crossing ten</source>
        <translation>- mit Zehnerübergang</translation>
    </message>
    <message>
        <source>- bigger numbers</source>
        <translation>- größere Zahlen</translation>
    </message>
    <message>
        <source>x negative numbers</source>
        <translation>x negative Zahlen</translation>
    </message>
    <message>
        <source>x0 and x1</source>
        <translation>x0 und x1</translation>
    </message>
    <message>
        <source>x%1</source>
        <translation>x%1</translation>
    </message>
    <message>
        <source>x bigger numbers</source>
        <translation>x größere Zahlen</translation>
    </message>
    <message>
        <source>÷ negative numbers</source>
        <translation>÷ negative Zahlen</translation>
    </message>
    <message>
        <source>÷1</source>
        <translation>÷1</translation>
    </message>
    <message>
        <source>÷%1</source>
        <translation>÷%1</translation>
    </message>
    <message>
        <source>÷ bigger numbers</source>
        <translation>÷ größere Zahlen</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressQueries</name>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>Type a name first.</source>
        <translation>Schreib zuerst einen Namen.</translation>
    </message>
    <message>
        <source>The history cannot be changed: </source>
        <translation>Der Verlauf kann nicht geändert werden: </translation>
    </message>
    <message>
        <source>The name could not be given: </source>
        <translation>Der Name konnte nicht vergeben werden: </translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no, left early</source>
        <translation>nein, früher beendet</translation>
    </message>
    <message>
        <source>practice</source>
        <translation>Übung</translation>
    </message>
    <message>
        <source>Choose a pupil first.</source>
        <translation>Zuerst ein Kind wählen.</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressReader</name>
    <message>
        <source>The class server did not answer in time, so only this computer&apos;s sessions are shown.</source>
        <translation>Der Klassenserver hat nicht rechtzeitig geantwortet, darum werden nur die Runden dieses Computers gezeigt.</translation>
    </message>
    <message>
        <source>The class server&apos;s history could not be read (%1), so only this computer&apos;s sessions are shown.</source>
        <translation>Der Verlauf auf dem Klassenserver konnte nicht gelesen werden (%1), darum werden nur die Runden dieses Computers gezeigt.</translation>
    </message>
    <message>
        <source>The name could not be given: the class server did not answer in time.</source>
        <translation>Der Name konnte nicht vergeben werden: Der Klassenserver hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>Only this computer&apos;s sessions are shown: %1</source>
        <translation>Nur die Runden dieses Computers werden gezeigt: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressWindow</name>
    <message>
        <source>Numbrook progress</source>
        <translation>Numbrook-Fortschritt</translation>
    </message>
    <message>
        <source>What happened to the history</source>
        <translation>Was mit dem Verlauf passiert ist</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Percentage of each session</source>
        <translation>Prozent in jeder Runde</translation>
    </message>
    <message>
        <source>Percentage of each session over time</source>
        <translation>Prozent in jeder Runde im Lauf der Zeit</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>Problems missed most often</source>
        <translation>Am häufigsten falsch beantwortete Fragen</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Gestellt</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Missed problems</source>
        <translation>Falsch beantwortete Fragen</translation>
    </message>
    <message>
        <source>Name for the chosen sessions</source>
        <translation>Name für die gewählten Runden</translation>
    </message>
    <message>
        <source>&amp;Give them this name</source>
        <translation>Diesen Namen &amp;geben</translation>
    </message>
    <message>
        <source>Give the chosen sessions this name</source>
        <translation>Den gewählten Runden diesen Namen geben</translation>
    </message>
    <message>
        <source>&amp;Practise missed problems</source>
        <translation type="vanished">Falsch beantwortete Fragen &amp;üben</translation>
    </message>
    <message>
        <source>Practise missed problems</source>
        <translation type="vanished">Falsch beantwortete Fragen üben</translation>
    </message>
    <message>
        <source>&amp;Practise due problems</source>
        <translation>Fällige Fragen &amp;üben</translation>
    </message>
    <message>
        <source>Practise due problems</source>
        <translation>Fällige Fragen üben</translation>
    </message>
    <message>
        <source>Problems learnt, learning and due today</source>
        <translation>Gelernte, noch zu lernende und heute fällige Fragen</translation>
    </message>
    <message>
        <source>When problems fall due</source>
        <translation>Wann Fragen fällig werden</translation>
    </message>
    <message>
        <source>Learnt: %1   Learning: %2   Due today: %3</source>
        <translation>Gelernt: %1   Am Lernen: %2   Heute fällig: %3</translation>
    </message>
    <message>
        <source>Choose a pupil to practise their due problems.</source>
        <translation>Wähle ein Kind, um seine fälligen Fragen zu üben.</translation>
    </message>
    <message>
        <source>Nothing is due; the next problem falls due on %1.</source>
        <translation>Nichts ist fällig; die nächste Frage ist am %1 fällig.</translation>
    </message>
    <message>
        <source>Nothing is due.</source>
        <translation>Nichts ist fällig.</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Close the progress window</source>
        <translation>Das Fortschrittsfenster schließen</translation>
    </message>
    <message>
        <source>P&amp;upil:</source>
        <translation>&amp;Kind:</translation>
    </message>
    <message>
        <source>&amp;Sessions:</source>
        <translation>&amp;Runden:</translation>
    </message>
    <message>
        <source>Problems &amp;missed most often:</source>
        <translation>Am häufigsten &amp;falsch beantwortet:</translation>
    </message>
    <message>
        <source>&amp;Name for the chosen sessions:</source>
        <translation>&amp;Name für die gewählten Runden:</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>Der Verlauf konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>er ist nicht geöffnet</translation>
    </message>
    <message>
        <source>All pupils</source>
        <translation>Alle Kinder</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Wird gezählt...</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Noch keine Runden</translation>
    </message>
    <message>
        <source>Nothing missed.</source>
        <translation>Nichts falsch.</translation>
    </message>
    <message>
        <source>Reading the class record…</source>
        <translation>Der Verlauf der Klasse wird gelesen…</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 ab %2</translation>
    </message>
    <message numerus="yes">
        <source>Sessions shown: %n; the last at %1</source>
        <translation>
            <numerusform>%n Runde, mit %1</numerusform>
            <numerusform>%n Runden, die letzte mit %1</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Forget this pupil…</source>
        <translation>Dieses Kind &amp;vergessen…</translation>
    </message>
    <message>
        <source>Forget the chosen pupil</source>
        <translation>Das gewählte Kind vergessen</translation>
    </message>
    <message>
        <source>&amp;Delete the whole history…</source>
        <translation>Ganzen Verlauf &amp;löschen…</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer</source>
        <translation>Den ganzen Verlauf dieses Computers löschen</translation>
    </message>
    <message>
        <source>Forget this pupil</source>
        <translation>Dieses Kind vergessen</translation>
    </message>
    <message>
        <source>Forget %1? Every session and answer of %1 is removed from this computer&apos;s history, and from the class server where this account may delete. Other computers&apos; history files keep their copies.</source>
        <translation>%1 vergessen? Jede Runde und jede Antwort von %1 wird aus dem Verlauf dieses Computers entfernt, und vom Klassenserver, wo dieses Konto löschen darf. Die Verlaufsdateien anderer Computer behalten ihre Kopien.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Delete the whole history</source>
        <translation>Ganzen Verlauf löschen</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer? Every session and answer kept here is removed: the history file&apos;s sessions, the sessions waiting for the class server, the file of records waiting beside the history and the damaged copies kept aside. The class server is not touched.</source>
        <translation>Den ganzen Verlauf dieses Computers löschen? Jede hier aufbewahrte Runde und Antwort wird entfernt: die Runden der Verlaufsdatei, die Runden, die auf den Klassenserver warten, die Datei mit wartenden Einträgen neben dem Verlauf und die beiseitegelegten beschädigten Kopien. Der Klassenserver bleibt unverändert.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>One pupil or the class</source>
        <translation>Ein Kind oder die Klasse</translation>
    </message>
    <message>
        <source>&amp;One pupil</source>
        <translation>&amp;Ein Kind</translation>
    </message>
    <message>
        <source>Cl&amp;ass</source>
        <translation>Kl&amp;asse</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>class report.pdf</source>
        <translation>Klassenbericht.pdf</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Der Bericht wurde als %1 gespeichert.</translation>
    </message>
    <message>
        <source>Class average per day</source>
        <translation>Klassendurchschnitt pro Tag</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xportieren…</translation>
    </message>
    <message>
        <source>Export the history as a CSV file</source>
        <translation>Den Verlauf als CSV-Datei exportieren</translation>
    </message>
    <message>
        <source>The history was saved as %1.</source>
        <translation>Der Verlauf wurde als %1 gespeichert.</translation>
    </message>
    <message>
        <source>The history could not be exported (%1).</source>
        <translation>Der Verlauf konnte nicht exportiert werden (%1).</translation>
    </message>
    <message>
        <source>One line per session (*.csv)</source>
        <translation>Eine Zeile je Runde (*.csv)</translation>
    </message>
    <message>
        <source>One line per card (*.csv)</source>
        <translation>Eine Zeile je Karte (*.csv)</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <source>history.csv</source>
        <translation>verlauf.csv</translation>
    </message>
    <message>
        <source>Counting each pupil&apos;s problems…</source>
        <translation>Die Fragen jedes Kindes werden gezählt…</translation>
    </message>
</context>
<context>
    <name>numbrook::QtMessageBox</name>
    <message>
        <source>Question mark</source>
        <translation>Fragezeichen</translation>
    </message>
</context>
<context>
    <name>numbrook::ReinitialDialog</name>
    <message>
        <source>Numbrook randomly displays math problems with numbers between the largest and smallest number that you enter now.
Enter the largest number, between -999 and 999, then select OK to continue.</source>
        <translation>Numbrook stellt Fragen mit Zahlen zwischen der größten und der kleinsten Zahl, die du jetzt eingibst.
Gib die größte Zahl ein, von -999 bis 999, und klicke dann auf OK.</translation>
    </message>
    <message>
        <source>Enter the smallest number, between -999 and  %1, then select OK to continue.</source>
        <translation>Gib die kleinste Zahl ein, von -999 bis %1, und klicke dann auf OK.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN %1 AND %2.</source>
        <translation>WIE VIELE FRAGEN WILLST DU IN DIESER RUNDE BEANTWORTEN?  GIB EINE ZAHL VON %1 BIS %2 EIN.</translation>
    </message>
</context>
<context>
    <name>numbrook::ResultsScreen</name>
    <message>
        <source>Print certificate</source>
        <translation>Urkunde drucken</translation>
    </message>
    <message>
        <source>Next: another session or the end</source>
        <translation>Weiter: noch eine Runde oder Schluss</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>%1. %2. %3. %4 %5</source>
        <extracomment>The results screen&apos;s lines as a screen reader says them: date, time, number of questions, the percentage, and the grade or the sentence shown below 70 %</extracomment>
        <translation>%1. %2. %3. %4 %5</translation>
    </message>
</context>
<context>
    <name>numbrook::Score</name>
    <message>
        <source>YOU MADE %1, YOUR GRADE IS:</source>
        <translation>DU HAST %1, DEINE NOTE:</translation>
    </message>
    <message>
        <source>GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>GUT VERSUCHT, NÄCHSTES MAL KLAPPT ES BESSER. RECHNEN WIR NOCH EINE RUNDE.</translation>
    </message>
    <message>
        <source>VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>FAST GESCHAFFT, NÄCHSTES MAL KLAPPT ES NOCH BESSER. RECHNEN WIR NOCH EINE RUNDE.</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <comment>elapsed time: hours, minutes, seconds</comment>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>TOTAL TIME ELAPSED : %1</source>
        <translation>GEBRAUCHTE ZEIT: %1</translation>
    </message>
    <message>
        <source>TOTAL NUMBER OF QUESTION : %1</source>
        <translation>ANZAHL DER FRAGEN: %1</translation>
    </message>
    <message>
        <source>TODAY&apos;S DATE : %1</source>
        <translation>DATUM: %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a whole percentage; the number, then the percent sign</comment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>yy</source>
        <comment>the certificate&apos;s year: yy keeps the short date as it is, yyyy writes the year in full</comment>
        <translation>yyyy</translation>
    </message>
</context>
<context>
    <name>numbrook::ScreenFlow</name>
    <message>
        <source>No printer could be used, so the certificate was saved as a PDF file:
</source>
        <translation>Es gab keinen Drucker, darum wurde die Urkunde als PDF-Datei gespeichert:
</translation>
    </message>
    <message>
        <source>The printer did not answer, so the certificate was saved as a PDF file:
</source>
        <translation>Der Drucker hat nicht geantwortet, darum wurde die Urkunde als PDF-Datei gespeichert:
</translation>
    </message>
    <message>
        <source>The printer would not print the certificate, so it was saved as a PDF file:
</source>
        <translation>Der Drucker wollte die Urkunde nicht drucken, darum wurde sie als PDF-Datei gespeichert:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and there is no home folder to save it in.</source>
        <translation>Die Urkunde konnte nicht gedruckt werden, und es gibt keinen persönlichen Ordner zum Speichern.</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and the folder to save it in could not be made:
</source>
        <translation>Die Urkunde konnte nicht gedruckt werden, und der Ordner zum Speichern konnte nicht angelegt werden:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and it could not be saved as a PDF file:
</source>
        <translation>Die Urkunde konnte nicht gedruckt und auch nicht als PDF-Datei gespeichert werden:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed: the window has nothing to print.</source>
        <translation>Die Urkunde konnte nicht gedruckt werden: Das Fenster zeigt nichts zum Drucken.</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source>Please enter your name</source>
        <translation>Bitte gib deinen Namen ein</translation>
    </message>
    <message>
        <source>PLEASE ENTER YOUR NAME FOR THE CERTIFICATE</source>
        <translation>BITTE GIB DEINEN NAMEN FÜR DIE URKUNDE EIN</translation>
    </message>
    <message>
        <source>ENTER YOUR NAME</source>
        <translation>DEIN NAME</translation>
    </message>
    <message>
        <source>Do you want to run another session?</source>
        <translation>Möchtest du noch eine Runde rechnen?</translation>
    </message>
</context>
<context>
    <name>numbrook::SessionSettingsStore</name>
    <message>
        <source>the value %1 is out of range</source>
        <translation>der Wert %1 ist zu groß oder zu klein</translation>
    </message>
</context>
<context>
    <name>numbrook::SessionTableModel</name>
    <message>
        <source>Id</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Rechenarten</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Gestellt</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
</context>
<context>
    <name>numbrook::SettingsFile</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 ist eine Verknüpfung</translation>
    </message>
    <message>
        <source>there is no configuration folder to keep the settings in</source>
        <translation>es gibt keinen Ordner für die Einstellungen</translation>
    </message>
</context>
<context>
    <name>numbrook::TitleStrip</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>numbrook::WelcomeScreen</name>
    <message>
        <source>Exit</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Numbrook</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Numbrook welcome banner</source>
        <translation>Numbrook-Willkommensbild</translation>
    </message>
    <message>
        <source>Progress...</source>
        <translation>Fortschritt...</translation>
    </message>
</context>
<context>
    <name>startfrm</name>
    <message>
        <source>WELCOME   TO   Ostrel Software</source>
        <translation>WILLKOMMEN   BEI   Ostrel Software</translation>
    </message>
</context>
</TS>
