<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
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
