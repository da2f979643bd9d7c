<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>tavo::webservice::Pages</name>
    <message>
        <source>Das Formular ist abgelaufen oder kam nicht von dieser Seite. Bitte lade die Seite neu.</source>
        <translation>The form has expired or did not come from this page. Please reload the page.</translation>
    </message>
    <message>
        <source>Das Formular war unvollständig.</source>
        <translation>The form was incomplete.</translation>
    </message>
    <message>
        <source>Der Nickname muss aus %1 bis %2 Buchstaben (A-Z, a-z) und Ziffern bestehen.</source>
        <translation>The nickname must consist of %1 to %2 letters (A-Z, a-z) and digits.</translation>
    </message>
    <message>
        <source>Das Kennwort muss %1 bis %2 Zeichen lang sein.</source>
        <translation>The password must be %1 to %2 characters long.</translation>
    </message>
    <message>
        <source>Die beiden Kennwörter stimmen nicht überein.</source>
        <translation>The two passwords do not match.</translation>
    </message>
    <message>
        <source>Diesen Nickname gibt es schon.</source>
        <translation>This nickname is taken already.</translation>
    </message>
    <message>
        <source>Von dieser Adresse wurden in der letzten Stunde zu viele Nicknamen registriert. Bitte versuche es später wieder.</source>
        <translation>Too many nicknames were registered from this address in the last hour. Please try again later.</translation>
    </message>
    <message>
        <source>Willkommen, %1! Du kannst Dich jetzt im Spiel anmelden.</source>
        <translation>Welcome, %1! You can log in to the game now.</translation>
    </message>
    <message>
        <source>Es wurden gerade zu viele Einträge geschrieben. Bitte versuche es später wieder.</source>
        <translation>Too many entries were written just now. Please try again later.</translation>
    </message>
    <message>
        <source>Der Eintrag braucht einen Namen (bis %1 Zeichen) und eine Nachricht (bis %2 Zeichen).</source>
        <translation>An entry needs a name (up to %1 characters) and a message (up to %2 characters).</translation>
    </message>
    <message>
        <source>Gästebuch von %1</source>
        <translation>Guestbook of %1</translation>
    </message>
    <message>
        <source>Noch keine Einträge.</source>
        <translation>No entries yet.</translation>
    </message>
    <message>
        <source>Eintragen</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>&lt;label&gt;Dein Name &lt;input name=&quot;author&quot; required maxlength=&quot;%1&quot;&gt;&lt;/label&gt;&lt;label&gt;Nachricht &lt;textarea name=&quot;text&quot; rows=&quot;5&quot; required maxlength=&quot;%2&quot;&gt;&lt;/textarea&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Eintragen&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</source>
        <translation>&lt;label&gt;Your name &lt;input name=&quot;author&quot; required maxlength=&quot;%1&quot;&gt;&lt;/label&gt;&lt;label&gt;Message &lt;textarea name=&quot;text&quot; rows=&quot;5&quot; required maxlength=&quot;%2&quot;&gt;&lt;/textarea&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Sign&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</translation>
    </message>
    <message>
        <source>Gästebuch</source>
        <translation>Guestbook</translation>
    </message>
    <message>
        <source>Diesen registrierten Nicknamen gibt es nicht.</source>
        <translation>There is no such registered nickname.</translation>
    </message>
    <message>
        <source>TAVO-Registrierung</source>
        <translation>TAVO registration</translation>
    </message>
    <message>
        <source>&lt;p&gt;Der Nickname besteht aus %1 bis %2 Buchstaben (A-Z, a-z) und Ziffern; das Kennwort hat %3 bis %4 Zeichen. Groß- und Kleinschreibung zählen beim Anmelden.&lt;/p&gt;&lt;form method=&quot;post&quot; action=&quot;register&quot;&gt;%5&lt;label&gt;Nickname &lt;input name=&quot;name&quot; required minlength=&quot;%1&quot; maxlength=&quot;%2&quot; pattern=&quot;[A-Za-z0-9]+&quot;&gt;&lt;/label&gt;&lt;label&gt;Kennwort &lt;input type=&quot;password&quot; name=&quot;pass&quot; required minlength=&quot;%3&quot; maxlength=&quot;%4&quot;&gt;&lt;/label&gt;&lt;label&gt;Kennwort wiederholen &lt;input type=&quot;password&quot; name=&quot;pass2&quot; required minlength=&quot;%3&quot; maxlength=&quot;%4&quot;&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Registrieren&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</source>
        <translation>&lt;p&gt;The nickname consists of %1 to %2 letters (A-Z, a-z) and digits; the password has %3 to %4 characters. Upper and lower case count when you log in.&lt;/p&gt;&lt;form method=&quot;post&quot; action=&quot;register&quot;&gt;%5&lt;label&gt;Nickname &lt;input name=&quot;name&quot; required minlength=&quot;%1&quot; maxlength=&quot;%2&quot; pattern=&quot;[A-Za-z0-9]+&quot;&gt;&lt;/label&gt;&lt;label&gt;Password &lt;input type=&quot;password&quot; name=&quot;pass&quot; required minlength=&quot;%3&quot; maxlength=&quot;%4&quot;&gt;&lt;/label&gt;&lt;label&gt;Password again &lt;input type=&quot;password&quot; name=&quot;pass2&quot; required minlength=&quot;%3&quot; maxlength=&quot;%4&quot;&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Register&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</translation>
    </message>
    <message>
        <source>Die Registrierung ist geschlossen.</source>
        <translation>Registration is closed.</translation>
    </message>
    <message>
        <source>Der Dienst ist gerade nicht erreichbar. Bitte versuche es später wieder.</source>
        <translation>The service cannot be reached just now. Please try again later.</translation>
    </message>
    <message>
        <source>Registrieren</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>&lt;li&gt;&lt;a href=&quot;servers&quot;&gt;Öffentliche Server&lt;/a&gt;&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;Gästebuch&lt;/h2&gt;&lt;form method=&quot;get&quot; action=&quot;tavo_showgb.php&quot;&gt;&lt;label&gt;Nickname &lt;input name=&quot;name&quot; required maxlength=&quot;%1&quot; pattern=&quot;[A-Za-z0-9]+&quot;&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Öffnen&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</source>
        <translation>&lt;li&gt;&lt;a href=&quot;servers&quot;&gt;Public servers&lt;/a&gt;&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;Guestbook&lt;/h2&gt;&lt;form method=&quot;get&quot; action=&quot;tavo_showgb.php&quot;&gt;&lt;label&gt;Nickname &lt;input name=&quot;name&quot; required maxlength=&quot;%1&quot; pattern=&quot;[A-Za-z0-9]+&quot;&gt;&lt;/label&gt;&lt;p&gt;&lt;button type=&quot;submit&quot;&gt;Open&lt;/button&gt;&lt;/p&gt;&lt;/form&gt;</translation>
    </message>
    <message>
        <source>Öffentliche Server</source>
        <translation>Public servers</translation>
    </message>
    <message>
        <source>Im Moment ist kein öffentlicher Server eingetragen.</source>
        <translation>No public server is listed at the moment.</translation>
    </message>
    <message>
        <source>&lt;table&gt;&lt;tr&gt;&lt;th&gt;Server&lt;/th&gt;&lt;th&gt;Adresse&lt;/th&gt;&lt;/tr&gt;</source>
        <translation>&lt;table&gt;&lt;tr&gt;&lt;th&gt;Server&lt;/th&gt;&lt;th&gt;Address&lt;/th&gt;&lt;/tr&gt;</translation>
    </message>
</context>
</TS>
