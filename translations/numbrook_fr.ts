<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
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
        <translation>FIN</translation>
    </message>
    <message>
        <source>NEXT QUESTION</source>
        <translation>AUTRE QUESTION</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>YOUR NAME WILL BE HERE</source>
        <translation>ICI, TON NOM</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Select one or any combination</source>
        <translation>Choisis une ou plusieurs</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Subtraction</source>
        <translation>Soustraction</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Multiplication</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>NEXT</source>
        <translation>SUIVANT</translation>
    </message>
    <message>
        <source>Re-initial</source>
        <translation>Les nombres</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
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
        <translation>Palette et crayon</translation>
    </message>
</context>
<context>
    <name>numbrook::BackdropScreen</name>
    <message>
        <source>Numbrook background</source>
        <translation>Fond de Numbrook</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassReport</name>
    <message>
        <source>Percentage of each session</source>
        <translation>Pourcentage de chaque séance</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>L&apos;historique n&apos;a pas pu être lu (%1).</translation>
    </message>
    <message>
        <source>No pupil is called %1.</source>
        <translation>Aucun élève ne s&apos;appelle %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 ne peut pas être écrit : %2</translation>
    </message>
    <message>
        <source>Numbrook class report</source>
        <translation>Bilan de la classe Numbrook</translation>
    </message>
    <message>
        <source>Numbrook class report, %1</source>
        <translation>Bilan de la classe Numbrook, %1</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Élève</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Séances</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Dernière séance</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Dernière</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Tendance des cinq dernières</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>A besoin d&apos;aide</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>a besoin d&apos;aide</translation>
    </message>
    <message>
        <source>Family, last 30 days</source>
        <translation>Famille, 30 derniers jours</translation>
    </message>
    <message>
        <source>Right first answers</source>
        <translation>Bonnes premières réponses</translation>
    </message>
    <message>
        <source>Missed most often</source>
        <translation>Le plus souvent ratés</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Posé</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Raté</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Acquis</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>À revoir</translation>
    </message>
    <message>
        <source>Problems learnt: %1, learning: %2, due today: %3</source>
        <translation>Questions acquises : %1, en cours : %2, à revoir aujourd’hui : %3</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>À revoir aujourd’hui</translation>
    </message>
    <message>
        <source>%1 (box %2)</source>
        <translation>%1 (boîte %2)</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassServer</name>
    <message>
        <source>The class server settings cannot be read: %1 is not a list of keyword=value options.</source>
        <translation>Les réglages du serveur de la classe sont illisibles&#xa0;: %1 n&apos;est pas une liste d&apos;options clé=valeur.</translation>
    </message>
    <message>
        <source>The class server settings cannot be read: a quoted value on %1 is not closed.</source>
        <translation>Les réglages du serveur de la classe sont illisibles&#xa0;: une valeur entre guillemets en %1 n&apos;est pas fermée.</translation>
    </message>
    <message>
        <source>The class server settings may not hold a password. Put it in the file .pgpass in your home folder, or in the service file, instead.</source>
        <translation>Les réglages du serveur de la classe ne doivent pas contenir de mot de passe. Mets-le plutôt dans le fichier .pgpass de ton dossier personnel, ou dans le fichier de service.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: a value on %1 holds a semicolon.</source>
        <translation>Les réglages du serveur de la classe sont inutilisables&#xa0;: une valeur en %1 contient un point-virgule.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: the port on %1 is not a port number.</source>
        <translation>Les réglages du serveur de la classe sont inutilisables&#xa0;: le port en %1 n&apos;est pas un numéro de port.</translation>
    </message>
    <message>
        <source>The class server settings in %1 cannot be read.</source>
        <translation>Les réglages du serveur de la classe dans %1 sont illisibles.</translation>
    </message>
    <message>
        <source>The class server cannot be used: Qt&apos;s PostgreSQL driver is not installed.</source>
        <translation>Le serveur de la classe est inutilisable&#xa0;: le pilote PostgreSQL de Qt n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>The class server does not answer. The sessions wait on this computer and are sent when it answers again.</source>
        <translation>Le serveur de la classe ne répond pas. Les séances attendent sur cet ordinateur et seront envoyées quand il répondra.</translation>
    </message>
    <message>
        <source>The class server&apos;s history cannot be used: it could not be made ready for this Numbrook.</source>
        <translation>L&apos;historique du serveur de la classe est inutilisable&#xa0;: il n&apos;a pas pu être préparé pour ce Numbrook.</translation>
    </message>
    <message>
        <source>The class server settings %1 are not a plain file (they are a pipe, a device or a folder), so no class server is used.</source>
        <translation>Les réglages du serveur de la classe %1 ne sont pas un fichier ordinaire (mais un tube, un périphérique ou un dossier)&#xa0;: aucun serveur de la classe n&apos;est utilisé.</translation>
    </message>
    <message>
        <source>The class server refused the login. Check the user in the class server settings, and its password in the file .pgpass in your home folder or in the service file. The sessions wait on this computer.</source>
        <translation>Le serveur de la classe a refusé la connexion. Vérifie l&apos;utilisateur dans les réglages du serveur de la classe, et son mot de passe dans le fichier .pgpass de ton dossier personnel ou dans le fichier de service. Les séances attendent sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The class server has no such database, or the service that the class server settings name is not defined. The sessions wait on this computer.</source>
        <translation>Le serveur de la classe n&apos;a pas cette base de données, ou le service que nomment les réglages du serveur de la classe n&apos;est pas défini. Les séances attendent sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The class server settings cannot be used: one of their options, or its value, is not one that PostgreSQL knows. The sessions wait on this computer.</source>
        <translation>Les réglages du serveur de la classe sont inutilisables&#xa0;: une de leurs options, ou sa valeur, n&apos;est pas connue de PostgreSQL. Les séances attendent sur cet ordinateur.</translation>
    </message>
