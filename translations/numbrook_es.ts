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
        <translation>OK</translation>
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
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>Siguiente</translation>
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
        <translation>Aceptar</translation>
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
    <name>numbrook::ClassReport</name>
    <message>
        <source>Percentage of each session</source>
        <translation>Porcentaje de cada sesión</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>No se pudo leer el historial (%1).</translation>
    </message>
    <message>
        <source>No pupil is called %1.</source>
        <translation>Ningún alumno se llama %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>Numbrook class report</source>
        <translation>Informe de la clase de Numbrook</translation>
    </message>
    <message>
        <source>Numbrook class report, %1</source>
        <translation>Informe de la clase de Numbrook, %1</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Alumno</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Esta semana</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sesiones</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Última sesión</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Última</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Tendencia de las últimas cinco</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>Necesita ayuda</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>necesita ayuda</translation>
    </message>
    <message>
        <source>Family, last 30 days</source>
        <translation>Familia, últimos 30 días</translation>
    </message>
    <message>
        <source>Right first answers</source>
        <translation>Primeras respuestas correctas</translation>
    </message>
    <message>
        <source>Missed most often</source>
        <translation>Falladas más a menudo</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Hechas</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falladas</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>No se puede escribir %1.</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Aprendidas</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Problems learnt: %1, learning: %2, due today: %3</source>
        <translation>Preguntas aprendidas: %1, en práctica: %2, pendientes hoy: %3</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Pendientes hoy</translation>
    </message>
    <message>
        <source>%1 (box %2)</source>
        <translation>%1 (caja %2)</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassServer</name>
    <message>
        <source>The class server settings cannot be read: %1 is not a list of keyword=value options.</source>
        <translation>No se pueden leer los ajustes del servidor de la clase: %1 no es una lista de opciones clave=valor.</translation>
    </message>
    <message>
        <source>The class server settings cannot be read: a quoted value on %1 is not closed.</source>
        <translation>No se pueden leer los ajustes del servidor de la clase: un valor entre comillas en %1 no está cerrado.</translation>
    </message>
    <message>
        <source>The class server settings may not hold a password. Put it in the file .pgpass in your home folder, or in the service file, instead.</source>
        <translation>Los ajustes del servidor de la clase no pueden llevar una contraseña. Ponla en el archivo .pgpass de tu carpeta personal o en el archivo de servicio.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: a value on %1 holds a semicolon.</source>
        <translation>No se pueden usar los ajustes del servidor de la clase: un valor en %1 lleva un punto y coma.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: the port on %1 is not a port number.</source>
        <translation>No se pueden usar los ajustes del servidor de la clase: el puerto en %1 no es un número de puerto.</translation>
    </message>
    <message>
        <source>The class server settings in %1 cannot be read.</source>
        <translation>No se pueden leer los ajustes del servidor de la clase en %1.</translation>
    </message>
    <message>
        <source>The class server cannot be used: Qt&apos;s PostgreSQL driver is not installed.</source>
        <translation>No se puede usar el servidor de la clase: el controlador PostgreSQL de Qt no está instalado.</translation>
    </message>
    <message>
        <source>The class server does not answer. The sessions wait on this computer and are sent when it answers again.</source>
        <translation>El servidor de la clase no responde. Las sesiones esperan en este ordenador y se envían cuando vuelva a responder.</translation>
    </message>
    <message>
        <source>The class server&apos;s history cannot be used: it could not be made ready for this Numbrook.</source>
        <translation>No se puede usar el historial del servidor de la clase: no se pudo preparar para este Numbrook.</translation>
    </message>
    <message>
        <source>The class server settings %1 are not a plain file (they are a pipe, a device or a folder), so no class server is used.</source>
        <translation>Los ajustes del servidor de la clase %1 no son un archivo normal (son una tubería, un dispositivo o una carpeta), así que no se usa ningún servidor de la clase.</translation>
    </message>
    <message>
        <source>The class server refused the login. Check the user in the class server settings, and its password in the file .pgpass in your home folder or in the service file. The sessions wait on this computer.</source>
        <translation>El servidor de la clase rechazó el inicio de sesión. Comprueba el usuario en los ajustes del servidor de la clase y su contraseña en el archivo .pgpass de tu carpeta personal o en el archivo de servicio. Las sesiones esperan en este ordenador.</translation>
    </message>
    <message>
        <source>The class server has no such database, or the service that the class server settings name is not defined. The sessions wait on this computer.</source>
        <translation>El servidor de la clase no tiene esa base de datos, o el servicio que nombran los ajustes del servidor de la clase no está definido. Las sesiones esperan en este ordenador.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: one of their options, or its value, is not one that PostgreSQL knows. The sessions wait on this computer.</source>
        <translation>No se pueden usar los ajustes del servidor de la clase: PostgreSQL no conoce una de sus opciones o su valor. Las sesiones esperan en este ordenador.</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassView</name>
    <message>
        <source>Pupils of the class</source>
        <translation>Alumnos de la clase</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Alumno</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Esta semana</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sesiones</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Última sesión</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Última</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Tendencia de las últimas cinco</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>Necesita ayuda</translation>
    </message>
    <message>
        <source>Right first answers by family, last 30 days</source>
        <translation>Primeras respuestas correctas por familia, últimos 30 días</translation>
    </message>
    <message>
        <source>Pup&amp;ils:</source>
        <translation>Alu&amp;mnos:</translation>
    </message>
    <message>
        <source>&amp;Families, last 30 days:</source>
        <translation>Famil&amp;ias, últimos 30 días:</translation>
    </message>
    <message>
        <source>the last %1 sessions under %2%</source>
        <translation>las últimas %1 sesiones por debajo del %2 %</translation>
    </message>
    <message>
        <source>a problem missed %1 times running</source>
        <translation>una pregunta fallada %1 veces seguidas</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>necesita ayuda</translation>
    </message>
    <message>
        <source>%1 (%2 asked)</source>
        <translation>%1 (%2 preguntadas)</translation>
    </message>
    <message>
        <source>%1, %2: %3 of %4 right at the first answer</source>
        <translation>%1, %2: %3 de %4 correctas a la primera</translation>
    </message>
    <message>
        <source>Print &amp;report…</source>
        <translation>Imprimir inf&amp;orme…</translation>
    </message>
    <message>
        <source>Print the class report as a PDF</source>
        <translation>Imprimir el informe de la clase en PDF</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Aprendidas</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Pendientes hoy</translation>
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
        <translation>Sonido desactivado</translation>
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
    <message>
        <source>minus %1</source>
        <translation>menos %1</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Correcto</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Incorrecto</translation>
    </message>
    <message>
        <source>%1 plus %2</source>
        <translation>%1 más %2</translation>
    </message>
    <message>
        <source>%1 minus %2</source>
        <translation>%1 menos %2</translation>
    </message>
    <message>
        <source>%1 times %2</source>
        <translation>%1 por %2</translation>
    </message>
    <message>
        <source>%1 divided by %2</source>
        <translation>%1 entre %2</translation>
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
        <translation>Después de «Continuar», elige «Los números». Luego escribe el número más grande y el más pequeño para esta sesión, también los negativos, de -999 a 999.</translation>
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
    <message>
        <source> Defaul after run setup, the smallest number is 1, the largest number is 9, and %1 math problems per each session. </source>
        <translation> Al principio, el número más pequeño es 1, el más grande es 9, y cada sesión tiene %1 preguntas. </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryEraser</name>
    <message>
        <source>Nothing was removed: %1</source>
        <translation>No se ha eliminado nada: %1</translation>
    </message>
    <message>
        <source>Nothing was removed: the history file could not be opened in time.</source>
        <translation>No se ha eliminado nada: el archivo del historial no se ha podido abrir a tiempo.</translation>
    </message>
    <message>
        <source>The history file did not answer in time: the removal may not be complete. Try again.</source>
        <translation>El archivo del historial no ha respondido a tiempo: puede que no se haya eliminado todo. Vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Nothing was removed: no pupil&apos;s name was given.</source>
        <translation>No se ha eliminado nada: no se ha dado el nombre de ningún alumno.</translation>
    </message>
    <message>
        <source>Sessions of %1 forgotten on this computer: %2.</source>
        <translation>Sesiones de %1 olvidadas en este ordenador: %2.</translation>
    </message>
    <message>
        <source>Sessions forgotten on the class server: %1.</source>
        <translation>Sesiones olvidadas en el servidor de la clase: %1.</translation>
    </message>
    <message>
        <source>The class server kept them: this account may not delete there; a teacher&apos;s account can.</source>
        <translation>El servidor de la clase las ha conservado: este usuario no puede borrar allí; el de un profesor sí.</translation>
    </message>
    <message>
        <source>The class server kept them: it did not answer or refused.</source>
        <translation>El servidor de la clase las ha conservado: no ha respondido o se ha negado.</translation>
    </message>
    <message>
        <source>Other computers&apos; history files keep their copies.</source>
        <translation>Los archivos del historial de otros ordenadores conservan sus copias.</translation>
    </message>
    <message>
        <source>This computer&apos;s history was deleted.</source>
        <translation>Se ha borrado el historial de este ordenador.</translation>
    </message>
    <message>
        <source>These files could not be removed: %1.</source>
        <translation>No se han podido eliminar estos archivos: %1.</translation>
    </message>
    <message>
        <source>The class server was not touched.</source>
        <translation>No se ha tocado el servidor de la clase.</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryModule</name>
    <message>
        <source>Damaged history files kept aside: %1</source>
        <translation>Archivos del historial dañados, apartados: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryReading</name>
    <message>
        <source>Only this computer&apos;s sessions are shown: </source>
        <translation>Solo se muestran las sesiones de este ordenador: </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryWriter</name>
    <message>
        <source>At the end of an earlier run, sessions could not be kept: neither the history file nor the file beside it for such sessions could be written.</source>
        <translation>Al final de una ejecución anterior no se pudieron guardar sesiones: no se pudo escribir ni el archivo del historial ni el archivo que tiene al lado para esas sesiones.</translation>
    </message>
    <message>
        <source>Sessions could not be kept: neither the history file nor the file %1 could be written (%2).</source>
        <translation>No se pudieron guardar sesiones: no se pudo escribir ni el archivo del historial ni el archivo %1 (%2).</translation>
    </message>
    <message>
        <source>The sessions kept at the end of an earlier run, in %1, cannot be read. The file is left as it is.</source>
        <translation>No se pueden leer las sesiones guardadas al final de una ejecución anterior en %1. El archivo se deja como está.</translation>
    </message>
