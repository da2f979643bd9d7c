// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The about dialog: its texts, fonts, corner icons and links.
#include "lobby/aboutdialog.h"
#include "common/version.h"

#include "lobby/linklabel.h"
#include "lobby/lobbyids.h"
#include "platform/dialogstyle.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "resources/resourceids.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Builds a fixed-size dialog in which two texts act as links, and opens their targets through the
// user interface object. The constructor reads the settings once, keeps the help page and the
// contact address as QUrls, and wires the two link labels and the OK button. Later clicks go to
// OnHelp and OnContact, which work from those stored QUrls alone, so a setting changed while the
// dialog exists has no effect on it. An empty QUrl makes the click do nothing.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* CentredText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLabel* CornerIcon(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ResourcePixmap(id, parent));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(IUserInterface& ui, const CSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_helpPage(LinkTarget(settings.Value(setting::kHelpPage))) {
    // An empty setting leaves m_contact as a default, empty QUrl, which is what OnContact tests
    // before it opens anything.
    const QString contact = settings.Value(setting::kContactEmail);
    // "mailto:" alone would still be a valid address.
    if (!contact.isEmpty())
        m_contact = LinkTarget(QStringLiteral("mailto:") + contact);

    setWindowTitle(tr("Hilfe/Info"));
    ApplyDialogColours(this);
    setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11));

    auto* title = new QLabel(QStringLiteral("TAVO ") + QLatin1String(kVersion), this);
    title->setObjectName(QString::number(lobby::kAboutTitle));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(NamedFont(QStringLiteral("Times New Roman"), 24));
    SetTextColour(title, Qt::black);

    // The label shows the home page address, but a click opens m_helpPage. That is why the hand
    // cursor below depends on the help page and not on the text shown.
    auto* homePage = new CLinkLabel(settings.Value(setting::kHomePage), this);
    homePage->setObjectName(QString::number(lobby::kHomePageLink));
    homePage->setAlignment(Qt::AlignCenter);
    homePage->setFont(NamedFont(QStringLiteral("MS Sans Serif"), 16, false, true));
    SetTextColour(homePage, kLinkColour);
    if (!m_helpPage.isEmpty())
        homePage->setCursor(HandCursor(this));
    connect(homePage, &CLinkLabel::clicked, this, &CAboutDlg::OnHelp);

    // Clickable too, but it keeps the arrow: only the home page link shows the hand.
    auto* credit = new CLinkLabel(settings.Value(setting::kCreditLine), this);
    credit->setObjectName(QString::number(lobby::kCreditLine));
    credit->setAlignment(Qt::AlignCenter);
    credit->setWordWrap(true);
    credit->setFont(NamedFont(QStringLiteral("MS Sans Serif"), 14, false, true));
    SetTextColour(credit, Qt::black);
    connect(credit, &CLinkLabel::clicked, this, &CAboutDlg::OnContact);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QString::number(lobby::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    auto* centre = new QVBoxLayout;
    centre->setSpacing(6);
    centre->addWidget(title);
    centre->addSpacing(4);
    centre->addWidget(
        CentredText(tr("Bei Fragen, Anregungen oder Problemen besuche bitte die Homepage des Spiels"), this));
    centre->addWidget(homePage);
    centre->addWidget(CentredText(
        tr("Dort findest Du auch eine ausführliche Dokumentation zum Netzwerkspiel u.v.m."), this));
    centre->addSpacing(6);
    centre->addWidget(credit);
    // The stretch takes up spare height, so the OK button stays at the bottom when the grid is
    // taller than the texts.
    centre->addStretch(1);
    centre->addSpacing(6);
    centre->addWidget(ok, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout(this);
    // The dialog takes its size from the layout and cannot be resized by the player; the 330-pixel
    // minimum of column 1 keeps the wrapped texts from becoming too narrow.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->addWidget(CornerIcon(res::kIconApplication, this), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(CornerIcon(res::kIconApplication, this), 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(CornerIcon(res::kIconComputerTurn, this), 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(CornerIcon(res::kIconComputerTurn, this), 1, 2, Qt::AlignRight | Qt::AlignBottom);
    // The centre spans both rows, so the icons of rows 0 and 1 sit in the four corners beside it.
    grid->addLayout(centre, 0, 1, 2, 1);
    grid->setColumnMinimumWidth(1, 330);
}

// OpenUrl runs only for a non-empty address, so HelpPageFailed means a failed attempt and is not
// sent for a missing setting.
void CAboutDlg::OnHelp() {
    if (!m_helpPage.isEmpty() && !m_ui.OpenUrl(m_helpPage))
        emit HelpPageFailed();
}

void CAboutDlg::OnContact() {
    if (!m_contact.isEmpty())
        m_ui.OpenUrl(m_contact);
}

} // namespace tavo