</context>
<context>
    <name>numbrook::ClassView</name>
    <message>
        <source>Pupils of the class</source>
        <translation>Élèves de la classe</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Élève</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Séances</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Dernière séance</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Dernière</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Trend of the last five</source>
        <translation>Tendance des cinq dernières</translation>
    </message>
    <message>
        <source>Needs help</source>
        <translation>A besoin d&apos;aide</translation>
    </message>
    <message>
        <source>Right first answers by family, last 30 days</source>
        <translation>Bonnes premières réponses par famille, 30 derniers jours</translation>
    </message>
    <message>
        <source>Pup&amp;ils:</source>
        <translation>É&amp;lèves :</translation>
    </message>
    <message>
        <source>&amp;Families, last 30 days:</source>
        <translation>Fa&amp;milles, 30 derniers jours :</translation>
    </message>
    <message>
        <source>the last %1 sessions under %2%</source>
        <translation>les %1 dernières séances sous %2 %</translation>
    </message>
    <message>
        <source>a problem missed %1 times running</source>
        <translation>une question ratée %1 fois d’affilée</translation>
    </message>
    <message>
        <source>needs help</source>
        <translation>a besoin d&apos;aide</translation>
    </message>
    <message>
        <source>%1 (%2 asked)</source>
        <translation>%1 (%2 posés)</translation>
    </message>
    <message>
        <source>%1, %2: %3 of %4 right at the first answer</source>
        <translation>%1, %2 : %3 sur %4 justes du premier coup</translation>
    </message>
    <message>
        <source>Print &amp;report…</source>
        <translation>Im&amp;primer le bilan…</translation>
    </message>
    <message>
        <source>Print the class report as a PDF</source>
        <translation>Imprimer le bilan de la classe en PDF</translation>
    </message>
    <message>
        <source>Learnt</source>
        <translation>Acquis</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>À revoir aujourd’hui</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillFeedback</name>
    <message>
        <source>Straight face</source>
        <translation>Visage sérieux</translation>
    </message>
    <message>
        <source>Smiling face</source>
        <translation>Visage souriant</translation>
    </message>