</context>
<context>
    <name>numbrook::LocalHistory</name>
    <message>
        <source>The history file is in use by another program. The sessions are kept and written as soon as it is free.</source>
        <translation>Otro programa está usando el archivo del historial. Las sesiones se guardan y se escriben en cuanto quede libre.</translation>
    </message>
    <message>
        <source>The history cannot be written: the folder %1 or the file in it may not be written.</source>
        <translation>No se puede escribir el historial: no se puede escribir en la carpeta %1 o en su archivo.</translation>
    </message>
    <message>
        <source>The disk that holds the history (%1) is full. The sessions are kept and written once there is room.</source>
        <translation>El disco del historial (%1) está lleno. Las sesiones se guardan y se escriben cuando haya sitio.</translation>
    </message>
    <message>
        <source>The history file in %1 could not be written: the disk may be full or gone. The sessions are kept and written as soon as it can be.</source>
        <translation>No se pudo escribir el archivo del historial en %1: quizá el disco está lleno o no está. Las sesiones se guardan y se escriben en cuanto se pueda.</translation>
    </message>
    <message>
        <source>The history could not be written: </source>
        <translation>No se pudo escribir el historial: </translation>
    </message>
    <message>
        <source>The history cannot be kept: the folder %1 cannot be made.</source>
        <translation>No se puede guardar el historial: no se puede crear la carpeta %1.</translation>
    </message>
    <message>
        <source>The history file %1 is damaged and cannot be moved aside.</source>
        <translation>El archivo del historial %1 está dañado y no se puede apartar.</translation>
    </message>
    <message>
        <source>The history cannot be used: </source>
        <translation>No se puede usar el historial: </translation>
    </message>
    <message>
        <source>The history file %1 is damaged. What can still be read of it is copied into a new file, and the sessions are written there.</source>
        <translation>El archivo del historial %1 está dañado. Lo que aún se puede leer se copia en un archivo nuevo, y las sesiones se escriben allí.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 is not a plain file (it is a link, a pipe, a device or a folder). Numbrook keeps its history only in a file of its own.</source>
        <translation>El historial está apagado esta vez: %1 no es un archivo normal (es un enlace, una tubería, un dispositivo o una carpeta). Numbrook guarda su historial solo en un archivo propio.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 holds another program&apos;s database, which Numbrook leaves as it is. Move that file away to keep the history there again.</source>
        <translation>El historial está apagado esta vez: %1 contiene la base de datos de otro programa, que Numbrook deja tal como está. Mueve ese archivo para que el historial vuelva a guardarse allí.</translation>
    </message>
    <message>
        <source>The history file was damaged. It was kept as %1, and what could still be read of it was copied into a new one.</source>
        <translation>El archivo del historial estaba dañado. Se guardó como %1, y lo que aún se podía leer se copió en uno nuevo.</translation>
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
    <name>numbrook::ProblemFamilies</name>
    <message>
        <source>+ negative numbers</source>
        <translation>+ números negativos</translation>
    </message>
    <message>
        <source>+ within 10</source>
        <translation>+ hasta 10</translation>
    </message>
    <message>
        <source>+ within 20 without crossing ten</source>
        <translation>+ hasta 20 sin pasar la decena</translation>
    </message>
    <message>
        <source>+ crossing ten</source>
        <translation>+ pasando la decena</translation>
    </message>
    <message>
        <source>+ bigger numbers</source>
        <translation>+ números mayores</translation>
    </message>
    <message>
        <source>- negative numbers</source>
        <translation>- números negativos</translation>
    </message>
    <message>
        <source>- within 10</source>
        <translation>- hasta 10</translation>
    </message>
    <message>
        <source>- within 20 without crossing ten</source>
        <translation>- hasta 20 sin pasar la decena</translation>
    </message>
    <message>
        <source>- crossing ten</source>
        <translation>- pasando la decena</translation>
    </message>
    <message>
        <source>- bigger numbers</source>
        <translation>- números mayores</translation>
    </message>
    <message>
        <source>x negative numbers</source>
        <translation>x números negativos</translation>
    </message>
    <message>
        <source>x0 and x1</source>
        <translation>x0 y x1</translation>
    </message>
    <message>
        <source>x%1</source>
        <translation>x%1</translation>
    </message>
    <message>
        <source>x bigger numbers</source>
        <translation>x números mayores</translation>
    </message>
    <message>
        <source>÷ negative numbers</source>
        <translation>÷ números negativos</translation>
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
        <translation>÷ números mayores</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressQueries</name>
    <message>
        <source>(no name)</source>
        <translation>(sin nombre)</translation>
    </message>
    <message>
        <source>Type a name first.</source>
        <translation>Escribe primero un nombre.</translation>
    </message>
    <message>
        <source>The history cannot be changed: </source>
        <translation>No se puede cambiar el historial: </translation>
    </message>
    <message>
        <source>The name could not be given: </source>
        <translation>No se pudo poner el nombre: </translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sí</translation>
    </message>
    <message>
        <source>no, left early</source>
        <translation>no, dejada antes</translation>
    </message>
    <message>
        <source>practice</source>
        <translation>repaso</translation>
    </message>
    <message>
        <source>Choose a pupil first.</source>
        <translation>Elija primero un alumno.</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressReader</name>
    <message>
        <source>The class server did not answer in time, so only this computer&apos;s sessions are shown.</source>
        <translation>El servidor de la clase no respondió a tiempo, así que solo se muestran las sesiones de este ordenador.</translation>
    </message>
    <message>
        <source>The class server&apos;s history could not be read (%1), so only this computer&apos;s sessions are shown.</source>
        <translation>No se pudo leer el historial del servidor de la clase (%1), así que solo se muestran las sesiones de este ordenador.</translation>
    </message>
    <message>
        <source>The name could not be given: the class server did not answer in time.</source>
        <translation>No se pudo poner el nombre: el servidor de la clase no respondió a tiempo.</translation>
    </message>
    <message>
        <source>Only this computer&apos;s sessions are shown: %1</source>
        <translation>Solo se muestran las sesiones de este ordenador: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressWindow</name>
    <message>
        <source>Numbrook progress</source>
        <translation>Progreso de Numbrook</translation>
    </message>
    <message>
        <source>What happened to the history</source>
        <translation>Qué le pasó al historial</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Alumno</translation>
    </message>
    <message>
        <source>Percentage of each session</source>
        <translation>Porcentaje de cada sesión</translation>
    </message>
    <message>
        <source>Percentage of each session over time</source>
        <translation>Porcentaje de cada sesión a lo largo del tiempo</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sesiones</translation>
    </message>
    <message>
        <source>Problems missed most often</source>
        <translation>Preguntas falladas más a menudo</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Pregunta</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Hechas</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falladas</translation>
    </message>
    <message>
        <source>Missed problems</source>
        <translation>Preguntas falladas</translation>
    </message>
    <message>
        <source>Name for the chosen sessions</source>
        <translation>Nombre para las sesiones elegidas</translation>
    </message>
    <message>
        <source>&amp;Give them this name</source>
        <translation>&amp;Poner este nombre</translation>
    </message>
    <message>
        <source>Give the chosen sessions this name</source>
        <translation>Poner este nombre a las sesiones elegidas</translation>
    </message>
    <message>
        <source>&amp;Practise missed problems</source>
        <translation type="vanished">&amp;Repasar preguntas falladas</translation>
    </message>
    <message>
        <source>Practise missed problems</source>
        <translation type="vanished">Repasar las preguntas falladas</translation>
    </message>
    <message>
        <source>&amp;Practise due problems</source>
        <translation>&amp;Repasar preguntas pendientes</translation>
    </message>
    <message>
        <source>Practise due problems</source>
        <translation>Repasar las preguntas pendientes</translation>
    </message>
    <message>
        <source>Problems learnt, learning and due today</source>
        <translation>Preguntas aprendidas, en curso y para hoy</translation>
    </message>
    <message>
        <source>When problems fall due</source>
        <translation>Cuándo toca repasar las preguntas</translation>
    </message>
    <message>
        <source>Learnt: %1   Learning: %2   Due today: %3</source>
        <translation>Aprendidas: %1   En curso: %2   Para hoy: %3</translation>
    </message>
    <message>
        <source>Choose a pupil to practise their due problems.</source>
        <translation>Elija un alumno para repasar sus preguntas pendientes.</translation>
    </message>
    <message>
        <source>Nothing is due; the next problem falls due on %1.</source>
        <translation>Nada pendiente; la próxima pregunta toca el %1.</translation>
    </message>
    <message>
        <source>Nothing is due.</source>
        <translation>Nada pendiente.</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Close the progress window</source>
        <translation>Cerrar la ventana de progreso</translation>
    </message>
    <message>
        <source>P&amp;upil:</source>
        <translation>&amp;Alumno:</translation>
    </message>
    <message>
        <source>&amp;Sessions:</source>
        <translation>&amp;Sesiones:</translation>
    </message>
    <message>
        <source>Problems &amp;missed most often:</source>
        <translation>Preguntas &amp;falladas más a menudo:</translation>
    </message>
    <message>
        <source>&amp;Name for the chosen sessions:</source>
        <translation>&amp;Nombre para las sesiones elegidas:</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>No se pudo leer el historial (%1).</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>no está abierto</translation>
    </message>
    <message>
        <source>All pupils</source>
        <translation>Todos los alumnos</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Contando...</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Terminada</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Aún no hay sesiones</translation>
    </message>
    <message>
        <source>Nothing missed.</source>
        <translation>Ningún fallo.</translation>
    </message>
    <message>
        <source>Reading the class record…</source>
        <translation>Leyendo el historial de la clase…</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 desde %2</translation>
    </message>
    <message numerus="yes">
        <source>Sessions shown: %n; the last at %1</source>
        <translation>
            <numerusform>%n sesión, con %1</numerusform>
            <numerusform>%n sesiones, la última con %1</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Forget this pupil…</source>
        <translation>&amp;Olvidar a este alumno…</translation>
    </message>
    <message>
        <source>Forget the chosen pupil</source>
        <translation>Olvidar al alumno elegido</translation>
    </message>
    <message>
        <source>&amp;Delete the whole history…</source>
        <translation>&amp;Borrar todo el historial…</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer</source>
        <translation>Borrar todo el historial de este ordenador</translation>
    </message>
    <message>
        <source>Forget this pupil</source>
        <translation>Olvidar a este alumno</translation>
    </message>
    <message>
        <source>Forget %1? Every session and answer of %1 is removed from this computer&apos;s history, and from the class server where this account may delete. Other computers&apos; history files keep their copies.</source>
        <translation>¿Olvidar a %1? Cada sesión y cada respuesta de %1 se elimina del historial de este ordenador, y del servidor de la clase donde este usuario puede borrar. Los archivos del historial de otros ordenadores conservan sus copias.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Delete the whole history</source>
        <translation>Borrar todo el historial</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer? Every session and answer kept here is removed: the history file&apos;s sessions, the sessions waiting for the class server, the file of records waiting beside the history and the damaged copies kept aside. The class server is not touched.</source>
        <translation>¿Borrar todo el historial de este ordenador? Se elimina cada sesión y cada respuesta guardada aquí: las sesiones del archivo del historial, las sesiones que esperan al servidor de la clase, el archivo de registros en espera junto al historial y las copias dañadas apartadas. No se toca el servidor de la clase.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>One pupil or the class</source>
        <translation>Un alumno o la clase</translation>
    </message>
    <message>
        <source>&amp;One pupil</source>
        <translation>&amp;Un alumno</translation>
    </message>
    <message>
        <source>Cl&amp;ass</source>
        <translation>C&amp;lase</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Imprimir informe</translation>
    </message>
    <message>
        <source>class report.pdf</source>
        <translation>informe de la clase.pdf</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>El informe se guardó como %1.</translation>
    </message>
    <message>
        <source>Class average per day</source>
        <translation>Media de la clase por día</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xportar…</translation>
    </message>
    <message>
        <source>Export the history as a CSV file</source>
        <translation>Exportar el historial como archivo CSV</translation>
    </message>
    <message>
        <source>The history was saved as %1.</source>
        <translation>El historial se guardó como %1.</translation>
    </message>
    <message>
        <source>The history could not be exported (%1).</source>
        <translation>No se pudo exportar el historial (%1).</translation>
    </message>
    <message>
        <source>One line per session (*.csv)</source>
        <translation>Una línea por sesión (*.csv)</translation>
    </message>
    <message>
        <source>One line per card (*.csv)</source>
        <translation>Una línea por tarjeta (*.csv)</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Exportar el historial</translation>
    </message>
    <message>
        <source>history.csv</source>
        <translation>historial.csv</translation>
    </message>
    <message>
        <source>Counting each pupil&apos;s problems…</source>
        <translation>Contando las preguntas de cada alumno…</translation>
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
        <translation>Numbrook te hace preguntas con números entre el número más grande y el más pequeño que escribas ahora.
