// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules page: its text, German or translated section by section, and a picture of the board drawn by the
// board painter.
#include "shell/rulesdialog.h"

#include "game/cells.h"
#include "platform/dialogstyle.h"
#include "shell/boardpainter.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

// Builds the rules page as a dialog with a scrolling text and one button. BoardPicture paints an
// example position into an image in memory, and RulesHtml joins the translated sections around an
// image tag. The constructor brings the two together: it stores the picture in the text document
// under the name used in that tag, then sets the text, so no picture file is needed.
QImage CRulesDlg::BoardPicture() {
    QImage picture(420, 410, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the whole area is filled before the board is
    // painted on it.
    picture.fill(QColor(255, 200, 50));
    CCellStore cells;
    // Red has a piece out, blue two, yellow one in its goal row, green all at home.
    cells.SetPiece(0, 0, 3);
    // The arguments read as colour, piece and cell: blue is 1, and its pieces 0 and 1 go to cells
    // 14 and 17. Pieces without a call, green's four among them, stay where a new CCellStore has
    // them.
    cells.SetPiece(1, 0, 14);
    cells.SetPiece(1, 1, 17);
    cells.SetPiece(2, 0, 220);
    cells.SetPiece(2, 1, 27);
    // A paint device must outlive its painter; declared after `picture`, the painter is destroyed
    // first when the function ends.
    QPainter painter(&picture);
    CBoardPainter board;
    board.DrawCentre(painter);
    board.DrawBoard(painter, cells, {});
    return picture;
}

// The German text is the key of its translation, so even a small edit leaves that section
// untranslated until the translation follows. The image tag stands outside tr(), so no translation
// can change the picture's name. Some numbers repeat values kept elsewhere, such as 1 to 60000 ms
// and the initial 1000 in CPlayerSettings; they are plain text here, so a change there has to be
// made in this page and its translations too.
QString CRulesDlg::RulesHtml() {
    // One text per section, so that a translation follows the page section by section.
    return tr(R"(<h2>Spielregeln</h2>
<p>Vier Farben – Rot, Blau, Gelb und Grün – bringen je vier Figuren aus ihrem Haus einmal um das
ganze Brett und in ihre eigene Zielreihe. Wer zuerst alle vier Figuren in der Zielreihe hat,
gewinnt; die anderen spielen weiter, bis alle im Ziel sind.</p>)") +
           QStringLiteral("\n<p align=\"center\"><img src=\"board.png\"></p>\n") + tr(R"(<h3>Das Brett</h3>
<ul>
<li><b>Haus:</b> die vier Felder in der Ecke einer Farbe. Rot wohnt unten links, Blau oben links,
Gelb oben rechts, Grün unten rechts. Neben jedem Haus liegt der Würfel der Farbe.</li>
<li><b>Startfeld:</b> das farbig markierte Feld, auf das eine Figur aus dem Haus kommt. Rot startet
unten, Blau links, Gelb oben, Grün rechts.</li>
<li><b>Laufbahn:</b> die 40 Felder des Kreuzes. Alle Figuren laufen im Uhrzeigersinn.</li>
<li><b>Zielreihe:</b> die vier Felder einer Farbe, die zur Mitte zeigen. Nach einer ganzen Runde
biegt jede Figur in ihre eigene Zielreihe ab.</li>
</ul>)") + QStringLiteral("\n") +
           tr(R"(<h3>Würfeln</h3>
<ul>
<li>Zu Beginn darf jede Farbe würfeln: Wer zuerst auf seinen Würfel klickt, fängt an. Danach ist
reihum Rot, Blau, Gelb, Grün am Zug.</li>
<li>Mit einer <b>Sechs</b> kommt eine Figur aus dem Haus auf das Startfeld – das geschieht von
selbst, solange dort keine eigene Figur steht. Nach einer Sechs wird noch einmal gewürfelt.</li>
<li>Stehen alle Figuren im Haus (oder ganz hinten im Ziel), hat man <b>drei Versuche</b>, eine
Sechs zu würfeln. Kann sonst keine Figur ziehen, ist die nächste Farbe dran.</li>
</ul>)") + QStringLiteral("\n") +
           tr(R"(<h3>Ziehen</h3>
<ul>
<li>Nach dem Wurf wird eine Figur angeklickt; sie zieht so viele Felder weit, wie der Würfel zeigt.
Figuren, die ziehen dürfen, tragen einen Ring.</li>
<li>Andere Figuren darf man überspringen, auch eigene. Auf einem Feld mit einer eigenen Figur darf
man aber nicht landen.</li>
<li>Über das innerste Feld der Zielreihe hinaus geht es nicht: Eine Figur, die zu weit käme,
kann mit diesem Wurf nicht ziehen.</li>
<li><b>Schlagen:</b> Landet eine Figur auf einer fremden Figur, muss diese zurück in ihr Haus.</li>
</ul>
<p>Die Zeile unter dem Brett sagt immer, wer am Zug ist und was zu tun ist, und warum ein Klick
nichts bewirkt hat.</p>)") +
           QStringLiteral("\n") + tr(R"(<h3>Tastatur</h3>
<ul>
<li><b>Leertaste</b> oder <b>Eingabe</b>: würfeln (für die Farbe, die am Zug ist; zu Beginn für
Rot).</li>
<li><b>1</b> bis <b>4</b>: die Figur mit dieser Nummer ziehen – die Nummern stehen an den Figuren,
sobald eine gewählt werden muss.</li>
<li><b>Pfeiltasten</b> wählen eine der Figuren, die ziehen dürfen, <b>Eingabe</b> zieht sie.</li>
<li><b>F4</b> („Spiel &gt; Tipp“) rahmt die Figur ein, die der Computer der Stufe „Meister“ ziehen
würde, wenn man an diesem Computer ziehen muss; <b>Eingabe</b> zieht sie.</li>
<li><b>Tab</b> wechselt zwischen Brett und Chat-Eingabe, <b>F10</b> öffnet das Menü, <b>F1</b>
diese Seite. Die Tasten der Menübefehle stehen im Menü.</li>
<li>Mit einem Bildschirmleser: Die Zeile unter dem Brett wird bei jeder Änderung vorgelesen, jedes
Feld des Bretts sagt, was auf ihm steht, und wohin eine Figur zieht, und die Figur, die die
Pfeiltasten wählen, bekommt den Fokus.</li>
</ul>)") + QStringLiteral("\n") +
           tr(R"(<h3>Der Computer</h3>
<p>Unter „Einstellungen &gt; Spieler/Statistik...“ (oder mit einem Klick auf die Mitte des Bretts)
lässt sich für jede Farbe wählen, ob der Computer sie spielt, und wie schnell er zieht: die Zeit
in Millisekunden pro Zug, von 1 bis 60000 (anfangs 1000). Im öffentlichen Netzwerkspiel zieht der
Computer höchstens alle 500 ms. Der Dialog zeigt auch, wie oft jede Farbe welche Zahl gewürfelt
hat. Auch wenn alle Farben vom Computer gespielt werden, beginnt das Spiel erst mit einem Klick
auf einen Würfel.</p>)") +
           QStringLiteral("\n") + tr(R"(<h3>Netzwerkspiel</h3>
<ul>
<li>Einer öffnet mit „Netzwerk &gt; Server öffnen“ einen Server (privat oder öffentlich gelistet)
und spielt Grün. Bis zu drei andere verbinden sich mit „Verbinden mit Server...“ und spielen Rot,
Blau und Gelb. Der Server muss über TCP-Port 51286 erreichbar sein.</li>
<li>Der Server startet das Spiel mit „Serverbefehle &gt; Spiel starten mit“ und der Farbe, die
beginnt. Mit „Spielen erlauben“ entscheidet er, wer mitspielt und wer nur chattet; Farben ohne
Spieler übernimmt der Computer.</li>
<li>Was in die Zeile unter dem Chat geschrieben wird, lesen alle Mitspieler. Über das Menü
„Sounds“ lassen sich kurze Rufe an alle schicken.</li>
</ul>)") + QStringLiteral("\n") +
           tr(R"(<h3>Chat-Befehle</h3>
<table cellspacing="0" cellpadding="2">
<tr><td><b>/open</b>, <b>/popen</b></td><td>einen privaten oder öffentlichen Server öffnen</td></tr>
<tr><td><b>/connect ADRESSE</b></td><td>mit einem Server verbinden</td></tr>
<tr><td><b>/start N</b></td><td>als Server das Spiel starten; N = 0 Rot, 1 Blau, 2 Gelb, 3 Grün
beginnt</td></tr>
<tr><td><b>/k N</b></td><td>als Server den Spieler auf Platz N (0 Rot, 1 Blau, 2 Gelb)
entfernen</td></tr>
<tr><td><b>/who</b></td><td>als Server die Adressen der angemeldeten Spieler zeigen</td></tr>
<tr><td><b>/close</b></td><td>den Server schließen oder die Verbindung trennen</td></tr>
<tr><td><b>/cls</b></td><td>das Chatfenster leeren</td></tr>
<tr><td><b>/update</b></td><td>nach einer neuen Version suchen</td></tr>
<tr><td><b>/help</b>, <b>/?</b></td><td>die Adresse der Homepage zeigen</td></tr>
</table>)");
}

// The widgets are children of the dialog and are deleted with it. Resource, text and layout are
// all set up here, so the page is complete before it is first shown.
CRulesDlg::CRulesDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Spielregeln"));
    ApplyDialogColours(this);
    m_text = new QTextBrowser(this);
    // Otherwise a click on a link, which a translation might contain, would make the browser load
    // its target in place of the rules.
    m_text->setOpenLinks(false);
    // The URL is a key into the document's resources and must equal the src in RulesHtml, or the
    // picture is not found. It is added before the text, so that the image and its 420 by 410
    // pixels are there when the page is laid out.
    m_text->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("board.png")),
                                    BoardPicture());
    // tr() looks the sections up at this moment, so the translator has to be installed before the
    // dialog is made.
    m_text->setHtml(RulesHtml());
    auto* buttons = new QDialogButtonBox(this);
    // The button has its own text, so its wording comes from this program's translations and not
    // from Qt's. AcceptRole is what makes the button box emit accepted() on a click.
    QPushButton* close = buttons->addButton(tr("Schließen"), QDialogButtonBox::AcceptRole);
    // As the default button it also answers the Enter key.
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    // Added first, the text stands above the button; it is the part that grows when the dialog is
    // made larger.
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    // Only the initial size. A width of 560 leaves 140 pixels beside the 420 pixel picture for
    // margins and the scroll bar.
    resize(560, 620);
}

} // namespace tavo