</context>
<context>
    <name>numbrook::DrillScreen</name>
    <message>
        <source>Next question</source>
        <translation>Autre question</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Son activé</translation>
    </message>
    <message>
        <source>Click to switch the sound off</source>
        <translation>Clique pour couper le son</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Son coupé</translation>
    </message>
    <message>
        <source>Click to switch the sound on</source>
        <translation>Clique pour mettre le son</translation>
    </message>
    <message>
        <source>Question: %1</source>
        <translation>Question&#xa0;: %1</translation>
    </message>
    <message>
        <source>Answer %1: %2</source>
        <translation>Réponse %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>minus %1</source>
        <translation>moins %1</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Juste</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Faux</translation>
    </message>
    <message>
        <source>%1 plus %2</source>
        <translation>%1 plus %2</translation>
    </message>
    <message>
        <source>%1 minus %2</source>
        <translation>%1 moins %2</translation>
    </message>
    <message>
        <source>%1 times %2</source>
        <translation>%1 fois %2</translation>
    </message>
    <message>
        <source>%1 divided by %2</source>
        <translation>%1 divisé par %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>The card counter, then the question, as a screen reader says them on each new card</extracomment>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>numbrook::HelpText</name>
    <message>
        <source>Select Re-initial from the main menu (The following menu after selecting the Continue) then enter the largest and smallest number that you want to work with in this session; including the negative numbers; between -999 to 999.</source>
        <translation>Après « Continuer », choisis « Les nombres ». Tape ensuite le plus grand et le plus petit nombre pour cette séance, nombres négatifs compris, de -999 à 999.</translation>
    </message>
    <message>
        <source>You can turn on or turn off the digital effect sound by point and click on the ear or speaker icon.</source>
        <translation>Clique sur l’oreille ou sur le haut-parleur pour mettre ou couper le son.</translation>
    </message>
    <message>
        <source>For more help, please call us at %1 between %2 %3. </source>
        <translation>Pour plus d’aide, appelle-nous au %1 de %2 (%3). </translation>
    </message>
    <message>
        <source>Telephone support %1 (%2): %3</source>
        <translation>Aide par téléphone %1 (%2)&#xa0;: %3</translation>
    </message>
    <message>
        <source>6 PM to 9 PM</source>
        <translation>18 h à 21 h</translation>
    </message>
    <message>
        <source>central time</source>
        <translation>heure du Centre, USA</translation>
    </message>
    <message>
        <source> Defaul after run setup, the smallest number is 1, the largest number is 9, and %1 math problems per each session. </source>
        <translation> Au début, le plus petit nombre est 1, le plus grand est 9, et chaque séance a %1 questions. </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryEraser</name>
    <message>
        <source>Nothing was removed: %1</source>
        <translation>Rien n’a été supprimé : %1</translation>
    </message>
    <message>
        <source>Nothing was removed: the history file could not be opened in time.</source>
        <translation>Rien n’a été supprimé : le fichier d’historique n’a pas pu être ouvert à temps.</translation>
    </message>
    <message>
        <source>The history file did not answer in time: the removal may not be complete. Try again.</source>
        <translation>Le fichier d’historique n’a pas répondu à temps : la suppression n’est peut-être pas complète. Réessayez.</translation>
    </message>
    <message>
        <source>Nothing was removed: no pupil&apos;s name was given.</source>
        <translation>Rien n’a été supprimé : aucun nom d’élève n’a été donné.</translation>
    </message>
    <message>
        <source>Sessions of %1 forgotten on this computer: %2.</source>
        <translation>Séances de %1 oubliées sur cet ordinateur : %2.</translation>
    </message>
    <message>
        <source>Sessions forgotten on the class server: %1.</source>
        <translation>Séances oubliées sur le serveur de la classe : %1.</translation>
    </message>
    <message>
        <source>The class server kept them: this account may not delete there; a teacher&apos;s account can.</source>
        <translation>Le serveur de la classe les a gardées : ce compte n’a pas le droit d’y supprimer ; celui d’un enseignant l’a.</translation>
    </message>
    <message>
        <source>The class server kept them: it did not answer or refused.</source>
        <translation>Le serveur de la classe les a gardées : il n’a pas répondu ou a refusé.</translation>
    </message>
    <message>
        <source>Other computers&apos; history files keep their copies.</source>
        <translation>Les fichiers d’historique des autres ordinateurs gardent leurs copies.</translation>
    </message>
    <message>
        <source>This computer&apos;s history was deleted.</source>
        <translation>L’historique de cet ordinateur a été effacé.</translation>
    </message>
    <message>
        <source>These files could not be removed: %1.</source>
        <translation>Ces fichiers n’ont pas pu être supprimés : %1.</translation>
    </message>
    <message>
        <source>The class server was not touched.</source>
        <translation>Le serveur de la classe n’a pas été touché.</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryModule</name>
    <message>
        <source>Damaged history files kept aside: %1</source>
        <translation>Fichiers d’historique endommagés, mis de côté&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryReading</name>
    <message>
        <source>Only this computer&apos;s sessions are shown: </source>
        <translation>Seules les séances de cet ordinateur sont montrées&#xa0;: </translation>
    </message>
