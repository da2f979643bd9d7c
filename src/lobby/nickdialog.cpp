// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The nickname dialog: modes, layout, size and the checks of OK.
#include "lobby/nickdialog.h"

#include "lobby/linklabel.h"
#include "lobby/lobbyids.h"
#include "platform/dialogstyle.h"
#include "platform/settings.h"
#include "platform/userinterface.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tavo {

namespace {

// Outer sizes, frame included.
constexpr QSize kTallSize{284, 215};
constexpr QSize kShortSize{284, 100};

// A name must fit a 20-byte field with its terminating NUL.
constexpr int kMaxNickLength = 19;
constexpr int kMaxServerNameLength = 20;
// Serves twice: as the typing limit of the password field and as the upper bound in
// PasswordValid().
constexpr int kMaxPasswordLength = 20;

// Server names go into addresses and lists that know only these characters.
bool IsPlainLetterOrDigit(QChar c) {
    // Only the ASCII ranges pass. QChar::isLetterOrNumber() would also let through umlauts and
    // foreign scripts, so a name with "ä" (U+00E4) is refused here.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The labels and the title the callers choose the mode with: German, shown in the window's language.
[[maybe_unused]] constexpr const char* kCallerTexts[] = {
    QT_TRANSLATE_NOOP("tavo::CNickDlg", "Nickname:"), QT_TRANSLATE_NOOP("tavo::CNickDlg", "Server-Name:"),
    QT_TRANSLATE_NOOP("tavo::CNickDlg", "Kennwort:"), QT_TRANSLATE_NOOP("tavo::CNickDlg", "Nickänderung")};

// Hands the widget back with its own type, so creating, naming and storing it fit in one
// expression. The nickname field, for example, gets the object name "1022".
template <class Widget> Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

CNickDlg::CNickDlg(IUserInterface& ui, const CSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_registrationPage(LinkTarget(settings.Value(setting::kRegistrationPage))) {
    ApplyDialogColours(this);
    setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11));

    m_nickLabel = Named(new QLabel(this), lobby::kNickLabel);
    m_nickLabel->setTextFormat(Qt::PlainText);
    m_nickEdit = Named(new QLineEdit(this), lobby::kNickEdit);
    m_passwordLabel = Named(new QLabel(this), lobby::kPasswordLabel);
    m_passwordLabel->setTextFormat(Qt::PlainText);
    m_passwordEdit = Named(new QLineEdit(this), lobby::kPasswordEdit);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setMaxLength(kMaxPasswordLength);
    m_nickLabel->setBuddy(m_nickEdit);
    m_passwordLabel->setBuddy(m_passwordEdit);

    auto* ok = Named(new QPushButton(tr("OK"), this), lobby::kOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CNickDlg::accept);
    auto* cancel = Named(new QPushButton(tr("Abbrechen"), this), lobby::kCancel);
    connect(cancel, &QPushButton::clicked, this, &CNickDlg::reject);

    m_note = new QLabel(tr("Zu deinem registrierten Nicknamen bekommst Du auch eine eigene kleine "
                           "Homepage und kannst dann Punkte für dein persönliches TAVO-Konto "
                           "erspielen."),
                        this);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(0, 6, 0, 0);

    m_registration = Named(new CLinkLabel(tr("Zur Registrierung"), this), lobby::kRegistrationLink);
    m_registration->setAlignment(Qt::AlignCenter);
    m_registration->setFont(NamedFont(QStringLiteral("Verdana"), 14, false, true));
    QPalette linkPalette = m_registration->palette();
    linkPalette.setColor(QPalette::WindowText, kLinkColour);
    m_registration->setPalette(linkPalette);
    if (!m_registrationPage.isEmpty())
        m_registration->setCursor(HandCursor(this));
    connect(m_registration, &CLinkLabel::clicked, this, &CNickDlg::OnRegistration);

    // Fields on the left, buttons on the right, so that the short form still holds both buttons.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_nickLabel, 0, 0);
    grid->addWidget(m_nickEdit, 0, 1);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(m_passwordLabel, 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(m_note, 2, 0, 1, 3);
    grid->addWidget(m_registration, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
}

// Worked out afresh on each call, since the labels are public and may change until the dialog is
// shown. The server name text is tested first and wins even if m_label2 is set.
CNickDlg::Mode CNickDlg::CurrentMode() const {
    if (m_label1 == kServerNameText)
        return Mode::ServerName;
    return m_label2.isEmpty() ? Mode::NickOnly : Mode::NickWithPassword;
}

// exec() and show() both pass through here, after the caller has set the members. The isVisible()
// test keeps a repeated show of an open dialog from overwriting what the user has typed.
void CNickDlg::setVisible(bool visible) {
    // Before the dialog centres itself over its parent, so that it centres in its final size.
    if (visible && !isVisible())
        OnInitDialog();
    QDialog::setVisible(visible);
}

void CNickDlg::OnInitDialog() {
    const Mode mode = CurrentMode();
    m_nickLabel->setText(Shown(m_label1));
    m_nickEdit->setMaxLength(mode == Mode::ServerName ? kMaxServerNameLength : kMaxNickLength);
    m_nickEdit->setText(m_nick);
    m_passwordLabel->setText(Shown(m_label2));
    m_passwordEdit->setText(m_password);
    setWindowTitle(Shown(m_title));

    // The short form has no room for the password row, the note and the link.
    const bool tall = mode == Mode::NickWithPassword;
    for (QWidget* widget : {static_cast<QWidget*>(m_passwordLabel), static_cast<QWidget*>(m_passwordEdit),
                            static_cast<QWidget*>(m_note), static_cast<QWidget*>(m_registration)})
        widget->setVisible(tall);

    m_nickEdit->selectAll();
    m_nickEdit->setFocus();
    FitOuterSize();
}

QString CNickDlg::Shown(const QString& text) {
    return tr(text.toUtf8().constData());
}

void CNickDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitOuterSize();
}

void CNickDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The window manager's frame often becomes known only with the first move after mapping.
    FitOuterSize();
}

void CNickDlg::FitOuterSize() {
    const QSize outer = CurrentMode() == Mode::NickWithPassword ? kTallSize : kShortSize;
    // The difference between frame geometry and size is the window frame. With a frame of 8 by 30,
    // the tall form gets an inner size of 276 by 185; while the frame is still unknown the
    // difference is 0 and the outer size is used as it is.
    const QSize inner = outer - (frameGeometry().size() - size());
    // setFixedSize() can trigger resizeEvent(), which calls this method again. The comparison ends
    // that loop once both limits already have the wanted size.
    if (minimumSize() != inner || maximumSize() != inner)
        setFixedSize(inner);
}

bool CNickDlg::ServerNameValid(const QString& name) {
    if (name.size() < 4 || name.size() > 25) {
        m_ui.Notify(this, name, tr("Ein Servername muss zwischen 4 und 25 Zeichen lang sein."),
                    MsgIcon::Exclamation);
        return false;
    }
    if (!std::all_of(name.cbegin(), name.cend(), IsPlainLetterOrDigit)) {
        m_ui.Notify(this, tr("TAVO [Unzulässiger Servername]"),
                    tr("Ein Servename darf keine Sonderzeichen enthalten."), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool CNickDlg::PasswordValid(const QString& password) {
    if (password.size() >= 4 && password.size() <= kMaxPasswordLength)
        return true;
    m_ui.Notify(this, tr("TAVO [Authentifizierung]"), tr("Der Nickname konnte nicht authentifiziert werden."),
                MsgIcon::Exclamation);
    return false;
}

// Returning before QDialog::accept() keeps the dialog open with the typed text in place. The
// members are written only after the checks have passed, so a refused attempt or a cancel leaves
// the caller's values as they were.
void CNickDlg::accept() {
    const QString nick = m_nickEdit->text();
    const QString password = m_passwordEdit->text();
    if (CurrentMode() == Mode::ServerName && !ServerNameValid(nick))
        return;
    // Asked whenever a password row was requested, even if only the nickname was to change.
    if (!m_label2.isEmpty() && !PasswordValid(password))
        return;
    m_nick = nick;
    m_password = password;
    QDialog::accept();
}

void CNickDlg::OnRegistration() {
    if (!m_registrationPage.isEmpty())
        m_ui.OpenUrl(m_registrationPage);
}

} // namespace tavo
