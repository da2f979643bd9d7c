<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>tavo::BoardAccess</name>
    <message>
        <source>Spielbrett</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Leertaste würfelt; 1 bis 4, oder die Pfeiltasten und Eingabe, ziehen eine Figur; Tab führt zur Chat-Eingabe.</source>
        <translation>Space throws; 1 to 4, or the arrow keys and Return, move a piece; Tab leads to the chat input.</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>%1, im Ziel</source>
        <translation>%1, home</translation>
    </message>
    <message>
        <source>%1, Figur %2</source>
        <translation>%1, piece %2</translation>
    </message>
    <message>
        <source>Haus von %1, Platz %2</source>
        <translation>House of %1, place %2</translation>
    </message>
    <message>
        <source>Ziel von %1, Feld %2</source>
        <translation>Goal of %1, field %2</translation>
    </message>
    <message>
        <source>Feld %1, Startfeld von %2</source>
        <translation>Field %1, start field of %2</translation>
    </message>
    <message>
        <source>Feld %1</source>
        <translation>Field %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, zieht nach %1</source>
        <translation>, moves to %1</translation>
    </message>
    <message>
        <source>, schlägt %1</source>
        <translation>, captures %1</translation>
    </message>
    <message>
        <source>am Zug</source>
        <translation>to move</translation>
    </message>
    <message>
        <source>hat eine %1 gewürfelt</source>
        <translation>threw a %1</translation>
    </message>
    <message>
        <source>zuletzt eine %1</source>
        <translation>last threw a %1</translation>
    </message>
    <message>
        <source>wartet</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>Computer, %1</source>
        <translation>computer, %1</translation>
    </message>
    <message>
        <source>Rot würfeln</source>
        <translation>Throw for red</translation>
    </message>
    <message>
        <source>Blau würfeln</source>
        <translation>Throw for blue</translation>
    </message>
    <message>
        <source>Gelb würfeln</source>
        <translation>Throw for yellow</translation>
    </message>
    <message>
        <source>Grün würfeln</source>
        <translation>Throw for green</translation>
    </message>
</context>
<context>
    <name>tavo::CAboutDlg</name>
    <message>
        <source>Hilfe/Info</source>
        <translation>Help/Info</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bei Fragen, Anregungen oder Problemen besuche bitte die Homepage des Spiels</source>
        <translation>For questions, suggestions or problems please visit the game&apos;s home page</translation>
    </message>
    <message>
        <source>Dort findest Du auch eine ausführliche Dokumentation zum Netzwerkspiel u.v.m.</source>
        <translation>There you will also find detailed documentation of network play and much more.</translation>
    </message>
</context>
<context>
    <name>tavo::CBackground</name>
    <message>
        <source>Bitmaps (*.bmp *.dib)</source>
        <translation>Bitmaps (*.bmp *.dib)</translation>
    </message>
    <message>
        <source>Fehler beim Laden des Hintergrund-Bitmaps</source>
        <translation>Error loading the background bitmap</translation>
    </message>
</context>
<context>
    <name>tavo::CBoardKeys</name>
    <message>
        <source>Figur %1 steht noch im Haus.</source>
        <translation>Piece %1 is still in the house.</translation>
    </message>
    <message>
        <source>Figur %1 ist schon im Ziel.</source>
        <translation>Piece %1 is already home.</translation>
    </message>
    <message>
        <source>Gerade ist niemand an diesem Computer am Zug.</source>
        <translation>It is nobody&apos;s turn at this computer right now.</translation>
    </message>
    <message>
        <source>Zuerst eine Figur ziehen: mit 1 bis 4 oder den Pfeiltasten und Eingabe.</source>
        <translation>Move a piece first: with 1 to 4, or the arrow keys and Return.</translation>
    </message>
    <message>
        <source>Zuerst würfeln: Leertaste oder Eingabe.</source>
        <translation>Throw first: Space or Return.</translation>
    </message>
    <message>
        <source>Mit den Pfeiltasten eine Figur wählen, dann Eingabe.</source>
        <translation>Choose a piece with the arrow keys, then Return.</translation>
    </message>
    <message>
        <source>Einen Tipp gibt es nur, wenn an diesem Computer eine Figur zu ziehen ist.</source>
        <translation>A hint is given only when a piece is to be moved at this computer.</translation>
    </message>
    <message>
        <source>Tipp: Figur %1 ziehen – anklicken oder Eingabe.</source>
        <translation>Hint: move piece %1 – click it or press Return.</translation>
    </message>
</context>
<context>
    <name>tavo::CChatCommands</name>
    <message>
        <source>TAVO-OPEN</source>
        <translation>TAVO-OPEN</translation>
    </message>
    <message>
        <source>Server konnte nicht geöffnet werden.</source>
        <translation>The server could not be opened.</translation>
    </message>
    <message>
        <source>Du bist an keinem Netzwerkspiel beteiligt.

Bestimmte Befehle sowie Chatten sind nur im Server- oder Client-Modus möglich.</source>
        <translation>You are not taking part in a network game.

Some commands, and chatting, work only in server or client mode.</translation>
    </message>
    <message>
        <source>Client-Kick</source>
        <translation>Client kick</translation>
    </message>
    <message>
        <source>Keine gültige Clientnummer!</source>
        <translation>Not a valid client number!</translation>
    </message>
    <message>
        <source>Unter dieser Clientnummer ist kein Spieler angemeldet.</source>
        <translation>No player is logged in under this client number.</translation>
    </message>
    <message>
        <source>TAVO-Whois</source>
        <translation>TAVO-Whois</translation>
    </message>
    <message>
        <source>Dieser Befehl wird nur von Servern verwendet.</source>
        <translation>This command is used by servers only.</translation>
    </message>
    <message>
        <source>Keine Clients angemeldet.</source>
        <translation>No clients logged in.</translation>
    </message>
    <message>
        <source>Du hast einen ungültigen Befehl eingegeben.

Unter %1 findest Du alle TAVO-Befehle.
Mit dem &quot;Netzwerk-Menue&quot; kommt man aber einfacher zum Ziel.</source>
        <translation>You entered an invalid command.

All TAVO commands are listed at %1.
The &quot;Network&quot; menu is the easier way, though.</translation>
    </message>
</context>
<context>
    <name>tavo::CClientLink</name>
    <message>
        <source>Verbindungsversuch abgebrochen.</source>
        <translation>Connection attempt cancelled.</translation>
    </message>
    <message>
        <source>Du hast das Spiel verlassen.</source>
        <translation>You have left the game.</translation>
    </message>
    <message>
        <source>Die Liste der öffentlichen Server</source>
        <translation>The list of public servers</translation>
    </message>
    <message>
        <source>

Mit einer Adresse, die Du kennst, kannst Du Dich trotzdem verbinden.</source>
        <translation>

You can still connect to an address you know.</translation>
    </message>
    <message>
        <source>Suche nach Server...bitte warten...</source>
        <translation>Looking for the server...please wait...</translation>
    </message>
    <message>
        <source>TAVO [Onlinespiel]</source>
        <translation>TAVO [Online game]</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server ist abgebrochen.

Willst Du dich mit demselben Namen wieder mit dem Server verbinden?</source>
        <translation>The connection to the server was lost.

Do you want to connect to the server again under the same name?</translation>
    </message>
    <message>
        <source>Verbinde mit Server...bitte warten...</source>
        <translation>Connecting to the server...please wait...</translation>
    </message>
</context>
<context>
    <name>tavo::CConnectAttempt</name>
    <message>
        <source>TAVO [Anmeldung fehlgeschlagen]</source>
        <translation>TAVO [Login failed]</translation>
    </message>
    <message>
        <source>Der angegebene Server &quot;%1&quot;
ist nicht erreichbar oder existiert nicht.

Bitte überprüfe deine Eingabe auf Richtigkeit.</source>
        <translation>The server &quot;%1&quot;
cannot be reached or does not exist.

Please check what you entered.</translation>
    </message>
    <message>
        <source>Verbinde mit Server...bitte warten...</source>
        <translation>Connecting to the server...please wait...</translation>
    </message>
    <message>
        <source>Die angegebene Server-Adresse &quot;%1&quot; existiert,
stellt jedoch keinen TAVO-Service zur Verfügung.

Bitte überprüfe deine Eingabe auf Richtigkeit.</source>
        <translation>The server address &quot;%1&quot; exists,
but offers no TAVO service.

Please check what you entered.</translation>
    </message>
    <message>
        <source>Verbindung konnte nicht hergestellt werden.</source>
        <translation>The connection could not be made.</translation>
    </message>