</context>
<context>
    <name>numbrook::HistoryWriter</name>
    <message>
        <source>At the end of an earlier run, sessions could not be kept: neither the history file nor the file beside it for such sessions could be written.</source>
        <translation>À la fin d&apos;une exécution précédente, des séances n&apos;ont pas pu être gardées&#xa0;: ni le fichier d&apos;historique ni le fichier prévu à côté pour ces séances n&apos;a pu être écrit.</translation>
    </message>
    <message>
        <source>Sessions could not be kept: neither the history file nor the file %1 could be written (%2).</source>
        <translation>Des séances n&apos;ont pas pu être gardées&#xa0;: ni le fichier d&apos;historique ni le fichier %1 n&apos;a pu être écrit (%2).</translation>
    </message>
    <message>
        <source>The sessions kept at the end of an earlier run, in %1, cannot be read. The file is left as it is.</source>
        <translation>Les séances gardées à la fin d&apos;une exécution précédente, dans %1, sont illisibles. Le fichier est laissé tel quel.</translation>
    </message>
</context>
<context>
    <name>numbrook::LocalHistory</name>
    <message>
        <source>The history file is in use by another program. The sessions are kept and written as soon as it is free.</source>
        <translation>Le fichier d&apos;historique est utilisé par un autre programme. Les séances sont gardées et écrites dès qu&apos;il est libre.</translation>
    </message>
    <message>
        <source>The history cannot be written: the folder %1 or the file in it may not be written.</source>
        <translation>L&apos;historique ne peut pas être écrit&#xa0;: le dossier %1 ou son fichier est protégé en écriture.</translation>
    </message>
    <message>
        <source>The disk that holds the history (%1) is full. The sessions are kept and written once there is room.</source>
        <translation>Le disque de l&apos;historique (%1) est plein. Les séances sont gardées et écrites dès qu&apos;il y a de la place.</translation>
    </message>
    <message>
        <source>The history file in %1 could not be written: the disk may be full or gone. The sessions are kept and written as soon as it can be.</source>
        <translation>Le fichier d&apos;historique dans %1 n&apos;a pas pu être écrit&#xa0;: le disque est peut-être plein ou absent. Les séances sont gardées et écrites dès que possible.</translation>
    </message>
    <message>
        <source>The history could not be written: </source>
        <translation>L&apos;historique n&apos;a pas pu être écrit&#xa0;: </translation>
    </message>
    <message>
        <source>The history cannot be kept: the folder %1 cannot be made.</source>
        <translation>L&apos;historique ne peut pas être gardé&#xa0;: le dossier %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The history file %1 is damaged and cannot be moved aside.</source>
        <translation>Le fichier d&apos;historique %1 est abîmé et ne peut pas être mis de côté.</translation>
    </message>
    <message>
        <source>The history cannot be used: </source>
        <translation>L&apos;historique est inutilisable&#xa0;: </translation>
    </message>
    <message>
        <source>The history file %1 is damaged. What can still be read of it is copied into a new file, and the sessions are written there.</source>
        <translation>Le fichier d&apos;historique %1 est abîmé. Ce qui peut encore en être lu est copié dans un nouveau fichier, où les séances sont écrites.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 is not a plain file (it is a link, a pipe, a device or a folder). Numbrook keeps its history only in a file of its own.</source>
        <translation>L&apos;historique est arrêté pour cette fois&#xa0;: %1 n&apos;est pas un fichier ordinaire (mais un lien, un tube, un périphérique ou un dossier). Numbrook ne garde son historique que dans un fichier à lui.</translation>
    </message>
    <message>
        <source>The history is off for this run: %1 holds another program&apos;s database, which Numbrook leaves as it is. Move that file away to keep the history there again.</source>
        <translation>L&apos;historique est arrêté pour cette fois&#xa0;: %1 contient la base de données d&apos;un autre programme, que Numbrook laisse telle quelle. Déplace ce fichier pour que l&apos;historique y soit de nouveau gardé.</translation>
    </message>
    <message>
        <source>The history file was damaged. It was kept as %1, and what could still be read of it was copied into a new one.</source>
        <translation>Le fichier d&apos;historique était abîmé. Il a été gardé sous le nom %1, et ce qui pouvait encore en être lu a été copié dans un nouveau.</translation>
    </message>
