<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Vale</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>EXIT</source>
        <translation>SALIR</translation>
    </message>
    <message>
        <source>NEXT QUESTION</source>
        <translation>OTRA PREGUNTA</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>YOUR NAME WILL BE HERE</source>
        <translation>AQUÍ VA TU NOMBRE</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>IMPR.</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>SIGUE</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Select one or any combination</source>
        <translation>Elige una o varias</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Suma</translation>
    </message>
    <message>
        <source>Subtraction</source>
        <translation>Resta</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Multiplicación</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>División</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>SIGUIENTE</translation>
    </message>
    <message>
        <source>Re-initial</source>
        <translation>Los números</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Vale</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
</context>
<context>
    <name>numbrook::AboutBox</name>
    <message>
        <source>Palette and pencil</source>
        <translation>Paleta y lápiz</translation>
    </message>
</context>
<context>
    <name>numbrook::BackdropScreen</name>
    <message>
        <source>Numbrook background</source>
        <translation>Fondo de Numbrook</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillFeedback</name>
    <message>
        <source>Straight face</source>
        <translation>Cara seria</translation>
    </message>
    <message>
        <source>Smiling face</source>
        <translation>Cara sonriente</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillScreen</name>
    <message>
        <source>Next question</source>
        <translation>Otra pregunta</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Sonido activado</translation>
    </message>
    <message>
        <source>Click to switch the sound off</source>
        <translation>Haz clic para quitar el sonido</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Sonido quitado</translation>
    </message>
    <message>
        <source>Click to switch the sound on</source>
        <translation>Haz clic para poner el sonido</translation>
    </message>
    <message>
        <source>Question: %1</source>
        <translation>Pregunta: %1</translation>
    </message>
    <message>
        <source>Answer %1: %2</source>
        <translation>Respuesta %1: %2</translation>
    </message>
</context>
<context>
    <name>numbrook::HelpText</name>
    <message>
        <source>Select Re-initial from the main menu (The following menu after selecting the Continue) then enter the largest and smallest number that you want to work with in this session; including the negative numbers; between -999 to 999.</source>
        <translation>Después de «Continuar», elige «Los números». Luego escribe el número más grande y el más pequeño para esta partida, también los negativos, de -999 a 999.</translation>
    </message>
    <message>
        <source> Defaul after run setup, the smallest number is 1, the largest number is 9, and 50 math problems per each session. </source>
        <translation> Al principio, el número más pequeño es 1, el más grande es 9, y cada partida tiene 50 cuentas. </translation>
    </message>
    <message>
        <source>You can turn on or turn off the digital effect sound by point and click on the ear or speaker icon.</source>
        <translation>Haz clic en la oreja o en el altavoz para poner o quitar el sonido.</translation>
    </message>
    <message>
        <source>For more help, please call us at %1 between %2 %3. </source>
        <translation>Para más ayuda, llámanos al %1 de %2 (%3). </translation>
    </message>
    <message>
        <source>Telephone support %1 (%2): %3</source>
        <translation>Ayuda por teléfono %1 (%2): %3</translation>
    </message>
    <message>
        <source>6 PM to 9 PM</source>
        <translation>18 a 21 h</translation>
    </message>
    <message>
        <source>central time</source>
        <translation>hora central, EE. UU.</translation>
    </message>
</context>
<context>
    <name>numbrook::OperationChoiceScreen</name>
    <message>
        <source>You did not select any option.  Select one by point and click on the white square box in front of desired option.</source>
        <translation>No has elegido nada. Haz clic en la casilla blanca delante de lo que quieres hacer.</translation>
    </message>
</context>
<context>
    <name>numbrook::QtMessageBox</name>
    <message>
        <source>Question mark</source>
        <translation>Signo de interrogación</translation>
    </message>
</context>
<context>
    <name>numbrook::ReinitialDialog</name>
    <message>
        <source>Numbrook randomly displays math problems with numbers between the largest and smallest number that you enter now.
Enter the largest number, between -999 and 999, then select OK to continue.</source>
        <translation>Numbrook te muestra cuentas con números entre el número más grande y el más pequeño que escribas ahora.