</context>
<context>
    <name>tavo::CConnectDlg</name>
    <message>
        <source>Verbinden mit Server</source>
        <translation>Connect to server</translation>
    </message>
    <message>
        <source>Server-Adresse (IP oder Domain):</source>
        <translation>Server address (IP or domain):</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Serverliste:</source>
        <translation>Server list:</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Spieler</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Lokales Netzwerk:</source>
        <translation>Local network:</translation>
    </message>
    <message>
        <source>Ohne den Avahi-Dienst keine Suche im lokalen Netzwerk.</source>
        <translation>Without the Avahi service there is no search on the local network.</translation>
    </message>
    <message>
        <source>Ping &lt; 1000ms</source>
        <translation>Ping &lt; 1000ms</translation>
    </message>
    <message>
        <source>Ping &lt; 2000ms</source>
        <translation>Ping &lt; 2000ms</translation>
    </message>
    <message>
        <source>Ping &lt; 6000ms</source>
        <translation>Ping &lt; 6000ms</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>abgesperrt oder voll</source>
        <translation>locked or full</translation>
    </message>
    <message>
        <source>nur für registrierte Spieler</source>
        <translation>registered players only</translation>
    </message>
    <message>
        <source>anonym anmelden</source>
        <translation>log in anonymously</translation>
    </message>
    <message>
        <source>Nickname:</source>
        <translation>Nickname:</translation>
    </message>
    <message>
        <source>Kennwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Die nicht anonyme Anmeldung ist nur möglich, wenn Du mit dem Internet verbunden bist.</source>
        <translation>Logging in with a nickname works only while you are connected to the internet.</translation>
    </message>
    <message>
        <source>Zur Registrierung</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>TAVO [Serverliste]</source>
        <translation>TAVO [Server list]</translation>
    </message>
    <message>
        <source>Die Serverliste konnte nicht abgerufen werden.

Bitte prüfe nach, ob Du mit dem Internet verbunden bist.</source>
        <translation>The server list could not be fetched.

Please check whether you are connected to the internet.</translation>
    </message>
    <message>
        <source>Es wurden keine aktiven, öffentlichen Server gefunden.

Möchtest Du jetzt selber einen Server starten?</source>
        <translation>No active public servers were found.

Would you like to start a server yourself?</translation>
    </message>
    <message>
        <source>TAVO [Authentifizierung]</source>
        <translation>TAVO [Authentication]</translation>
    </message>
    <message>
        <source>Ein Nickname darf keine Sonderzeichen enthalten.</source>
        <translation>A nickname must not contain special characters.</translation>
    </message>
    <message>
        <source>Ein Nickname muß zwischen 2 und 20 Zeichen lang sein.</source>
        <translation>A nickname must be between 2 and 20 characters long.</translation>
    </message>
    <message>
        <source>Ein Kennwort muss mindestens 4 Zeichen lang sein.</source>
        <translation>A password must be at least 4 characters long.</translation>
    </message>
    <message>
        <source>Serverliste</source>
        <translation>Server list</translation>
    </message>
    <message>
        <source>Lokales Netzwerk</source>
        <translation>Local network</translation>
    </message>
</context>
<context>
    <name>tavo::CGame</name>
    <message>
        <source> hat das Spiel gewonnen! Herzlichen Glückwunsch!</source>
        <translation> has won the game! Congratulations!</translation>
    </message>
    <message>
        <source> hat alle Figuren nach Hause gebracht!</source>
        <translation> has brought all pieces home!</translation>
    </message>
    <message>
        <source>Spiel wurde gestartet. </source>
        <translation>The game has started. </translation>
    </message>
    <message>
        <source> beginnt.</source>
        <translation> begins.</translation>
    </message>
    <message>
        <source>Alle Figuren wurden sicher ins Ziel gezogen!</source>
        <translation>All pieces have safely reached home!</translation>
    </message>
    <message>
        <source> spielt jetzt auch mit.</source>
        <translation> now plays along.</translation>
    </message>
    <message>
        <source> kann jetzt nur noch chatten.</source>
        <translation> can only chat now.</translation>
    </message>
    <message>
        <source> spielt jetzt wieder mit.</source>
        <translation> plays again now.</translation>
    </message>
    <message>
        <source> macht eine kurze Pause.</source>
        <translation> is taking a short break.</translation>
    </message>
    <message>
        <source> hat das Spiel betreten.</source>
        <translation> has joined the game.</translation>
    </message>
    <message>
        <source> hat das Spiel verlassen.</source>
        <translation> has left the game.</translation>
    </message>
    <message>
        <source> wurde vom Server gekickt.</source>
        <translation> was kicked by the server.</translation>
    </message>
    <message>
        <source> wurde von </source>
        <translation> was kicked by </translation>
    </message>
    <message>
        <source> gekickt.</source>
        <translation>.</translation>
    </message>
    <message>
        <source> heißt jetzt </source>
        <translation> is now called </translation>
    </message>
    <message>
        <source> [Member]</source>
        <translation> [Member]</translation>
    </message>
</context>
<context>
    <name>tavo::CLanList</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Spieler</source>
        <translation>Players</translation>
    </message>
</context>
<context>
    <name>tavo::CNickChange</name>
    <message>
        <source>Ein Nickname darf keine Sonderzeichen enthalten.</source>
        <translation>A nickname must not contain special characters.</translation>
    </message>
    <message>
        <source>Ein Nickname muß mindestens 2 Zeichen lang sein.</source>
        <translation>A nickname must be at least 2 characters long.</translation>
    </message>
    <message>
        <source>Ein Nickname muss mindestens 2 Zeichen lang sein.</source>
        <translation>A nickname must be at least 2 characters long.</translation>
    </message>
    <message>
        <source>Eine Änderung in schon angemeldete Nicknamen ist nicht möglich.</source>
        <translation>You cannot change to a nickname that is already logged in.</translation>
    </message>
    <message>
        <source>Eine Änderung in schon bestehende Namen ist nicht möglich.</source>
        <translation>You cannot change to a name that is already taken.</translation>
    </message>
</context>
<context>
    <name>tavo::CNickDlg</name>
    <message>
        <source>Nickname:</source>
        <translation>Nickname:</translation>
    </message>
    <message>
        <source>Server-Name:</source>
        <translation>Server name:</translation>
    </message>
    <message>
        <source>Kennwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Nickänderung</source>
        <translation>Change nickname</translation>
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
        <source>Zu deinem registrierten Nicknamen bekommst Du auch eine eigene kleine Homepage und kannst dann Punkte für dein persönliches TAVO-Konto erspielen.</source>
        <translation>With a registered nickname you also get a small home page of your own and can earn points for your personal TAVO account.</translation>
    </message>
    <message>
        <source>Zur Registrierung</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Ein Servername muss zwischen 4 und 25 Zeichen lang sein.</source>
        <translation>A server name must be between 4 and 25 characters long.</translation>
    </message>
    <message>
        <source>TAVO [Unzulässiger Servername]</source>
        <translation>TAVO [Invalid server name]</translation>
    </message>
    <message>
        <source>Ein Servename darf keine Sonderzeichen enthalten.</source>
        <translation>A server name must not contain special characters.</translation>
    </message>
    <message>
        <source>TAVO [Authentifizierung]</source>
        <translation>TAVO [Authentication]</translation>
    </message>
    <message>
        <source>Der Nickname konnte nicht authentifiziert werden.</source>
        <translation>The nickname could not be authenticated.</translation>
    </message>
</context>
<context>
    <name>tavo::CNoticeBoxes</name>
    <message>
        <source>TAVO [Fehler]</source>
        <translation>TAVO [Error]</translation>
    </message>
    <message>
        <source>Die Socketinitialisierung ist fehlgeschlagen.

Pro Computer kann immer nur ein Server geöffnet werden.</source>
        <translation>Initialising the sockets failed.

Only one server can be open on a computer at a time.</translation>
    </message>
    <message>
        <source>TAVO [Onlinespiel]</source>
        <translation>TAVO [Online game]</translation>
    </message>
    <message>
        <source>Server konnte nicht geöffnet werden! - Code 1</source>
        <translation>The server could not be opened! - Code 1</translation>
    </message>
    <message>
        <source>TAVO [Computergeschwindigkeit]</source>
        <translation>TAVO [Computer speed]</translation>
    </message>
    <message>
        <source>Für öffentliche Onlinespiele beträgt die maximal erlaubte
Geschwindigkeit der Computerspieler 500ms/Zug.

Die Geschwindigkeit wurde auf 500ms pro Zug gesetzt.</source>
        <translation>In public online games the highest speed allowed
for computer players is 500ms/move.