</context>
<context>
    <name>numbrook::OperationChoiceScreen</name>
    <message>
        <source>You did not select any option.  Select one by point and click on the white square box in front of desired option.</source>
        <translation>Tu n’as rien choisi. Clique sur la case blanche devant ce que tu veux faire.</translation>
    </message>
</context>
<context>
    <name>numbrook::ProblemFamilies</name>
    <message>
        <source>+ negative numbers</source>
        <translation>+ nombres négatifs</translation>
    </message>
    <message>
        <source>+ within 10</source>
        <translation>+ jusqu&apos;à 10</translation>
    </message>
    <message>
        <source>+ within 20 without crossing ten</source>
        <translation>+ jusqu&apos;à 20 sans passer la dizaine</translation>
    </message>
    <message>
        <source>+ crossing ten</source>
        <translation>+ en passant la dizaine</translation>
    </message>
    <message>
        <source>+ bigger numbers</source>
        <translation>+ grands nombres</translation>
    </message>
    <message>
        <source>- negative numbers</source>
        <translation>- nombres négatifs</translation>
    </message>
    <message>
        <source>- within 10</source>
        <translation>- jusqu&apos;à 10</translation>
    </message>
    <message>
        <source>- within 20 without crossing ten</source>
        <translation>- jusqu&apos;à 20 sans passer la dizaine</translation>
    </message>
    <message>
        <source>- crossing ten</source>
        <translation>- en passant la dizaine</translation>
    </message>
    <message>
        <source>- bigger numbers</source>
        <translation>- grands nombres</translation>
    </message>
    <message>
        <source>x negative numbers</source>
        <translation>x nombres négatifs</translation>
    </message>
    <message>
        <source>x0 and x1</source>
        <translation>x0 et x1</translation>
    </message>
    <message>
        <source>x%1</source>
        <translation>x%1</translation>
    </message>
    <message>
        <source>x bigger numbers</source>
        <translation>x grands nombres</translation>
    </message>
    <message>
        <source>÷ negative numbers</source>
        <translation>÷ nombres négatifs</translation>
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
        <translation>÷ grands nombres</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressQueries</name>
    <message>
        <source>(no name)</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>Type a name first.</source>
        <translation>Écris d&apos;abord un nom.</translation>
    </message>
    <message>
        <source>The history cannot be changed: </source>
        <translation>L&apos;historique ne peut pas être modifié&#xa0;: </translation>
    </message>
    <message>
        <source>The name could not be given: </source>
        <translation>Le nom n&apos;a pas pu être donné&#xa0;: </translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no, left early</source>
        <translation>non, arrêtée avant la fin</translation>
    </message>
    <message>
        <source>practice</source>
        <translation>entraînement</translation>
    </message>
    <message>
        <source>Choose a pupil first.</source>
        <translation>Choisissez d’abord un élève.</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressReader</name>
    <message>
        <source>The class server did not answer in time, so only this computer&apos;s sessions are shown.</source>
        <translation>Le serveur de la classe n&apos;a pas répondu à temps&#xa0;: seules les séances de cet ordinateur sont montrées.</translation>
    </message>
    <message>
        <source>The class server&apos;s history could not be read (%1), so only this computer&apos;s sessions are shown.</source>
        <translation>L&apos;historique du serveur de la classe n&apos;a pas pu être lu (%1)&#xa0;: seules les séances de cet ordinateur sont montrées.</translation>
    </message>
    <message>
        <source>The name could not be given: the class server did not answer in time.</source>
        <translation>Le nom n&apos;a pas pu être donné&#xa0;: le serveur de la classe n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>Only this computer&apos;s sessions are shown: %1</source>
        <translation>Seules les séances de cet ordinateur sont montrées&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>numbrook::ProgressWindow</name>
    <message>
        <source>Numbrook progress</source>
        <translation>Progrès Numbrook</translation>
    </message>
    <message>
        <source>What happened to the history</source>
        <translation>Ce qui est arrivé à l&apos;historique</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Élève</translation>
    </message>
    <message>
        <source>Percentage of each session</source>
        <translation>Pourcentage de chaque séance</translation>
    </message>
    <message>
        <source>Percentage of each session over time</source>
        <translation>Pourcentage de chaque séance au fil du temps</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Séances</translation>
    </message>
    <message>
        <source>Problems missed most often</source>
        <translation>Questions le plus souvent ratées</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Posées</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Ratées</translation>
    </message>
    <message>
        <source>Missed problems</source>
        <translation>Questions ratées</translation>
    </message>
    <message>
        <source>Name for the chosen sessions</source>
        <translation>Nom pour les séances choisies</translation>
    </message>
    <message>
        <source>&amp;Give them this name</source>
        <translation>&amp;Donner ce nom</translation>
    </message>
    <message>
        <source>Give the chosen sessions this name</source>
        <translation>Donner ce nom aux séances choisies</translation>
    </message>
    <message>
        <source>&amp;Practise missed problems</source>
        <translation type="vanished">&amp;Refaire les questions ratées</translation>
    </message>
    <message>
        <source>Practise missed problems</source>
        <translation type="vanished">Refaire les questions ratées</translation>
    </message>
    <message>
        <source>&amp;Practise due problems</source>
        <translation>&amp;Réviser les questions à revoir</translation>
    </message>
    <message>
        <source>Practise due problems</source>
        <translation>Réviser les questions à revoir</translation>
    </message>
    <message>
        <source>Problems learnt, learning and due today</source>
        <translation>Questions acquises, en cours et à revoir aujourd’hui</translation>
    </message>
    <message>
        <source>When problems fall due</source>
        <translation>Quand les questions sont à revoir</translation>
    </message>
    <message>
        <source>Learnt: %1   Learning: %2   Due today: %3</source>
        <translation>Acquis : %1   En cours : %2   À revoir aujourd’hui : %3</translation>
    </message>
    <message>
        <source>Choose a pupil to practise their due problems.</source>
        <translation>Choisissez un élève pour réviser ses questions à revoir.</translation>
    </message>
    <message>
        <source>Nothing is due; the next problem falls due on %1.</source>
        <translation>Rien à revoir ; la prochaine question sera à revoir le %1.</translation>
    </message>
    <message>
        <source>Nothing is due.</source>
        <translation>Rien à revoir.</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Close the progress window</source>
        <translation>Fermer la fenêtre des progrès</translation>
    </message>
    <message>
        <source>P&amp;upil:</source>
        <translation>&amp;Élève&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Sessions:</source>
        <translation>&amp;Séances&#xa0;:</translation>
    </message>
    <message>
        <source>Problems &amp;missed most often:</source>
        <translation>&amp;Questions le plus souvent ratées&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Name for the chosen sessions:</source>
        <translation>&amp;Nom pour les séances choisies&#xa0;:</translation>
    </message>
    <message>
        <source>The history could not be read (%1).</source>
        <translation>L&apos;historique n&apos;a pas pu être lu (%1).</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>il n&apos;est pas ouvert</translation>
    </message>
    <message>
        <source>All pupils</source>
        <translation>Tous les élèves</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Comptage en cours...</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finie</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Pas encore de séance</translation>
    </message>
    <message>
        <source>Nothing missed.</source>
        <translation>Rien de raté.</translation>
    </message>
    <message>
        <source>Reading the class record…</source>
        <translation>Lecture de l&apos;historique de la classe…</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 dès %2</translation>
    </message>
    <message numerus="yes">
        <source>Sessions shown: %n; the last at %1</source>
        <translation>
            <numerusform>%n séance, à %1</numerusform>
            <numerusform>%n séances, la dernière à %1</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Forget this pupil…</source>
        <translation>&amp;Oublier cet élève…</translation>
    </message>
    <message>
        <source>Forget the chosen pupil</source>
        <translation>Oublier l’élève choisi</translation>
    </message>
    <message>
        <source>&amp;Delete the whole history…</source>
        <translation>Effacer &amp;tout l’historique…</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer</source>
        <translation>Effacer tout l’historique de cet ordinateur</translation>
    </message>
    <message>
        <source>Forget this pupil</source>
        <translation>Oublier cet élève</translation>
    </message>
    <message>
        <source>Forget %1? Every session and answer of %1 is removed from this computer&apos;s history, and from the class server where this account may delete. Other computers&apos; history files keep their copies.</source>
        <translation>Oublier %1 ? Chaque séance et chaque réponse de %1 est supprimée de l’historique de cet ordinateur, et du serveur de la classe là où ce compte a le droit de supprimer. Les fichiers d’historique des autres ordinateurs gardent leurs copies.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Delete the whole history</source>
        <translation>Effacer tout l’historique</translation>
    </message>
    <message>
        <source>Delete the whole history of this computer? Every session and answer kept here is removed: the history file&apos;s sessions, the sessions waiting for the class server, the file of records waiting beside the history and the damaged copies kept aside. The class server is not touched.</source>
        <translation>Effacer tout l’historique de cet ordinateur ? Chaque séance et chaque réponse gardée ici est supprimée : les séances du fichier d’historique, les séances qui attendent le serveur de la classe, le fichier des enregistrements en attente à côté de l’historique et les copies endommagées mises de côté. Le serveur de la classe n’est pas touché.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>One pupil or the class</source>
        <translation>Un élève ou la classe</translation>
    </message>
    <message>
        <source>&amp;One pupil</source>
        <translation>&amp;Un élève</translation>
    </message>
    <message>
        <source>Cl&amp;ass</source>
        <translation>Cl&amp;asse</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Imprimer le bilan</translation>
    </message>
    <message>
        <source>class report.pdf</source>
        <translation>bilan de la classe.pdf</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Le bilan a été enregistré sous %1.</translation>
    </message>
    <message>
        <source>Class average per day</source>
        <translation>Moyenne de la classe par jour</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xporter…</translation>
    </message>
    <message>
        <source>Export the history as a CSV file</source>
        <translation>Exporter l’historique dans un fichier CSV</translation>
    </message>
    <message>
        <source>The history was saved as %1.</source>
        <translation>L’historique a été enregistré sous %1.</translation>
    </message>
    <message>
        <source>The history could not be exported (%1).</source>
        <translation>L’historique n’a pas pu être exporté (%1).</translation>
    </message>
    <message>
        <source>One line per session (*.csv)</source>
        <translation>Une ligne par séance (*.csv)</translation>
    </message>
    <message>
        <source>One line per card (*.csv)</source>
        <translation>Une ligne par carte (*.csv)</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Exporter l’historique</translation>
    </message>
    <message>
        <source>history.csv</source>
        <translation>historique.csv</translation>
    </message>
    <message>
        <source>Counting each pupil&apos;s problems…</source>
        <translation>Comptage des questions de chaque élève…</translation>
    </message>