Escribe el número más grande, de -999 a 999, y haz clic en Aceptar.</translation>
    </message>
    <message>
        <source>Enter the smallest number, between -999 and  %1, then select OK to continue.</source>
        <translation>Escribe el número más pequeño, de -999 a %1, y haz clic en Aceptar.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>No se han podido guardar los ajustes: %1</translation>
    </message>
    <message>
        <source>HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN %1 AND %2.</source>
        <translation>¿CUÁNTAS PREGUNTAS QUIERES CONTESTAR EN ESTA SESIÓN?  ESCRIBE UN NÚMERO DE %1 A %2.</translation>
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
        <translation>Siguiente: otra sesión o terminar</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nombre: %1</translation>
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
        <translation>TIENES %1, TU NOTA:</translation>
    </message>
    <message>
        <source>GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>BUEN INTENTO, LA PRÓXIMA VEZ TE SALDRÁ MEJOR. HAGAMOS OTRA SESIÓN.</translation>
    </message>
    <message>
        <source>VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>MUY BUEN INTENTO, LA PRÓXIMA VEZ TE SALDRÁ MEJOR. HAGAMOS OTRA SESIÓN.</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <comment>elapsed time: hours, minutes, seconds</comment>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>TOTAL TIME ELAPSED : %1</source>
        <translation>TIEMPO TOTAL: %1</translation>
    </message>
    <message>
        <source>TOTAL NUMBER OF QUESTION : %1</source>
        <translation>NÚMERO DE PREGUNTAS: %1</translation>
    </message>
    <message>
        <source>TODAY&apos;S DATE : %1</source>
        <translation>FECHA DE HOY: %1</translation>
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
        <translation>¿Quieres hacer otra sesión?</translation>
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
    <name>numbrook::SessionTableModel</name>
    <message>
        <source>Id</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Terminada</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Alumno</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordenador</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Operaciones</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Hechas</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Acertadas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completa</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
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
    <name>numbrook::TitleStrip</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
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
        <translation>Progreso...</translation>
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
