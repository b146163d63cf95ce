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
        <translation>Druck</translation>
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
</context>
<context>
    <name>numbrook::HelpText</name>
    <message>
        <source>Select Re-initial from the main menu (The following menu after selecting the Continue) then enter the largest and smallest number that you want to work with in this session; including the negative numbers; between -999 to 999.</source>
        <translation>Wähle im Menü „Weiter“ und dann den Knopf „Zahlen wählen“. Gib dann die größte und die kleinste Zahl ein, mit der du in dieser Runde rechnen willst, auch Minuszahlen, von -999 bis 999.</translation>
    </message>
    <message>
        <source> Defaul after run setup, the smallest number is 1, the largest number is 9, and 50 math problems per each session. </source>
        <translation> Am Anfang ist die kleinste Zahl 1, die größte Zahl 9, und jede Runde hat 50 Aufgaben. </translation>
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
</context>
<context>
    <name>numbrook::OperationChoiceScreen</name>
    <message>
        <source>You did not select any option.  Select one by point and click on the white square box in front of desired option.</source>
        <translation>Du hast nichts gewählt. Klicke auf das weiße Kästchen vor dem, was du rechnen willst.</translation>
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
        <translation>Numbrook zeigt Aufgaben mit Zahlen zwischen der größten und der kleinsten Zahl, die du jetzt eingibst.
Gib die größte Zahl ein, von -999 bis 999, und klicke dann auf OK.</translation>
    </message>
    <message>
        <source>Enter the smallest number, between -999 and  %1, then select OK to continue.</source>
        <translation>Gib die kleinste Zahl ein, von -999 bis %1, und klicke dann auf OK.</translation>
    </message>
    <message>
        <source>HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN 1 AND 50.</source>
        <translation>WIE VIELE AUFGABEN WILLST DU IN DIESER RUNDE RECHNEN?  GIB EINE ZAHL VON 1 BIS 50 EIN.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1</translation>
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
</context>
<context>
    <name>numbrook::Score</name>
    <message>
        <source>YOU MADE %1, YOUR GRADE IS:</source>
        <translation>DU HAST %1, DEINE NOTE:</translation>
    </message>
    <message>
        <source>GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>GUT VERSUCHT, NÄCHSTES MAL KLAPPT ES BESSER. SPIELEN WIR NOCH EINE RUNDE.</translation>
    </message>
    <message>
        <source>VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>SEHR GUT VERSUCHT, NÄCHSTES MAL KLAPPT ES BESSER. SPIELEN WIR NOCH EINE RUNDE.</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <comment>elapsed time: hours, minutes, seconds</comment>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>TOTAL TIME ELAPSED : %1</source>
        <translation>GEBRAUCHTE ZEIT : %1</translation>
    </message>
    <message>
        <source>TOTAL NUMBER OF QUESTION : %1</source>
        <translation>ANZAHL DER FRAGEN : %1</translation>
    </message>
    <message>
        <source>TODAY&apos;S DATE : %1</source>
        <translation>HEUTIGES DATUM : %1</translation>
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
        <translation>Möchtest du noch eine Runde spielen?</translation>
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
    <name>numbrook::SettingsFile</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine normale Datei</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>there is no configuration folder to keep the settings in</source>
        <translation>es gibt keinen Ordner für die Einstellungen</translation>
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
        <translation type="vanished">Fortschritt...</translation>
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