</context>
<context>
    <name>numbrook::QtMessageBox</name>
    <message>
        <source>Question mark</source>
        <translation>Point d&apos;interrogation</translation>
    </message>
</context>
<context>
    <name>numbrook::ReinitialDialog</name>
    <message>
        <source>Numbrook randomly displays math problems with numbers between the largest and smallest number that you enter now.
Enter the largest number, between -999 and 999, then select OK to continue.</source>
        <translation>Numbrook te pose des questions avec des nombres entre le plus grand et le plus petit nombre que tu vas taper.
Tape le plus grand nombre, de -999 à 999, puis clique sur OK.</translation>
    </message>
    <message>
        <source>Enter the smallest number, between -999 and  %1, then select OK to continue.</source>
        <translation>Tape le plus petit nombre, de -999 à %1, puis clique sur OK.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>Les réglages n’ont pas pu être enregistrés&#xa0;: %1</translation>
    </message>
    <message>
        <source>HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN %1 AND %2.</source>
        <translation>À COMBIEN DE QUESTIONS VEUX-TU RÉPONDRE DANS CETTE SÉANCE&#xa0;?  TAPE UN NOMBRE DE %1 À %2.</translation>
    </message>
</context>
<context>
    <name>numbrook::ResultsScreen</name>
    <message>
        <source>Print certificate</source>
        <translation>Imprimer le diplôme</translation>
    </message>
    <message>
        <source>Next: another session or the end</source>
        <translation>Suivant&#xa0;: une autre séance ou la fin</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nom&#xa0;: %1</translation>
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
        <translation>TU AS %1, TA NOTE&#xa0;:</translation>
    </message>
    <message>
        <source>GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>BIEN ESSAYÉ, TU FERAS MIEUX LA PROCHAINE FOIS. ON FAIT UNE AUTRE SÉANCE.</translation>
    </message>
    <message>
        <source>VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.</source>
        <translation>PRESQUE&#xa0;! TU FERAS ENCORE MIEUX LA PROCHAINE FOIS. ON FAIT UNE AUTRE SÉANCE.</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <comment>elapsed time: hours, minutes, seconds</comment>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>TOTAL TIME ELAPSED : %1</source>
        <translation>TEMPS PASSÉ&#xa0;: %1</translation>
    </message>
    <message>
        <source>TOTAL NUMBER OF QUESTION : %1</source>
        <translation>NOMBRE DE QUESTIONS&#xa0;: %1</translation>
    </message>
    <message>
        <source>TODAY&apos;S DATE : %1</source>
        <translation>DATE DU JOUR&#xa0;: %1</translation>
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
        <translation>Aucune imprimante n’a pu servir, alors le diplôme a été enregistré en fichier PDF&#xa0;:
</translation>
    </message>
    <message>
        <source>The printer did not answer, so the certificate was saved as a PDF file:
</source>
        <translation>L’imprimante n’a pas répondu, alors le diplôme a été enregistré en fichier PDF&#xa0;:
</translation>
    </message>
    <message>
        <source>The printer would not print the certificate, so it was saved as a PDF file:
</source>
        <translation>L’imprimante n’a pas voulu imprimer le diplôme, alors il a été enregistré en fichier PDF&#xa0;:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and there is no home folder to save it in.</source>
        <translation>Le diplôme n’a pas pu être imprimé, et il n’y a pas de dossier personnel où l’enregistrer.</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and the folder to save it in could not be made:
</source>
        <translation>Le diplôme n’a pas pu être imprimé, et le dossier où l’enregistrer n’a pas pu être créé&#xa0;:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed, and it could not be saved as a PDF file:
</source>
        <translation>Le diplôme n’a pas pu être imprimé, ni enregistré en fichier PDF&#xa0;:
</translation>
    </message>
    <message>
        <source>The certificate could not be printed: the window has nothing to print.</source>
        <translation>Le diplôme n’a pas pu être imprimé&#xa0;: la fenêtre n’a rien à imprimer.</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Question %1 sur %2</translation>
    </message>
    <message>
        <source>Please enter your name</source>
        <translation>Tape ton nom, s’il te plaît</translation>
    </message>
    <message>
        <source>PLEASE ENTER YOUR NAME FOR THE CERTIFICATE</source>
        <translation>TAPE TON NOM POUR LE DIPLÔME, S’IL TE PLAÎT</translation>
    </message>
    <message>
        <source>ENTER YOUR NAME</source>
        <translation>TON NOM</translation>
    </message>
    <message>
        <source>Do you want to run another session?</source>
        <translation>Tu veux faire une autre séance&#xa0;?</translation>
    </message>
</context>
<context>
    <name>numbrook::SessionSettingsStore</name>
    <message>
        <source>the value %1 is out of range</source>
        <translation>la valeur %1 est trop grande ou trop petite</translation>
    </message>
</context>
<context>
    <name>numbrook::SessionTableModel</name>
    <message>
        <source>Id</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finie</translation>
    </message>
    <message>
        <source>Pupil</source>
        <translation>Élève</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Opérations</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Posées</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Justes</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complète</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>numbrook::SettingsFile</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 n’est pas un fichier normal</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 est un lien symbolique</translation>
    </message>
    <message>
        <source>there is no configuration folder to keep the settings in</source>
        <translation>il n’y a pas de dossier pour garder les réglages</translation>
    </message>
</context>
<context>
    <name>numbrook::TitleStrip</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>numbrook::WelcomeScreen</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Numbrook welcome banner</source>
        <translation>Bannière de bienvenue de Numbrook</translation>
    </message>
    <message>
        <source>Progress...</source>
        <translation>Progrès...</translation>
    </message>
</context>
<context>
    <name>startfrm</name>
    <message>
        <source>WELCOME   TO   Ostrel Software</source>
        <translation>BIENVENUE   CHEZ   Ostrel Software</translation>
    </message>
</context>
</TS>