The speed has been set to 500ms per move.</translation>
    </message>
    <message>
        <source>TAVO [KI]</source>
        <translation>TAVO [AI]</translation>
    </message>
    <message>
        <source>In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer fahren zu lassen.</source>
        <translation>In an online game the computer cannot play for every player.</translation>
    </message>
    <message>
        <source>TAVO [Kritischer Netzwerkfehler]</source>
        <translation>TAVO [Critical network error]</translation>
    </message>
    <message>
        <source>Fehler beim Verbinden mit dem Client (Accept)</source>
        <translation>Error connecting with the client (Accept)</translation>
    </message>
    <message>
        <source>TAVO-Connect</source>
        <translation>TAVO-Connect</translation>
    </message>
    <message>
        <source>Du befindest dich wahrscheinlich hinter einem Router.

Um einen Server hinter Routern betreiben zu können,
müssen an diesem einige Einstellungen vorgenommen werden.
Hilfe zu diesem Thema findest Du unter %1

Der Server läuft jetzt nur im privaten Modus.</source>
        <translation>You are probably behind a router.

To run a server behind a router,
some of its settings have to be changed.
Help on this is at %1

The server now runs in private mode only.</translation>
    </message>
    <message>
        <source>Keine direkte Verbindung zum Internet vorhanden.
Oder Fehler beim Eintragen in die Serverliste.

Der Server läuft jetzt im privaten Modus.</source>
        <translation>No direct connection to the internet.
Or an error entering the server list.

The server now runs in private mode.</translation>
    </message>
    <message>
        <source>Update-Check</source>
        <translation>Update check</translation>
    </message>
    <message>
        <source>Die Datenbank ist momentan nicht erreichbar.

Bitte prüfe nach, ob Du mit dem Internet verbunden bist.</source>
        <translation>The database cannot be reached at the moment.

Please check whether you are connected to the internet.</translation>
    </message>
    <message>
        <source>Der Update-Check</source>
        <translation>The update check</translation>
    </message>
    <message>
        <source>Der Versions-Server ist momentan nicht erreichbar.

Bitte prüfe nach, ob Du mit dem Internet verbunden bist.</source>
        <translation>The version server cannot be reached at the moment.

Please check whether you are connected to the internet.</translation>
    </message>
    <message>
        <source>Es wurde keine aktuellere Version gefunden.</source>
        <translation>No newer version was found.</translation>
    </message>
    <message>
        <source>TAVO [Gästebuch]</source>
        <translation>TAVO [Guestbook]</translation>
    </message>
    <message>
        <source>Der Server befindet sich im privaten Modus.

Das Gästebuch dieses Spielers kann nicht aufgerufen werden.</source>
        <translation>The server is in private mode.

This player&apos;s guestbook cannot be opened.</translation>
    </message>
    <message>
        <source>Das Gästebuch dieses Spielers kann nicht aufgerufen werden.

Es handelt sich um keinen registrierten Nicknamen.</source>
        <translation>This player&apos;s guestbook cannot be opened.

The name is not a registered nickname.</translation>
    </message>
    <message>
        <source>Es wurde eine aktuellere Version gefunden:

	  %1

Soll die TAVO-Homepage geöffnet werden?</source>
        <translation>A newer version was found:

	  %1

Open the TAVO home page?</translation>
    </message>
