// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The online service dialog: its fields, the check by a version request, storing.
#include "lobby/servicedialog.h"

#include "lobby/lobbyids.h"
#include "online/endpoints.h"
#include "online/servicecontract.h"
#include "platform/dialogstyle.h"
#include "platform/userinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSslCertificate>
#include <QUrl>

namespace tavo {

namespace {

// Gives the widget its control number as object name, in decimal, so the address field with
// kServiceAddress is found as "1101". The same pointer comes back with its own type, which lets
// creation, naming and assignment stand in one expression.
template <class Widget> Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

// Fills the fields from the settings and wires the buttons; no request goes out yet. `settings` is
// kept by reference and written to in Store, so it must outlive the dialog.
COnlineServiceDlg::COnlineServiceDlg(IUserInterface& ui, CSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_settings(settings) {
    setWindowTitle(tr("Online-Dienst"));
    ApplyDialogColours(this);
    setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11));

    auto* intro =
        new QLabel(tr("Der Web-Dienst führt die Liste der öffentlichen Server, meldet Nicknamen an, "
                      "zählt die Punkte, hält die Gästebücher und kennt die neueste Version. Private "
                      "Server und Server im lokalen Netzwerk brauchen ihn nicht."),
                   this);
    intro->setWordWrap(true);
    auto* addressLabel = new QLabel(tr("&Adresse des Web-Dienstes (https://..., endet mit /):"), this);
    m_address = Named(new QLineEdit(m_settings.Value(setting::kServiceBase), this), lobby::kServiceAddress);
    m_address->setPlaceholderText(QStringLiteral("https://tavo.example.org:8443/"));
    addressLabel->setBuddy(m_address);
    auto* authorityLabel = new QLabel(
        tr("&Zertifikat seiner Zertifizierungsstelle (PEM), nur für einen selbst betriebenen Dienst:"), this);
    authorityLabel->setWordWrap(true);
    m_authority =
        Named(new QLineEdit(m_settings.Value(setting::kCaCertificate), this), lobby::kServiceAuthority);
    authorityLabel->setBuddy(m_authority);
    auto* browse = Named(new QPushButton(tr("&Durchsuchen..."), this), lobby::kServiceBrowse);
    connect(browse, &QPushButton::clicked, this, &COnlineServiceDlg::Browse);

    m_result = Named(new QLabel(this), lobby::kServiceResult);
    m_result->setWordWrap(true);
    // Results quote the typed address, a file path or the version the service names; as plain
    // text, none of these can be taken for markup.
    m_result->setTextFormat(Qt::PlainText);
    // Keeps room for three lines from the start, as the label is empty until a check and its
    // messages wrap.
    m_result->setMinimumHeight(3 * m_result->fontMetrics().height());
    m_result->setAccessibleName(tr("Ergebnis der Prüfung"));