Escribe el número más grande, de -999 a 999, y haz clic en Vale.</translation>
    </message>
    <message>
        <source>Enter the smallest number, between -999 and  %1, then select OK to continue.</source>
        <translation>Escribe el número más pequeño, de -999 a %1, y haz clic en Vale.</translation>
    </message>
    <message>
        <source>HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN 1 AND 50.</source>
        <translation>¿CUÁNTAS CUENTAS QUIERES HACER EN ESTA PARTIDA?  ESCRIBE UN NÚMERO DE 1 A 50.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>No se han podido guardar los ajustes: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::ResultsScreen</name>
    <message>
        <source>Print certificate</source>
        <translation>Imprimir el diploma</translation>
    </message>
    <message>
        <source>Next: another session or the end</source>
        <translation>Seguir: otra partida o terminar</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nombre: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::Score</name>
    <message>
        <source>YOU MADE %1, YOUR GRADE IS:</source>
        <translation>TIENES %1, TU NOTA:</translation>
    </message>
    <message>
        <source>GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>BUEN INTENTO, LA PRÓXIMA VEZ TE SALDRÁ MEJOR. JUGUEMOS OTRA PARTIDA.</translation>
    </message>
    <message>
        <source>VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>MUY BUEN INTENTO, LA PRÓXIMA VEZ TE SALDRÁ MEJOR. JUGUEMOS OTRA PARTIDA.</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <comment>elapsed time: hours, minutes, seconds</comment>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>TOTAL TIME ELAPSED : %1</source>
        <translation>TIEMPO TOTAL : %1</translation>
    </message>
    <message>
        <source>TOTAL NUMBER OF QUESTION : %1</source>
        <translation>NÚMERO DE PREGUNTAS : %1</translation>
    </message>
    <message>
        <source>TODAY&apos;S DATE : %1</source>
        <translation>FECHA DE HOY : %1</translation>
    </message>
</context>
<context>
    <name>numbrook::ScreenFlow</name>
    <message>
        <source>No printer could be used, so the certificate was saved as a PDF file:
</source>
        <translation>No se pudo usar ninguna impresora, así que el diploma se guardó como archivo PDF:
</translation>
    </message>
    <message>
        <source>The printer did not answer, so the certificate was saved as a PDF file:
</source>
        <translation>La impresora no respondió, así que el diploma se guardó como archivo PDF:
</translation>
    </message>
    <message>
        <source>The printer would not print the certificate, so it was saved as a PDF file:
</source>
        <translation>La impresora no quiso imprimir el diploma, así que se guardó como archivo PDF:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and there is no home folder to save it in.</source>
        <translation>No se pudo imprimir el diploma, y no hay ninguna carpeta personal donde guardarlo.</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and the folder to save it in could not be made:
</source>
        <translation>No se pudo imprimir el diploma, y no se pudo crear la carpeta donde guardarlo:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and it could not be saved as a PDF file:
</source>
        <translation>No se pudo imprimir el diploma, ni guardarlo como archivo PDF:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed: the window has nothing to print.</source>
        <translation>No se pudo imprimir el diploma: la ventana no tiene nada que imprimir.</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Pregunta %1 de %2</translation>
    </message>
    <message>
        <source>Please enter your name</source>
        <translation>Escribe tu nombre, por favor</translation>
    </message>
    <message>
        <source>PLEASE ENTER YOUR NAME FOR THE CERTIFICATE</source>
        <translation>ESCRIBE TU NOMBRE PARA EL DIPLOMA, POR FAVOR</translation>
    </message>
    <message>
        <source>ENTER YOUR NAME</source>
        <translation>TU NOMBRE</translation>
    </message>
    <message>
        <source>Do you want to run another session?</source>
        <translation>¿Quieres jugar otra partida?</translation>
    </message>
</context>
<context>
    <name>numbrook::SessionSettingsStore</name>
    <message>
        <source>the value %1 is out of range</source>
        <translation>el valor %1 es demasiado grande o pequeño</translation>
    </message>
</context>
<context>
    <name>numbrook::SettingsFile</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>no se puede crear la carpeta %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 no es un archivo normal</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 es un enlace simbólico</translation>
    </message>
    <message>
        <source>there is no configuration folder to keep the settings in</source>
        <translation>no hay ninguna carpeta para guardar los ajustes</translation>
    </message>
</context>
<context>
    <name>numbrook::WelcomeScreen</name>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Numbrook welcome banner</source>
        <translation>Cartel de bienvenida de Numbrook</translation>
    </message>
    <message>
        <source>Progress...</source>
        <translation type="vanished">Progreso...</translation>
    </message>
</context>
<context>
    <name>startfrm</name>
    <message>
        <source>WELCOME   TO   Ostrel Software</source>
        <translation>BIENVENIDOS   A   Ostrel Software</translation>
    </message>
</context>
</TS>