</context>
<context>
    <name>tavo::COnlineServiceDlg</name>
    <message>
        <source>Online-Dienst</source>
        <translation>Online service</translation>
    </message>
    <message>
        <source>Der Web-Dienst führt die Liste der öffentlichen Server, meldet Nicknamen an, zählt die Punkte, hält die Gästebücher und kennt die neueste Version. Private Server und Server im lokalen Netzwerk brauchen ihn nicht.</source>
        <translation>The web service keeps the list of public servers, logs nicknames in, counts the points, holds the guestbooks and knows the newest version. Private servers and servers on the local network do not need it.</translation>
    </message>
    <message>
        <source>&amp;Adresse des Web-Dienstes (https://..., endet mit /):</source>
        <translation>&amp;Address of the web service (https://..., ending in /):</translation>
    </message>
    <message>
        <source>&amp;Zertifikat seiner Zertifizierungsstelle (PEM), nur für einen selbst betriebenen Dienst:</source>
        <translation>C&amp;ertificate of its authority (PEM), only for a service you run yourself:</translation>
    </message>
    <message>
        <source>&amp;Durchsuchen...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Ergebnis der Prüfung</source>
        <translation>Result of the check</translation>
    </message>
    <message>
        <source>&amp;Prüfen</source>
        <translation>&amp;Check</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 gibt hier schon etwas vor: Gespeichertes gilt bis zum Ende des Spiels, beim nächsten Start wieder die Umgebungsvariable.</source>
        <translation>%1 already sets this: what you save holds until the game ends; at the next start the environment variable holds again.</translation>
    </message>
    <message>
        <source>Zertifikate (*.pem *.crt);;Alle Dateien (*)</source>
        <translation>Certificates (*.pem *.crt);;All files (*)</translation>
    </message>
    <message>
        <source>Die Adresse muss mit https:// beginnen und einen Rechner nennen, etwa https://tavo.example.org:8443/.</source>
        <translation>The address must begin with https:// and name a host, such as https://tavo.example.org:8443/.</translation>
    </message>
    <message>
        <source>In %1 steht kein Zertifikat im PEM-Format.</source>
        <translation>%1 holds no certificate in PEM format.</translation>
    </message>
    <message>
        <source>Ohne Adresse bleiben die Online-Dienste aus: keine öffentlichen Server, keine Anmeldung mit Nickname, kein Update-Check.</source>
        <translation>Without an address the online services stay off: no public servers, no login with a nickname, no update check.</translation>
    </message>
    <message>
        <source>Frage %1 nach der neuesten Version...</source>
        <translation>Asking %1 for the newest version...</translation>
    </message>
    <message>
        <source>%1 antwortet nicht. Stimmen die Adresse und, für einen selbst betriebenen Dienst, das Zertifikat?</source>
        <translation>%1 does not answer. Are the address and, for a service you run yourself, the certificate right?</translation>
    </message>
    <message>
        <source>Unter %1 antwortet kein TAVO-Dienst: Er nennt keine Version.</source>
        <translation>No TAVO service answers at %1: it names no version.</translation>
    </message>
    <message>
        <source>Der Dienst antwortet. Die neueste Version ist %1.</source>
        <translation>The service answers. The newest version is %1.</translation>
    </message>
    <message>
        <source>Der Dienst antwortet. Diese Version ist die neueste.</source>
        <translation>The service answers. This version is the newest.</translation>
    </message>
    <message>
        <source>TAVO [Online-Dienst]</source>
        <translation>TAVO [Online service]</translation>
    </message>
    <message>
        <source>

Trotzdem speichern?</source>
        <translation>

Save it all the same?</translation>
    </message>
    <message>
        <source>Die Einstellung konnte nicht in %1 gespeichert werden; sie gilt bis zum Ende des Spiels.</source>
        <translation>The setting could not be saved in %1; it holds until the game ends.</translation>
    </message>
</context>
<context>
    <name>tavo::CRulesDlg</name>
    <message>
        <source>&lt;h2&gt;Spielregeln&lt;/h2&gt;
&lt;p&gt;Vier Farben – Rot, Blau, Gelb und Grün – bringen je vier Figuren aus ihrem Haus einmal um das
ganze Brett und in ihre eigene Zielreihe. Wer zuerst alle vier Figuren in der Zielreihe hat,
gewinnt; die anderen spielen weiter, bis alle im Ziel sind.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rules of the game&lt;/h2&gt;
&lt;p&gt;Four colours – red, blue, yellow and green – each bring four pieces out of their house once
around the whole board and into their own goal row. Whoever first has all four pieces in the goal
row wins; the others play on until everybody is home.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Das Brett&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Haus:&lt;/b&gt; die vier Felder in der Ecke einer Farbe. Rot wohnt unten links, Blau oben links,
Gelb oben rechts, Grün unten rechts. Neben jedem Haus liegt der Würfel der Farbe.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Startfeld:&lt;/b&gt; das farbig markierte Feld, auf das eine Figur aus dem Haus kommt. Rot startet
unten, Blau links, Gelb oben, Grün rechts.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Laufbahn:&lt;/b&gt; die 40 Felder des Kreuzes. Alle Figuren laufen im Uhrzeigersinn.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Zielreihe:&lt;/b&gt; die vier Felder einer Farbe, die zur Mitte zeigen. Nach einer ganzen Runde
biegt jede Figur in ihre eigene Zielreihe ab.&lt;/li&gt;
&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;The board&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;House:&lt;/b&gt; the four fields in a colour&apos;s corner. Red lives bottom left, blue top left,
yellow top right, green bottom right. Each colour&apos;s die lies beside its house.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Start field:&lt;/b&gt; the field marked in colour where a piece leaving the house arrives. Red
starts at the bottom, blue on the left, yellow at the top, green on the right.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Track:&lt;/b&gt; the 40 fields of the cross. All pieces run clockwise.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Goal row:&lt;/b&gt; a colour&apos;s four fields that point to the centre. After a whole round every
piece turns into its own goal row.&lt;/li&gt;
&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Würfeln&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;Zu Beginn darf jede Farbe würfeln: Wer zuerst auf seinen Würfel klickt, fängt an. Danach ist
reihum Rot, Blau, Gelb, Grün am Zug.&lt;/li&gt;
&lt;li&gt;Mit einer &lt;b&gt;Sechs&lt;/b&gt; kommt eine Figur aus dem Haus auf das Startfeld – das geschieht von
selbst, solange dort keine eigene Figur steht. Nach einer Sechs wird noch einmal gewürfelt.&lt;/li&gt;
&lt;li&gt;Stehen alle Figuren im Haus (oder ganz hinten im Ziel), hat man &lt;b&gt;drei Versuche&lt;/b&gt;, eine
Sechs zu würfeln. Kann sonst keine Figur ziehen, ist die nächste Farbe dran.&lt;/li&gt;
&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Throwing&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;At the start every colour may throw: whoever clicks their die first begins. After that red,
blue, yellow and green take turns.&lt;/li&gt;
&lt;li&gt;With a &lt;b&gt;six&lt;/b&gt; a piece comes out of the house onto the start field – that happens by
itself as long as no piece of its own stands there. After a six you throw again.&lt;/li&gt;
&lt;li&gt;When all pieces are in the house (or at the far end of the goal row), you have &lt;b&gt;three
tries&lt;/b&gt; to throw a six. If no piece can move otherwise, the next colour&apos;s turn begins.&lt;/li&gt;
&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ziehen&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;Nach dem Wurf wird eine Figur angeklickt; sie zieht so viele Felder weit, wie der Würfel zeigt.
Figuren, die ziehen dürfen, tragen einen Ring.&lt;/li&gt;
&lt;li&gt;Andere Figuren darf man überspringen, auch eigene. Auf einem Feld mit einer eigenen Figur darf
man aber nicht landen.&lt;/li&gt;
&lt;li&gt;Über das innerste Feld der Zielreihe hinaus geht es nicht: Eine Figur, die zu weit käme,
kann mit diesem Wurf nicht ziehen.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Schlagen:&lt;/b&gt; Landet eine Figur auf einer fremden Figur, muss diese zurück in ihr Haus.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Die Zeile unter dem Brett sagt immer, wer am Zug ist und was zu tun ist, und warum ein Klick
nichts bewirkt hat.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Moving&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;After the throw you click a piece; it moves as many fields as the die shows. Pieces that may
move wear a ring.&lt;/li&gt;
&lt;li&gt;You may jump over other pieces, your own too. But you may not land on a field with a piece of
your own.&lt;/li&gt;
&lt;li&gt;There is no going past the innermost field of the goal row: a piece that would go too far
cannot move with this throw.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Capturing:&lt;/b&gt; when a piece lands on another colour&apos;s piece, that one must go back to its
house.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;The line under the board always says whose turn it is and what to do, and why a click did
nothing.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Der Computer&lt;/h3&gt;
&lt;p&gt;Unter „Einstellungen &amp;gt; Spieler/Statistik...“ (oder mit einem Klick auf die Mitte des Bretts)
lässt sich für jede Farbe wählen, ob der Computer sie spielt, und wie schnell er zieht: die Zeit
in Millisekunden pro Zug, von 1 bis 60000 (anfangs 1000). Im öffentlichen Netzwerkspiel zieht der
Computer höchstens alle 500 ms. Der Dialog zeigt auch, wie oft jede Farbe welche Zahl gewürfelt
hat. Auch wenn alle Farben vom Computer gespielt werden, beginnt das Spiel erst mit einem Klick
auf einen Würfel.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;The computer&lt;/h3&gt;
&lt;p&gt;Under &quot;Settings &amp;gt; Players/Statistics...&quot; (or with a click on the centre of the board) you
choose for each colour whether the computer plays it, and how fast it moves: the time in
milliseconds per move, from 1 to 60000 (1000 at first). In a public network game the computer
moves at most every 500 ms. The dialog also shows how often each colour threw each number. Even
when the computer plays every colour, the game begins only with a click on a die.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Netzwerkspiel&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;Einer öffnet mit „Netzwerk &amp;gt; Server öffnen“ einen Server (privat oder öffentlich gelistet)
und spielt Grün. Bis zu drei andere verbinden sich mit „Verbinden mit Server...“ und spielen Rot,
Blau und Gelb. Der Server muss über TCP-Port 51286 erreichbar sein.&lt;/li&gt;
&lt;li&gt;Der Server startet das Spiel mit „Serverbefehle &amp;gt; Spiel starten mit“ und der Farbe, die
beginnt. Mit „Spielen erlauben“ entscheidet er, wer mitspielt und wer nur chattet; Farben ohne
Spieler übernimmt der Computer.&lt;/li&gt;
&lt;li&gt;Was in die Zeile unter dem Chat geschrieben wird, lesen alle Mitspieler. Über das Menü
„Sounds“ lassen sich kurze Rufe an alle schicken.&lt;/li&gt;
&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Network play&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;One player opens a server with &quot;Network &amp;gt; Open server&quot; (private or publicly listed) and
plays green. Up to three others connect with &quot;Connect to server...&quot; and play red, blue and
yellow. The server must be reachable on TCP port 51286.&lt;/li&gt;
&lt;li&gt;The server starts the game with &quot;Server commands &amp;gt; Start game with&quot; and the colour that
begins. With &quot;Allow to play&quot; it decides who plays along and who only chats; the computer takes
colours without a player.&lt;/li&gt;
&lt;li&gt;What you write into the line under the chat is read by everybody. The &quot;Sounds&quot; menu sends
short shouts to all.&lt;/li&gt;
&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Chat-Befehle&lt;/h3&gt;
&lt;table cellspacing=&quot;0&quot; cellpadding=&quot;2&quot;&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/open&lt;/b&gt;, &lt;b&gt;/popen&lt;/b&gt;&lt;/td&gt;&lt;td&gt;einen privaten oder öffentlichen Server öffnen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/connect ADRESSE&lt;/b&gt;&lt;/td&gt;&lt;td&gt;mit einem Server verbinden&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/start N&lt;/b&gt;&lt;/td&gt;&lt;td&gt;als Server das Spiel starten; N = 0 Rot, 1 Blau, 2 Gelb, 3 Grün
beginnt&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/k N&lt;/b&gt;&lt;/td&gt;&lt;td&gt;als Server den Spieler auf Platz N (0 Rot, 1 Blau, 2 Gelb)
entfernen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/who&lt;/b&gt;&lt;/td&gt;&lt;td&gt;als Server die Adressen der angemeldeten Spieler zeigen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/close&lt;/b&gt;&lt;/td&gt;&lt;td&gt;den Server schließen oder die Verbindung trennen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/cls&lt;/b&gt;&lt;/td&gt;&lt;td&gt;das Chatfenster leeren&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/update&lt;/b&gt;&lt;/td&gt;&lt;td&gt;nach einer neuen Version suchen&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;, &lt;b&gt;/?&lt;/b&gt;&lt;/td&gt;&lt;td&gt;die Adresse der Homepage zeigen&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;</source>
        <translation>&lt;h3&gt;Chat commands&lt;/h3&gt;
&lt;table cellspacing=&quot;0&quot; cellpadding=&quot;2&quot;&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/open&lt;/b&gt;, &lt;b&gt;/popen&lt;/b&gt;&lt;/td&gt;&lt;td&gt;open a private or a public server&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/connect ADDRESS&lt;/b&gt;&lt;/td&gt;&lt;td&gt;connect to a server&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/start N&lt;/b&gt;&lt;/td&gt;&lt;td&gt;as the server, start the game; N = 0 red, 1 blue, 2 yellow, 3 green
begins&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/k N&lt;/b&gt;&lt;/td&gt;&lt;td&gt;as the server, remove the player on seat N (0 red, 1 blue, 2
yellow)&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/who&lt;/b&gt;&lt;/td&gt;&lt;td&gt;as the server, show the addresses of the players logged in&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/close&lt;/b&gt;&lt;/td&gt;&lt;td&gt;close the server or disconnect&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/cls&lt;/b&gt;&lt;/td&gt;&lt;td&gt;empty the chat window&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/update&lt;/b&gt;&lt;/td&gt;&lt;td&gt;look for a new version&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;, &lt;b&gt;/?&lt;/b&gt;&lt;/td&gt;&lt;td&gt;show the address of the home page&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;</translation>
    </message>
    <message>
        <source>Spielregeln</source>
        <translation>Rules of the game</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Tastatur&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Leertaste&lt;/b&gt; oder &lt;b&gt;Eingabe&lt;/b&gt;: würfeln (für die Farbe, die am Zug ist; zu Beginn für
Rot).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;1&lt;/b&gt; bis &lt;b&gt;4&lt;/b&gt;: die Figur mit dieser Nummer ziehen – die Nummern stehen an den Figuren,
sobald eine gewählt werden muss.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Pfeiltasten&lt;/b&gt; wählen eine der Figuren, die ziehen dürfen, &lt;b&gt;Eingabe&lt;/b&gt; zieht sie.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;F4&lt;/b&gt; („Spiel &amp;gt; Tipp“) rahmt die Figur ein, die der Computer der Stufe „Meister“ ziehen
würde, wenn man an diesem Computer ziehen muss; &lt;b&gt;Eingabe&lt;/b&gt; zieht sie.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Tab&lt;/b&gt; wechselt zwischen Brett und Chat-Eingabe, &lt;b&gt;F10&lt;/b&gt; öffnet das Menü, &lt;b&gt;F1&lt;/b&gt;
diese Seite. Die Tasten der Menübefehle stehen im Menü.&lt;/li&gt;
&lt;li&gt;Mit einem Bildschirmleser: Die Zeile unter dem Brett wird bei jeder Änderung vorgelesen, jedes
Feld des Bretts sagt, was auf ihm steht, und wohin eine Figur zieht, und die Figur, die die
Pfeiltasten wählen, bekommt den Fokus.&lt;/li&gt;
&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Keyboard&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Space&lt;/b&gt; or &lt;b&gt;Return&lt;/b&gt;: throw (for the colour whose turn it is; at the start for
red).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;1&lt;/b&gt; to &lt;b&gt;4&lt;/b&gt;: move the piece with this number – the numbers stand beside the pieces
as soon as one must be chosen.&lt;/li&gt;
&lt;li&gt;The &lt;b&gt;arrow keys&lt;/b&gt; choose one of the pieces that may move, &lt;b&gt;Return&lt;/b&gt; moves it.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;F4&lt;/b&gt; (“Game &amp;gt; Hint”) frames the piece the computer at level “Master” would move,
when a piece must be moved at this computer; &lt;b&gt;Return&lt;/b&gt; moves it.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Tab&lt;/b&gt; goes between the board and the chat input, &lt;b&gt;F10&lt;/b&gt; opens the menu, &lt;b&gt;F1&lt;/b&gt;
this page. The keys of the menu commands are shown in the menu.&lt;/li&gt;
&lt;li&gt;With a screen reader: the line under the board is read out whenever it changes, every field of
the board says what stands on it and where a piece would go, and the piece the arrow keys choose
gets the focus.&lt;/li&gt;
&lt;/ul&gt;</translation>
    </message>
</context>
<context>
    <name>tavo::CServerAdmin</name>
    <message>
        <source>Ein Server wurde bereits geöffnet!</source>
        <translation>A server is already open!</translation>
    </message>
    <message>
        <source>Ein Client kann nicht gleichzeitig Server sein!</source>
        <translation>A client cannot be a server at the same time!</translation>
    </message>
    <message>
        <source>TAVO [Server öffnen]</source>
        <translation>TAVO [Open server]</translation>
    </message>
    <message>
        <source>Fehler beim Initialisieren. Code: 100
Starten des öffentlichen Servers fehlgeschlagen.

</source>
        <translation>Error initialising. Code: 100
Starting the public server failed.

</translation>
    </message>
    <message>
        <source>Ein öffentlicher Server</source>
        <translation>A public server</translation>
    </message>
    <message>
        <source>
Ein privater Server geht auch ohne.</source>
        <translation>
A private server works without it.</translation>
    </message>
    <message>
        <source>

Bitte eMail an: %1</source>
        <translation>

Please e-mail: %1</translation>
    </message>
    <message>
        <source>Öffentlichen Server erstellen</source>
        <translation>Create a public server</translation>
    </message>
    <message>
        <source>Der Server wurde geschlossen.</source>
        <translation>The server has been closed.</translation>
    </message>
</context>
<context>
    <name>tavo::CSettings</name>
    <message>
        <source>%1 braucht die Adresse des Web-Dienstes, und die ist nicht eingestellt.

Sie wird unter „Einstellungen &gt; Online-Dienst...“ eingestellt.</source>
        <translation>%1 needs the address of the web service, and none is set.

Set it under &quot;Settings &gt; Online service...&quot;.</translation>
    </message>
</context>
<context>
    <name>tavo::CStatsDlg</name>
    <message>
        <source>Spieler/Statistik</source>
        <translation>Players/Statistics</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Computergeschw.</source>
        <translation>Computer speed</translation>
    </message>
    <message>
        <source>Computer Spieler</source>
        <translation>Computer players</translation>
    </message>
    <message>
        <source>Insg.</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>ms / Zug</source>
        <translation>ms / move</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>TAVO</source>
        <translation>TAVO</translation>
    </message>
    <message>
        <source>Die Computergeschwindigkeit muß zwischen 1 und 60000 ms / Zug liegen!</source>
        <translation>The computer speed must be between 1 and 60000 ms / move!</translation>
    </message>
    <message>
        <source>Computergeschwindigkeit in ms pro Zug</source>
        <translation>Computer speed in ms per move</translation>
    </message>
</context>
<context>
    <name>tavo::CWelcomePanel</name>
    <message>
        <source>Willkommen bei TAVO</source>
        <translation>Welcome to TAVO</translation>
    </message>
    <message>
        <source>Gegen den Computer spielen</source>
        <translation>Play against the computer</translation>
    </message>
    <message>
        <source>Du spielst Rot, der Computer Blau, Gelb und Grün.</source>
        <translation>You play red, the computer blue, yellow and green.</translation>
    </message>
    <message>
        <source>Welche Farben der Computer spielt und wie schnell</source>
        <translation>Which colours the computer plays, and how fast</translation>
    </message>
    <message>
        <source>Vier Farben, ein Würfel: Wer zuerst alle vier Figuren aus dem Haus einmal um das Brett und ins Ziel bringt, gewinnt.</source>
        <translation>Four colours, one die: whoever first brings all four pieces out of the house, once round the board and into the goal, wins.</translation>
    </message>
    <message>
        <source>Ein Würfel oder die Leertaste beginnt: Wer zuerst würfelt, fängt an. Eine Sechs bringt eine Figur heraus.</source>
        <translation>A die or the space bar begins: whoever throws first starts. A six brings a piece out.</translation>
    </message>
    <message>
        <source>Tasten: Leertaste würfelt, 1 bis 4 ziehen die Figur mit dieser Nummer, Tab wechselt zwischen Brett und Chatzeile, F1 zeigt die Regeln.</source>
        <translation>Keys: Space throws, 1 to 4 move the piece of that number, Tab goes between the board and the chat line, F1 shows the rules.</translation>
    </message>
    <message>
        <source>Im Netzwerk: „Server öffnen“ (Alt+O) oder „Verbinden mit Server...“ (Alt+V); hier steht dann der Chat.</source>
        <translation>On the network: &quot;Open server&quot; (Alt+O) or &quot;Connect to server...&quot; (Alt+V); the chat then stands here.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Mensch</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Es spielen: %1</source>
        <translation>Playing: %1</translation>
    </message>
</context>
<context>
    <name>tavo::CWindowParts</name>
    <message>
        <source>Die Sprache konnte nicht in %1 gespeichert werden; sie gilt bis zum Ende des Spiels.</source>
        <translation>The language could not be saved in %1; it holds until the game ends.</translation>
    </message>
    <message>
        <source>Aktuelles Spiel wirklich beenden?</source>
        <translation>Really end the current game?</translation>
    </message>
    <message>
        <source>TAVO [KI]</source>
        <translation>TAVO [AI]</translation>
    </message>
    <message>
        <source>In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer fahren zu lassen.</source>
        <translation>In an online game the computer cannot play for every player.</translation>
    </message>
    <message>
        <source>TAVO [Sounds]</source>
        <translation>TAVO [Sounds]</translation>
    </message>
    <message>
        <source>Das Abspielen der Sounds muss im Menü aktiviert werden.
(Sounds-&gt;Sounds aktiviert anklicken)</source>
        <translation>Playing sounds must be switched on in the menu.
(click Sounds-&gt;Sounds on)</translation>
    </message>
    <message>
        <source>Die Sounddatei(en) wurde(n) nicht im Ordner

%1

gefunden. Möchtest Du jetzt die TAVO-Sounds (263kB) herunterladen?</source>
        <translation>The sound file(s) were not found in the folder

%1

Would you like to download the TAVO sounds (263kB) now?</translation>
    </message>
    <message>
        <source>TAVO [Sound Download]</source>
        <translation>TAVO [Sound download]</translation>
    </message>
    <message>
        <source>Für den Download der Sounds ist keine Adresse eingestellt (%1 in tavo.conf).</source>
        <translation>No address is set for downloading the sounds (%1 in tavo.conf).</translation>
    </message>
    <message>
        <source>Spiel wirklich verlasssen?</source>
        <translation>Really leave the game?</translation>
    </message>
    <message>
        <source>Server wird geschlossen. Bitte warten...</source>
        <translation>Closing the server. Please wait...</translation>
    </message>
    <message>
        <source>Netzwerkkonsole</source>
        <translation>Network console</translation>
    </message>
    <message>
        <source>Spielerliste</source>
        <translation>Player list</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Netzwerkkonsole: kein Server offen, keine Verbindung.
Server öffnen: Alt+O, Verbinden: Alt+V</source>
        <translation>Network console: no server open, no connection.
Open server: Alt+O, connect: Alt+V</translation>
    </message>
    <message>
        <source>Spielerliste: wer im Netzwerk mitspielt</source>
        <translation>Player list: who plays on the network</translation>
    </message>
    <message>
        <source>Chatzeile</source>
        <translation>Chat line</translation>
    </message>
    <message>
        <source>Chatzeile: schreiben, mit der Eingabetaste senden</source>
        <translation>Chat line: type, and send with Return</translation>
    </message>
    <message>
        <source>Die Tasten schreiben in die Chatzeile; Tab führt zum Brett.</source>
        <translation>The keys type into the chat line; Tab leads to the board.</translation>
    </message>
</context>
<context>
    <name>tavo::Captions</name>
    <message>
        <source>TAVO [Version %1]</source>
        <translation>TAVO [Version %1]</translation>
    </message>
    <message>
        <source>TAVO [Fehler]</source>
        <translation>TAVO [Error]</translation>
    </message>
</context>
<context>
    <name>tavo::CommandLine</name>
    <message>
        <source>Aufruf: tavo [OPTION]
TAVO, ein Wettrennen auf dem Brett für einen bis vier Spieler, auch im Netzwerk.

  --data-dir          im eigenen Datenordner starten (%1),
                      der angelegt wird, wenn er fehlt
  --data-dir=ORDNER   in diesem Ordner starten
  --help              diese Hilfe zeigen
  --version           die Version zeigen

Ohne Option ist das aktuelle Verzeichnis der Ordner für bg.bmp, tavo.dat und sounds.
Einstellungen stehen in ~/.config/tavo.conf.
</source>
        <translation>Usage: tavo [OPTION]
TAVO, a board race for one to four players, also over the network.

  --data-dir          start in the game&apos;s own data folder (%1),
                      which is created when missing
  --data-dir=FOLDER   start in this folder
  --help              show this help
  --version           show the version

Without an option the current directory is the folder of bg.bmp, tavo.dat and sounds.
Settings are in ~/.config/tavo.conf.
</translation>
    </message>
    <message>
        <source>Der Datenordner %1 kann nicht angelegt oder geöffnet werden.</source>
        <translation>The data folder %1 cannot be created or opened.</translation>
    </message>
    <message>
        <source>tavo: Keine grafische Anzeige erreichbar – TAVO braucht eine X11- oder Wayland-Sitzung (DISPLAY oder WAYLAND_DISPLAY).
</source>
        <translation>tavo: no graphical display reachable – TAVO needs an X11 or Wayland session (DISPLAY or WAYLAND_DISPLAY).
</translation>
    </message>
    <message>
        <source>Der Option „%1“ fehlt ihr Wert.</source>
        <translation>The option &quot;%1&quot; lacks its value.</translation>
    </message>
    <message>
        <source>Unbekannte Option „%1“.</source>
        <translation>Unknown option &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Unerwartetes Argument „%1“.</source>
        <translation>Unexpected argument &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 „tavo --help“ zeigt die Optionen.</source>
        <translation>%1 &quot;tavo --help&quot; shows the options.</translation>
    </message>
</context>
<context>
    <name>tavo::GameStatus</name>
    <message>
        <source>noch 1 Wurf</source>
        <translation>1 throw left</translation>
    </message>
    <message>
        <source>noch %1 Würfe</source>
        <translation>%1 throws left</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Spiel zu Ende: alle Figuren sind im Ziel.</source>
        <translation>Game over: all pieces are home.</translation>
    </message>
    <message>
        <source>Spiel zu Ende – %1 hat gewonnen! Reihenfolge: %2.</source>
        <translation>Game over – %1 has won! Order: %2.</translation>
    </message>
    <message>
        <source>Verbunden – das Spiel beginnt, sobald der Server es startet.</source>
        <translation>Connected – the game begins as soon as the server starts it.</translation>
    </message>
    <message>
        <source>Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot).</source>
        <translation>New game: whoever throws first begins (Space: Red).</translation>
    </message>
    <message>
        <source>%1 hat gewonnen. </source>
        <translation>%1 has won. </translation>
    </message>
    <message>
        <source>Im Ziel: %1. </source>
        <translation>Home: %1. </translation>
    </message>
    <message>
        <source>Warten auf den nächsten Zug.</source>
        <translation>Waiting for the next move.</translation>
    </message>
    <message>
        <source>%1 ist am Zug.</source>
        <translation>It is %1&apos;s turn.</translation>
    </message>
    <message>
        <source>%1 (Computer) ist am Zug.</source>
        <translation>It is %1&apos;s (computer) turn.</translation>
    </message>
    <message>
        <source>%1: eine Figur ziehen (%2)</source>
        <translation>%1: move a piece (%2)</translation>
    </message>
    <message>
        <source>%1: Sechs – noch einmal würfeln</source>
        <translation>%1: six – throw again</translation>
    </message>
    <message>
        <source>%1 würfelt</source>
        <translation>%1 throws</translation>
    </message>
    <message>
        <source>Figuren im Haus kommen nur mit einer Sechs heraus, das geschieht beim Würfeln von selbst.</source>
        <translation>Pieces in the house come out only with a six, and that happens by itself when you throw.</translation>
    </message>
    <message>
        <source>Zuerst würfeln: Ein Klick auf einen Würfel beginnt das Spiel.</source>
        <translation>Throw first: a click on a die begins the game.</translation>
    </message>
    <message>
        <source>%1 muss zuerst würfeln.</source>
        <translation>%1 must throw first.</translation>
    </message>
    <message>
        <source>Zuerst muss gewürfelt werden.</source>
        <translation>Someone must throw first.</translation>
    </message>
    <message>
        <source>Hier steht keine Figur von %1.</source>
        <translation>No piece of %1 stands here.</translation>
    </message>
    <message>
        <source>%1 ist gerade nicht am Zug.</source>
        <translation>It is not %1&apos;s turn right now.</translation>
    </message>
    <message>
        <source>Die Sechs ist schon gezogen: %1 würfelt noch einmal.</source>
        <translation>The six has been moved already: %1 throws again.</translation>
    </message>
    <message>
        <source>Diese Figur kann nicht ziehen: Mit einer %1 käme sie über das Ziel hinaus.</source>
        <translation>This piece cannot move: with a %1 it would go past home.</translation>
    </message>
    <message>
        <source>Diese Figur kann nicht ziehen: Auf dem Zielfeld steht schon eine eigene Figur.</source>
        <translation>This piece cannot move: a piece of its own already stands on the field it would reach.</translation>
    </message>
    <message>
        <source>Das Spiel ist zu Ende; „Spiel &gt; Neu“ beginnt ein neues.</source>
        <translation>The game is over; &quot;Game &gt; New&quot; begins a new one.</translation>
    </message>
    <message>
        <source>Das Spiel hat noch nicht begonnen.</source>
        <translation>The game has not begun yet.</translation>
    </message>
    <message>
        <source>%1 ist nicht am Zug, sondern %2.</source>
        <translation>It is not %1&apos;s turn but %2&apos;s.</translation>
    </message>
    <message>
        <source>%1 ist nicht am Zug.</source>
        <translation>It is not %1&apos;s turn.</translation>
    </message>
    <message>
        <source>%1 muss zuerst eine Figur ziehen.</source>
        <translation>%1 must move a piece first.</translation>
    </message>
    <message>
        <source>%1 hat dreimal keine Sechs gewürfelt.</source>
        <translation>%1 threw no six in three tries.</translation>
    </message>
    <message>
        <source>%1 hat eine %2 gewürfelt und kann nicht ziehen.</source>
        <translation>%1 threw a %2 and cannot move.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server ist abgebrochen. „Spiel &gt; Neu“ beginnt ein Spiel auf diesem Computer.</source>
        <translation>The connection to the server was lost. &quot;Game &gt; New&quot; begins a game on this computer.</translation>
    </message>
    <message>
        <source>Das Spiel ist unterbrochen.</source>
        <translation>The game is interrupted.</translation>
    </message>
</context>
<context>
    <name>tavo::ListingTexts</name>
    <message>
        <source>   [Unknown]:    </source>
        <translation>   [Unknown]:    </translation>
    </message>
    <message>
        <source>   [Lokal]:     </source>
        <translation>   [Local]:     </translation>
    </message>
    <message>
        <source>   [Internet]: </source>
        <translation>   [Internet]: </translation>
    </message>
    <message>
        <source>   [Router]:   </source>
        <translation>   [Router]:   </translation>
    </message>
    <message>
        <source>Server geöffnet - TCP/IP:  Bitte warten...</source>
        <translation>Server open - TCP/IP:  Please wait...</translation>
    </message>
    <message>
        <source>STATUS: SERVER -&gt; MODUS: [öffentlich]</source>
        <translation>STATUS: SERVER -&gt; MODE: [public]</translation>
    </message>
    <message>
        <source>STATUS: SERVER -&gt; MODUS: [privat]</source>
        <translation>STATUS: SERVER -&gt; MODE: [private]</translation>
    </message>
</context>
<context>
    <name>tavo::Login</name>
    <message>
        <source>Update-Check</source>
        <translation>Update check</translation>
    </message>
    <message>
        <source>Der User-Server ist momentan nicht erreichbar.

Bitte prüfen nach, ob Du mit dem Internet verbunden bist.</source>
        <translation>The user server cannot be reached at the moment.

Please check whether you are connected to the internet.</translation>
    </message>
    <message>
        <source>TAVO [Authentifizierung]</source>
        <translation>TAVO [Authentication]</translation>
    </message>
    <message>
        <source>Der Nickname konnte nicht authentifiziert werden.

Bitte achte genau auf Groß/Kleinschreibung.</source>
        <translation>The nickname could not be authenticated.

Please mind upper and lower case.</translation>
    </message>
    <message>
        <source>Der Nickname konnte nicht authentifiziert werden.

Bitte achte genau auf Groß/Kleinschreibung!</source>
        <translation>The nickname could not be authenticated.

Please mind upper and lower case!</translation>
    </message>
</context>
<context>
    <name>tavo::Menu</name>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Spieler/Statistik...</source>
        <translation>Players/Statistics...</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Stark</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Hintergrundbild...</source>
        <translation>Background picture...</translation>
    </message>
    <message>
        <source>Wie der Desktop</source>
        <translation>As the desktop</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Netzwerkkonsole</source>
        <translation>Network console</translation>
    </message>
    <message>
        <source>Server öffnen [privat]</source>
        <translation>Open server [private]</translation>
    </message>
    <message>
        <source>Server öffnen [öffentlich]</source>
        <translation>Open server [public]</translation>
    </message>
    <message>
        <source>Server schließen</source>
        <translation>Close server</translation>
    </message>
    <message>
        <source>Nickname ändern</source>
        <translation>Change nickname</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Für alle Spieler</source>
        <translation>For all players</translation>
    </message>
    <message>
        <source>Für anonyme Spieler</source>
        <translation>For anonymous players</translation>
    </message>
    <message>
        <source>Client-Adressen</source>
        <translation>Client addresses</translation>
    </message>
    <message>
        <source>Verbinden mit Server...</source>
        <translation>Connect to server...</translation>
    </message>
    <message>
        <source>Verbindung trennen</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Chatfenster löschen</source>
        <translation>Clear chat window</translation>
    </message>
    <message>
        <source>Sounds aktiviert</source>
        <translation>Sounds on</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Spiel</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Computerstärke</source>
        <translation>Computer strength</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Netzwerk</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Serverbefehle</source>
        <translation>Server commands</translation>
    </message>
    <message>
        <source>Spiel starten mit</source>
        <translation>Start game with</translation>
    </message>
    <message>
        <source>Spielen erlauben</source>
        <translation>Allow to play</translation>
    </message>
    <message>
        <source>Client kicken</source>
        <translation>Kick client</translation>
    </message>
    <message>
        <source>Spiel absperren</source>
        <translation>Lock game</translation>
    </message>
    <message>
        <source>Clientbefehle</source>
        <translation>Client commands</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Freude</source>
        <translation>Joy</translation>
    </message>
    <message>
        <source>Glückwünsche</source>
        <translation>Congratulations</translation>
    </message>
    <message>
        <source>Lachen</source>
        <translation>Laughter</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Sp&amp;iel</source>
        <translation>Ga&amp;me</translation>
    </message>
    <message>
        <source>Einste&amp;llungen</source>
        <translation>Se&amp;ttings</translation>
    </message>
    <message>
        <source>Netzwe&amp;rk</source>
        <translation>Netwo&amp;rk</translation>
    </message>
    <message>
        <source>So&amp;unds</source>
        <translation>So&amp;unds</translation>
    </message>
    <message>
        <source>Upd&amp;ate</source>
        <translation>Upd&amp;ate</translation>
    </message>
    <message>
        <source>Hil&amp;fe</source>
        <translation>He&amp;lp</translation>
    </message>
    <message>
        <source>Online-Dienst...</source>
        <translation>Online service...</translation>
    </message>
    <message>
        <source>Zug zurücknehmen</source>
        <translation>Undo move</translation>
    </message>
    <message>
        <source>Spiel speichern...</source>
        <translation>Save game...</translation>
    </message>
    <message>
        <source>Spiel laden...</source>
        <translation>Load game...</translation>
    </message>
    <message>
        <source>Tipp</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Einfach</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Meister</source>
        <translation>Master</translation>
    </message>
</context>
<context>
    <name>tavo::SavedGames</name>
    <message>
        <source>TAVO [Spiel laden]</source>
        <translation>TAVO [Load game]</translation>
    </message>
    <message>
        <source>TAVO [Spiel speichern]</source>
        <translation>TAVO [Save game]</translation>
    </message>
    <message>
        <source>TAVO-Spielstände (*.%1);;Alle Dateien (*)</source>
        <translation>TAVO saved games (*.%1);;All files (*)</translation>
    </message>
    <message>
        <source>„%1“ kann nicht gelesen werden.</source>
        <translation>&quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>„%1“ ist kein TAVO-Spielstand.</source>
        <translation>&quot;%1&quot; is no TAVO saved game.</translation>
    </message>
    <message>
        <source>„%1“ ist ein Spielstand einer neueren TAVO-Version (Format %2); diese Version liest Spielstände im Format %3.</source>
        <translation>&quot;%1&quot; is a game saved by a newer TAVO version (format %2); this version reads saved games of format %3.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Zeile %2 hat nicht die Form Name=Wert.</source>
        <translation>&quot;%1&quot; is damaged: line %2 is not of the form name=value.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Zeile %2 enthält die unbekannte Angabe „%3“.</source>
        <translation>&quot;%1&quot; is damaged: line %2 holds the unknown entry &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Die Angabe „%3“ steht in Zeile %2 ein zweites Mal.</source>
        <translation>&quot;%1&quot; is damaged: the entry &quot;%3&quot; stands a second time in line %2.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Die Angabe „%2“ fehlt.</source>
        <translation>&quot;%1&quot; is damaged: the entry &quot;%2&quot; is missing.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Zeile %2 („%3“) enthält einen ungültigen Wert.</source>
        <translation>&quot;%1&quot; is damaged: line %2 (&quot;%3&quot;) holds a value that is not valid.</translation>
    </message>
    <message>
        <source>„%1“ ist beschädigt: Die Angabe „%3“ in Zeile %2 passt nicht zum übrigen Spiel; so kann kein Spiel stehen.</source>
        <translation>&quot;%1&quot; is damaged: the entry &quot;%3&quot; in line %2 does not fit the rest of the game; no game can stand like that.</translation>
    </message>
    <message>
        <source>Das laufende Spiel bleibt, wie es ist.</source>
        <translation>The game in progress stays as it is.</translation>
    </message>
    <message>
        <source>Der Spielstand konnte nicht nach „%1“ geschrieben werden.</source>
        <translation>The game could not be saved to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>spiel.%1</source>
        <comment>the file name offered</comment>
        <translation>game.%1</translation>
    </message>
    <message>
        <source>Spiel speichern</source>
        <translation>Save game</translation>
    </message>
    <message>
        <source>Spiel laden</source>
        <translation>Load game</translation>
    </message>
    <message>
        <source>Aktuelles Spiel wirklich beenden?</source>
        <translation>Really end the current game?</translation>
    </message>
    <message>
        <source>Das Spiel vom letzten Mal kann nicht fortgesetzt werden.</source>
        <translation>The game from last time cannot be continued.</translation>
    </message>
    <message>
        <source>Das Spiel vom letzten Mal ist noch nicht zu Ende. Möchtest Du es fortsetzen?</source>
        <translation>The game from last time is not over yet. Would you like to continue it?</translation>
    </message>
</context>
<context>
    <name>tavo::Shouts</name>
    <message>
        <source>*Applaus*</source>
        <translation>*Applause*</translation>
    </message>
    <message>
        <source> *applaus*</source>
        <translation> *applause*</translation>
    </message>
    <message>
        <source>*KlopfKlopf*</source>
        <translation>*KnockKnock*</translation>
    </message>
    <message>
        <source> *klopfklopf*</source>
        <translation> *knockknock*</translation>
    </message>
    <message>
        <source>*Nohoo*</source>
        <translation>*Nohoo*</translation>
    </message>
    <message>
        <source> *nohoo*</source>
        <translation> *nohoo*</translation>
    </message>
    <message>
        <source>*Heul*</source>
        <translation>*Sob*</translation>
    </message>
    <message>
        <source> *heul*</source>
        <translation> *sob*</translation>
    </message>
    <message>
        <source>*Ooooh*</source>
        <translation>*Ooooh*</translation>
    </message>
    <message>
        <source> *ooooh*</source>
        <translation> *ooooh*</translation>
    </message>
    <message>
        <source>*Höhö*</source>
        <translation>*Hoho*</translation>
    </message>
    <message>
        <source> *höhö*</source>
        <translation> *hoho*</translation>
    </message>
    <message>
        <source>*Ätsch*</source>
        <translation>*Nyah*</translation>
    </message>
    <message>
        <source> *äätsch*</source>
        <translation> *nyah-nyah*</translation>
    </message>
    <message>
        <source>*Verfolg*</source>
        <translation>*Chase*</translation>
    </message>
    <message>
        <source> *verfolg*</source>
        <translation> *chase*</translation>
    </message>
    <message>
        <source>*Gratulation!*</source>
        <translation>*Congrats!*</translation>
    </message>
    <message>
        <source> *gratulation!*</source>
        <translation> *congrats!*</translation>
    </message>
    <message>
        <source>*Yehaw*</source>
        <translation>*Yeehaw*</translation>
    </message>
    <message>
        <source> *yeeehaaaaw!*</source>
        <translation> *yeeehaaaaw!*</translation>
    </message>
    <message>
        <source>*Woohoo*</source>
        <translation>*Woohoo*</translation>
    </message>
    <message>
        <source> *wooohoooo*</source>
        <translation> *wooohoooo*</translation>
    </message>
    <message>
        <source>*Hihihi*</source>
        <translation>*Hehehe*</translation>
    </message>
    <message>
        <source> *hihihi*</source>
        <translation> *hehehe*</translation>
    </message>
    <message>
        <source>*Hahahe*</source>
        <translation>*Hahahe*</translation>
    </message>
    <message>
        <source> *hahahee*</source>
        <translation> *hahahee*</translation>
    </message>
    <message>
        <source>*Wow*</source>
        <translation>*Wow*</translation>
    </message>
    <message>
        <source> *wow*</source>
        <translation> *wow*</translation>
    </message>
    <message>
        <source>*Knurr*</source>
        <translation>*Grr*</translation>
    </message>
    <message>
        <source> *knurr*</source>
        <translation> *grrr*</translation>
    </message>
    <message>
        <source>*LOL*</source>
        <translation>*LOL*</translation>
    </message>
    <message>
        <source> *LOL*</source>
        <translation> *LOL*</translation>
    </message>
    <message>
        <source>*Klopause*</source>
        <translation>*Loo break*</translation>
    </message>
    <message>
        <source> *klopause*</source>
        <translation> *loo break*</translation>
    </message>
</context>
<context>
    <name>tavo::net::CAdmission</name>
    <message>
        <source>Das Spiel wurde für anonyme Spieler abgesperrt.</source>
        <translation>The game has been locked for anonymous players.</translation>
    </message>
    <message>
        <source>Das Spiel wurde für alle Spieler aufgesperrt.</source>
        <translation>The game has been unlocked for all players.</translation>
    </message>
    <message>
        <source>Der Server wurde für alle Spieler abgesperrt.</source>
        <translation>The server has been locked for all players.</translation>
    </message>
    <message>
        <source>Der Server wurde für alle Spieler aufgesperrt.</source>
        <translation>The server has been unlocked for all players.</translation>
    </message>
    <message>
        <source>Angemeldete Clients:</source>
        <translation>Logged-in clients:</translation>
    </message>
    <message>
        <source>Im Moment sind keine Clients angemeldet.</source>
        <translation>No clients are logged in at the moment.</translation>
    </message>
</context>
<context>
    <name>tavo::net::CGameClient</name>
    <message>
        <source>Der Server wurde für anonyme Spieler abgesperrt.</source>
        <translation>The server has been locked for anonymous players.</translation>
    </message>
    <message>
        <source>Der Server wurde für alle Spieler aufgesperrt.</source>
        <translation>The server has been unlocked for all players.</translation>
    </message>
    <message>
        <source>Der Server wurde für alle Spieler abgesperrt.</source>
        <translation>The server has been locked for all players.</translation>
    </message>
    <message>
        <source>Dieser Server wurde für anonyme Spieler abgesperrt.</source>
        <translation>This server has been locked for anonymous players.</translation>
    </message>
    <message>
        <source>Die max. Anzahl Spieler ist erreicht! Sorry.</source>
        <translation>The maximum number of players has been reached! Sorry.</translation>
    </message>
    <message>
        <source>•Du hast eine neue Nachricht in deinem Gästebuch•</source>
        <translation>•You have a new message in your guestbook•</translation>
    </message>
    <message>
        <source>Deine Version ist mit dem Server nicht kompatibel und veraltet!</source>
        <translation>Your version is outdated and does not work with the server!</translation>
    </message>
    <message>
        <source>Online-Spiel wurde vom Server gestartet.</source>
        <translation>The server has started the online game.</translation>
    </message>
    <message>
        <source>           Verbunden mit TAVO-Server &apos;UNKNOWN&apos;</source>
        <translation>           Connected to TAVO server &apos;UNKNOWN&apos;</translation>
    </message>
    <message>
        <source>Willkommen %1 !</source>
        <translation>Welcome %1 !</translation>
    </message>
    <message>
        <source>STATUS: VERBUNDEN -&gt; NAME: NONAME</source>
        <translation>STATUS: CONNECTED -&gt; NAME: NONAME</translation>
    </message>
    <message>
        <source>Ein Online-Spiel wurde bereits gestartet.</source>
        <translation>An online game has already started.</translation>
    </message>
    <message>
        <source>Es wurde noch kein Online-Spiel gestartet.</source>
        <translation>No online game has started yet.</translation>
    </message>
    <message>
        <source>Du kannst jetzt mit allen Spielern chatten.</source>
        <translation>You can chat with all players now.</translation>
    </message>
    <message>
        <source>Angemeldete Clients:</source>
        <translation>Logged-in clients:</translation>
    </message>
    <message>
        <source>Im Moment sind keine weiteren Clients angemeldet.</source>
        <translation>No other clients are logged in at the moment.</translation>
    </message>
    <message>
        <source>Der Server hat das Spiel beendet.</source>
        <translation>The server has ended the game.</translation>
    </message>
    <message>
        <source>Dieser Server wurde abgesperrt.</source>
        <translation>This server has been locked.</translation>
    </message>
    <message>
        <source>Versuche es später nochmal.</source>
        <translation>Try again later.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server ist abgebrochen.</source>
        <translation>The connection to the server was lost.</translation>
    </message>
</context>
<context>
    <name>tavo::net::CGameServer</name>
    <message>
        <source>Server wird geschlossen...bitte warten...</source>
        <translation>Closing the server...please wait...</translation>
    </message>
</context>
<context>
    <name>tavo::online::COnlineServices</name>
    <message>
        <source>•Du hast eine neue Nachricht in deinem Gästebuch•</source>
        <translation>•You have a new message in your guestbook•</translation>
    </message>
</context>
</TS>