    m_check = Named(new QPushButton(tr("&Prüfen"), this), lobby::kServiceCheck);
    connect(m_check, &QPushButton::clicked, this, &COnlineServiceDlg::Check);
    m_save = Named(new QPushButton(tr("&Speichern"), this), lobby::kOk);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &COnlineServiceDlg::accept);
    auto* cancel = Named(new QPushButton(tr("Abbrechen"), this), lobby::kCancel);
    connect(cancel, &QPushButton::clicked, this, &COnlineServiceDlg::reject);
    // textEdited fires for the user's typing only, not for setText. RunCheck relies on this: it
    // writes the completed address back into the field without voiding its own check.
    connect(m_address, &QLineEdit::textEdited, this, &COnlineServiceDlg::Edited);
    connect(m_authority, &QLineEdit::textEdited, this, &COnlineServiceDlg::Edited);

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(addressLabel, 1, 0, 1, 2);
    grid->addWidget(m_address, 2, 0, 1, 2);
    grid->addWidget(authorityLabel, 3, 0, 1, 2);
    grid->addWidget(m_authority, 4, 0);
    grid->addWidget(browse, 4, 1);
    // The note's row is optional, so the rows below it are counted. Without the note the result is
    // in row 5 and the buttons in row 6; with it they move to 6 and 7.
    int row = 5;
    QStringList overridden;
    // Collects the variables to name in the note: the setting's key in capitals behind "TAVO_",
    // for either or both of the two settings.
    for (const char* key : {setting::kServiceBase, setting::kCaCertificate})
        if (m_settings.FromEnvironment(key))
            overridden << QStringLiteral("TAVO_") + QString::fromLatin1(key).toUpper();
    if (!overridden.isEmpty()) {
        auto* note =
            new QLabel(tr("%1 gibt hier schon etwas vor: Gespeichertes gilt bis zum Ende des Spiels, "
                          "beim nächsten Start wieder die Umgebungsvariable.")
                           .arg(overridden.join(QStringLiteral(", "))),
                       this);
        note->setWordWrap(true);
        grid->addWidget(note, row++, 0, 1, 2);
    }
    grid->addWidget(m_result, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    setMinimumWidth(460);
}

COnlineServiceDlg::~COnlineServiceDlg() = default;

std::optional<QString> COnlineServiceDlg::ServiceAddress(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return text;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    // The scripts' names are appended to it.
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

// Any change to the fields voids what was found out about them. Raising m_attempt makes a late
// answer to the old values count for nothing, and clearing m_checking lets a new check or save
// start at once.
void COnlineServiceDlg::Edited() {
    ++m_attempt;
    m_checked = false;
    m_checking = false;
    m_fetcher.reset();
    m_result->clear();
}

void COnlineServiceDlg::Show(const QString& result) {
    m_result->setText(result);
}

void COnlineServiceDlg::Browse() {
    const QString file = m_ui.OpenFileName(this, tr("Zertifikate (*.pem *.crt);;Alle Dateien (*)"));
    // An empty name means that no file was chosen; the fields and the last result stay as they
    // are.
    if (file.isEmpty())
        return;
    m_authority->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    // setText does not emit textEdited, so the change has to be reported by hand; otherwise a
    // check of the former certificate would still count.
    Edited();
}

// The service is asked for the newest version, as the update check does.
void COnlineServiceDlg::RunCheck(std::function<void(Outcome)> done) {
    // `done` gets the outcome at once when no request is needed, otherwise when the answer
    // arrives, and not at all if the fields were edited meanwhile. Each path shows its text before
    // calling `done`, because accept() quotes that text in its question.
    const std::optional<QString> address = ServiceAddress(m_address->text());
    if (!address) {
        Show(tr("Die Adresse muss mit https:// beginnen und einen Rechner nennen, etwa "
                "https://tavo.example.org:8443/."));
        return done(Outcome::Invalid);
    }
    m_address->setText(*address);
    const QString authority = m_authority->text().trimmed();
    // fromPath gives an empty list for an unreadable file as well as for one without a PEM
    // certificate, so one message covers both. An empty field skips the test.
    if (!authority.isEmpty() && QSslCertificate::fromPath(authority, QSsl::Pem).isEmpty()) {
        Show(tr("In %1 steht kein Zertifikat im PEM-Format.").arg(authority));
        return done(Outcome::Invalid);
    }
    // No address is a valid choice that switches the service off. It counts as answered, so saving
    // goes through without a request or a question.
    if (address->isEmpty()) {
        m_checked = true;
        Show(tr("Ohne Adresse bleiben die Online-Dienste aus: keine öffentlichen Server, keine Anmeldung mit "
                "Nickname, kein Update-Check."));
        return done(Outcome::Answered);
    }
    Show(tr("Frage %1 nach der neuesten Version...").arg(*address));
    // The typed values go into a copy for the trial request; m_settings keeps its own until Store.
    CSettings candidate = m_settings;
    candidate.Set(setting::kServiceBase, *address);
    candidate.Set(setting::kCaCertificate, authority);
    m_fetcher = std::make_unique<online::CFetcher>(candidate);
    m_checking = true;
    // The request remembers its number. If it is 1 and the user then types, m_attempt becomes 2
    // and the answer to 1 no longer matches.
    const int attempt = ++m_attempt;
    m_fetcher->FetchService(
        online::BuildRequest(service::kVersion, {}),
        [this, attempt, address = *address, done](bool ok, const QByteArray& answer) {
            // An outdated answer must leave m_checking alone, as a newer check may be running.
            // `done` is dropped with it, so a save that waited for this answer lapses.
            if (attempt != m_attempt)
                return;
            m_checking = false;
            if (!ok) {
                Show(tr("%1 antwortet nicht. Stimmen die Adresse und, für einen selbst "
                        "betriebenen Dienst, das Zertifikat?")
                         .arg(address));
                return done(Outcome::NoAnswer);
            }
            const online::VersionAnswer version = online::ReadVersion(answer.toStdString());
            // Something answered, but without a version that could be read, so it is not taken for
            // the service.
            if (!version.reachable) {
                Show(tr("Unter %1 antwortet kein TAVO-Dienst: Er nennt keine Version.").arg(address));
                return done(Outcome::NotTheService);
            }
            m_checked = true;
            Show(version.newer ? tr("Der Dienst antwortet. Die neueste Version ist %1.")
                                     .arg(QString::fromLatin1(version.version.c_str()))
                               : tr("Der Dienst antwortet. Diese Version ist die neueste."));
            done(Outcome::Answered);
        });
}

// The outcome is ignored because RunCheck has already shown it. A second click during a check does
// nothing, so the running request is not replaced.
void COnlineServiceDlg::Check() {
    if (!m_checking)
        RunCheck([](Outcome) {});
}

// Saving may finish later than this call: unless the fields are already checked, the dialog stays
// open until the answer comes. While a check runs, the button has no effect and must be pressed
// again afterwards.
void COnlineServiceDlg::accept() {
    if (m_checking)
        return;
    const auto saveAfter = [this](Outcome outcome) {
        if (outcome == Outcome::Invalid)
            return;
        if (outcome == Outcome::Answered) {
            Store();
            // The base class closes the dialog; calling the own accept() here would start over
            // with the check.
            return QDialog::accept();
        }
        // A service that is down just now may be the right one all the same.
        m_ui.Ask(this, tr("TAVO [Online-Dienst]"), m_result->text() + tr("\n\nTrotzdem speichern?"),
                 MsgIcon::Question, [this](MsgAnswer answer) {
                     if (answer != MsgAnswer::Yes)
                         return;
                     Store();
                     QDialog::accept();
                 });
    };
    // Fields that passed a check and were not edited since are stored without a second request.
    if (m_checked)
        return saveAfter(Outcome::Answered);
    RunCheck(saveAfter);
}

void COnlineServiceDlg::Store() {
    const QString address = ServiceAddress(m_address->text()).value_or(QString());
    const QString authority = m_authority->text().trimmed();
    // The certificate is tried only once the address is in the file; a failure of either leads to
    // the fallback below.
    const bool stored = m_settings.Store(setting::kServiceBase, address) &&
                        m_settings.Store(setting::kCaCertificate, authority);
    if (stored)
        return;
    // Not in the file, but for this game.
    m_settings.Set(setting::kServiceBase, address);
    m_settings.Set(setting::kCaCertificate, authority);
    // The box belongs to the parent, since the dialog itself closes right after Store.
    m_ui.Notify(parentWidget(), tr("TAVO [Online-Dienst]"),
                tr("Die Einstellung konnte nicht in %1 gespeichert werden; sie gilt bis zum Ende des Spiels.")
                    .arg(QDir::toNativeSeparators(m_settings.File())),
                MsgIcon::Exclamation);
}

} // namespace tavo
