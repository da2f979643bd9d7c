// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in the chat's place while there is no chat.
#include "shell/welcomepanel.h"

#include "platform/dialogstyle.h"
#include "shell/gamestatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

QLabel* Paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CWelcomePanel::CWelcomePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("welcome"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 248, 228));
    colours.setColor(QPalette::WindowText, kDialogText);
    setPalette(colours);

    auto* title = new QLabel(QStringLiteral("Willkommen bei TAVO"), this);
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(big.pixelSize() > 0 ? big.pixelSize() * 3 / 2 : 16);
    title->setFont(big);
    m_playersLine = Paragraph(QString(), this);
    QFont bold = font();
    bold.setBold(true);
    m_playersLine->setFont(bold);

    m_againstComputer = new QPushButton(QStringLiteral("Gegen den Computer spielen"), this);
    m_againstComputer->setToolTip(QStringLiteral("Du spielst Rot, der Computer Blau, Gelb und Grün."));
    m_players = new QPushButton(QStringLiteral("Spieler/Statistik... (Alt+S)"), this);
    m_players->setToolTip(QStringLiteral("Welche Farben der Computer spielt und wie schnell"));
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addWidget(
        Paragraph(QStringLiteral("Vier Farben, ein Würfel: Wer zuerst alle vier Figuren aus dem Haus "
                                 "einmal um das Brett und ins Ziel bringt, gewinnt."),
                  this));
    layout->addWidget(m_playersLine);
    layout->addLayout(buttons);
    layout->addWidget(
        Paragraph(QStringLiteral("Ein Würfel oder die Leertaste beginnt: Wer zuerst würfelt, fängt an. "
                                 "Eine Sechs bringt eine Figur heraus."),
                  this));
    layout->addWidget(
        Paragraph(QStringLiteral("Tasten: Leertaste würfelt, 1 bis 4 ziehen die Figur mit dieser Nummer, "
                                 "Tab wechselt zwischen Brett und Chatzeile, F1 zeigt die Regeln."),
                  this));
    layout->addWidget(
        Paragraph(QStringLiteral("Im Netzwerk: „Server öffnen“ (Alt+O) oder „Verbinden mit Server...“ "
                                 "(Alt+V); hier steht dann der Chat."),
                  this));
    layout->addStretch();
}

void CWelcomePanel::ShowPlayers(const GameState& state) {
    QStringList players;
    for (int c = 0; c < 4; ++c)
        players << QStringLiteral("%1: %2").arg(ColourName(c), state.g_computer[static_cast<std::size_t>(c)]
                                                                   ? QStringLiteral("Computer")
                                                                   : QStringLiteral("Mensch"));
    const QString line = QStringLiteral("Es spielen: ") + players.join(QStringLiteral(", "));
    if (line != m_playersLine->text())
        m_playersLine->setText(line);
}

QString CWelcomePanel::PlayersText() const {
    return m_playersLine->text();
}

} // namespace tavo
