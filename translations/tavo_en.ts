<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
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
