// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in the chat's place while there is no chat.
#include "shell/welcomepanel.h"

#include "platform/dialogstyle.h"
#include "shell/commandtable.h"
#include "shell/gamestatus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Builds a framed panel of introductory text with two buttons and a line telling which colours the
// computer plays. The constructor creates the labels empty and arranges them, then Retranslate
// writes the fixed texts, as it does again at each language change. The players' line is kept
// apart from that: ShowPlayers alone writes it, from the game state its caller passes in. The
// panel changes nothing in the game; its buttons only emit signals for the owner to act on.
QLabel* Paragraph(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CWelcomePanel::CWelcomePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("welcome"));
    setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint its palette's Window colour unless this is set. Ground and
    // text colour are set together, so that a dark desktop theme cannot put light text on the
    // light ground.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 248, 228));
    colours.setColor(QPalette::WindowText, kDialogText);
    setPalette(colours);

    m_title = new QLabel(this);
    QFont big = font();
    big.setBold(true);
    // pixelSize is -1 for a font given in points, hence the fixed 16. Otherwise half as large
    // again in whole pixels: 11 becomes 33 / 2 = 16.
    big.setPixelSize(big.pixelSize() > 0 ? big.pixelSize() * 3 / 2 : 16);
    m_title->setFont(big);
    m_playersLine = Paragraph(this);
    QFont bold = font();
    bold.setBold(true);
    m_playersLine->setFont(bold);

    m_againstComputer = new QPushButton(this);
    m_players = new QPushButton(this);
    for (QPushButton* button : {m_againstComputer, m_players}) {
        // Tab goes between the board and the chat line alone; these answer clicks and their key.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    connect(m_againstComputer, &QPushButton::clicked, this, &CWelcomePanel::AgainstComputer);
    connect(m_players, &QPushButton::clicked, this, &CWelcomePanel::ChoosePlayers);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_againstComputer);
    buttons->addWidget(m_players);
    buttons->addStretch();

    // The reference writes the new label into the array itself; with a copy the slots would stay
    // null and Retranslate would fail on them.
    for (QLabel*& paragraph : m_paragraphs)
        paragraph = Paragraph(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_paragraphs[0]);
    layout->addWidget(m_playersLine);
    layout->addLayout(buttons);
    // The first paragraph already stands above the players' line, so the rest start at 1 below the
    // buttons.
    for (std::size_t n = 1; n < m_paragraphs.size(); ++n)
        layout->addWidget(m_paragraphs[n]);
    // Takes up spare height, so that the text stays together at the top.
    layout->addStretch();
    // Last, because it writes to the title, both buttons and all four paragraphs.
    Retranslate();
}

void CWelcomePanel::Retranslate() {
    m_title->setText(tr("Willkommen bei TAVO"));
    m_againstComputer->setText(tr("Gegen den Computer spielen"));
    m_againstComputer->setToolTip(tr("Du spielst Rot, der Computer Blau, Gelb und Grün."));
    // The key is added outside the translated words and so reads the same in every language.
    m_players->setText(MenuText("Spieler/Statistik...") + QStringLiteral(" (Alt+S)"));
    m_players->setToolTip(tr("Welche Farben der Computer spielt und wie schnell"));
    // The joined pieces form one source text, by which tr finds the translation: altering either
    // piece loses it until the translation files follow.
    m_paragraphs[0]->setText(tr("Vier Farben, ein Würfel: Wer zuerst alle vier Figuren aus dem Haus "
                                "einmal um das Brett und ins Ziel bringt, gewinnt."));
    m_paragraphs[1]->setText(tr("Ein Würfel oder die Leertaste beginnt: Wer zuerst würfelt, fängt an. "
                                "Eine Sechs bringt eine Figur heraus."));
    m_paragraphs[2]->setText(tr("Tasten: Leertaste würfelt, 1 bis 4 ziehen die Figur mit dieser Nummer, "
                                "Tab wechselt zwischen Brett und Chatzeile, F1 zeigt die Regeln."));
    m_paragraphs[3]->setText(tr("Im Netzwerk: „Server öffnen“ (Alt+O) oder „Verbinden mit Server...“ "
                                "(Alt+V); hier steht dann der Chat."));
}

// Other changes arrive here too, even setPalette's from the constructor, when the labels are still
// null; the test for the type keeps Retranslate away from them.
void CWelcomePanel::changeEvent(QEvent* event) {
    // The players' line follows with the window's next status.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QFrame::changeEvent(event);
}

// With red alone played by a person the German line reads "Es spielen: Rot: Mensch, Blau:
// Computer, Gelb: Computer, Grün: Computer".
void CWelcomePanel::ShowPlayers(const GameState& state) {
    QStringList players;
    for (int c = 0; c < 4; ++c)
        players << QStringLiteral("%1: %2").arg(
            ColourName(c), state.g_computer[static_cast<std::size_t>(c)] ? tr("Computer") : tr("Mensch"));
    const QString line = tr("Es spielen: %1").arg(players.join(QStringLiteral(", ")));
    // The window calls this at each status refresh while the panel is wanted; the label is touched
    // only when a player or the language changed.
    if (line != m_playersLine->text())
        m_playersLine->setText(line);
}

// The line as last shown, not worked out anew: empty before the first ShowPlayers.
QString CWelcomePanel::PlayersText() const {
    return m_playersLine->text();
}

} // namespace tavo
