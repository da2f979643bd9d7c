// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The connect dialog: history, public server list with its probes, login, validation.
#include "lobby/connectdialog.h"

#include "lobby/lobbyids.h"

#include "lobby/addresshistory.h"
#include "lobby/infoprobe.h"
#include "lobby/lanlist.h"
#include "lobby/linklabel.h"
#include "net/wire.h"
#include "online/endpoints.h"
#include "platform/dialogstyle.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "resources/resourceids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavo {

// Collects a server address and login data, and fills a public server list while the player can go
// on typing. A refresh runs as a chain on the event loop: OnRefresh, FetchList, ProbeNext for one
// listed server after another, then EndRefresh. Each refresh takes a new number from m_attempt and
// passes it along; a step whose number no longer matches does not continue the chain, which is how
// cancelling and accepting end it. The caller fills the public fields before the dialog is shown,
// since showEvent copies them into the controls, and accept copies the controls back.
CConnectDlg::CConnectDlg(IUserInterface& ui, const CSettings& settings, ListFetch fetchList, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_registrationPage(settings.Value(setting::kRegistrationPage)),
      m_fetchList(std::move(fetchList)) {
    setWindowTitle(tr("Verbinden mit Server"));
    ApplyDialogColours(this);
    setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11));
    BuildControls();
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &CConnectDlg::OnTick);
}

CConnectDlg::~CConnectDlg() {
    ++m_attempt;
}

void CConnectDlg::BuildControls() {
    auto* grid = new QGridLayout(this);
    auto* addressLabel = new QLabel(tr("Server-Adresse (IP oder Domain):"), this);
    grid->addWidget(addressLabel, 0, 0, 1, 3);
    m_addressBox = new QComboBox(this);
    // A screen reader names the fields by their labels.
    addressLabel->setBuddy(m_addressBox);
    m_addressBox->setObjectName(QString::number(lobby::kAddressBox));
    m_addressBox->setEditable(true);
    // 99 characters plus the terminating NUL fill one 100-byte record of the address history.
    m_addressBox->lineEdit()->setMaxLength(99);
    m_addressBox->lineEdit()->setAccessibleName(addressLabel->text());
    grid->addWidget(m_addressBox, 1, 0, 1, 2);
    m_delete = new QPushButton(tr("Löschen"), this);
    m_delete->setObjectName(QString::number(lobby::kDeleteAddress));
    m_delete->setEnabled(false);
    // Removes the whole history file, not just the address selected; the button then stays
    // disabled until showEvent finds entries again.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        CAddressHistory(m_dir).Delete();
        m_addressBox->clear();
        m_delete->setEnabled(false);
    });
    grid->addWidget(m_delete, 1, 2);

    auto* listLabel = new QLabel(tr("Serverliste:"), this);
    grid->addWidget(listLabel, 2, 0);
    m_progress = new QLabel(QStringLiteral("..."), this);
    m_progress->setObjectName(QString::number(lobby::kListProgress));
    grid->addWidget(m_progress, 2, 1);
    m_refresh = new QPushButton(tr("Aktualisieren"), this);
    m_refresh->setObjectName(QString::number(lobby::kRefresh));
    connect(m_refresh, &QPushButton::clicked, this, &CConnectDlg::OnRefresh);
    grid->addWidget(m_refresh, 2, 2);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(lobby::kServerList));
    listLabel->setBuddy(m_list);
    m_list->setAccessibleName(tr("Serverliste"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Name"), tr("Spieler")});
    m_list->header()->resizeSection(0, 120);
    m_list->header()->resizeSection(1, 250);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(390, 140);
    // Row n of the visible list belongs to item n of m_addresses, so the host is looked up by
    // index: the third row gives item(2). This holds only while both lists grow together and the
    // visible one stays unsorted.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int row = m_list->indexOfTopLevelItem(item);
        if (row >= 0 && row < m_addresses->count())
            m_addressBox->setEditText(m_addresses->item(row)->text());
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    grid->addWidget(m_list, 3, 0, 1, 3);
    m_addresses = new QListWidget(this);
    m_addresses->setObjectName(QString::number(lobby::kListAddresses));
    m_addresses->hide();

    auto* lanLabel = new QLabel(tr("Lokales Netzwerk:"), this);
    grid->addWidget(lanLabel, 4, 0);
    m_lanState = new QLabel(this);
    m_lanState->setObjectName(QStringLiteral("lanState"));
    grid->addWidget(m_lanState, 4, 1, 1, 2);
    // The limit is passed as a function, so each local probe uses the button checked at that
    // moment and not the one checked when the dialog was built.
    m_lan = new CLanList([this] { return ProbeLimitMs(); }, this);
    m_lan->setObjectName(QStringLiteral("lanList"));
    lanLabel->setBuddy(m_lan);
    m_lan->setAccessibleName(tr("Lokales Netzwerk"));
    m_lan->setMinimumSize(390, 80);
    connect(m_lan, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_addressBox->setEditText(CLanList::Address(item)); });
    connect(m_lan, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_lan, &CLanList::availableChanged, this, [this](bool available) {
        m_lanState->setText(available ? QString()
                                      : tr("Ohne den Avahi-Dienst keine Suche im lokalen Netzwerk."));
    });
    grid->addWidget(m_lan, 5, 0, 1, 3);
    grid->setRowStretch(3, 2); // the public list keeps the larger part
    grid->setRowStretch(5, 1);
    // These stay hidden until SetLanBrowser is given a browser. The widgets exist either way, so
    // the other methods use m_lan without a null check.
    m_lanControls = {lanLabel, m_lanState, m_lan};
    for (QWidget* control : m_lanControls)
        control->hide();

    auto* limits = new QHBoxLayout;
    m_limits = new QButtonGroup(this);
    // QT_TR_NOOP only marks the strings for translation; tr(text) in the loop does the lookup. The
    // ids are also the button ids that ProbeLimitMs switches on, so a new limit needs a case there
    // too.
    const std::array<std::pair<int, const char*>, 3> kLimits{
        {{lobby::kPingUnder1000, QT_TR_NOOP("Ping < 1000ms")},
         {lobby::kPingUnder2000, QT_TR_NOOP("Ping < 2000ms")},
         {lobby::kPingUnder6000, QT_TR_NOOP("Ping < 6000ms")}}};
    for (const auto& [id, text] : kLimits) {
        auto* button = new QRadioButton(tr(text), this);
        button->setObjectName(QString::number(id));
        m_limits->addButton(button, id);
        limits->addWidget(button);
    }
    m_limits->button(lobby::kPingUnder2000)->setChecked(true);
    grid->addLayout(limits, 6, 0, 1, 3);

    auto* legend = new QHBoxLayout;
    const std::array<std::pair<int, const char*>, 3> kLegend{
        {{res::kBitmapLegendOpen, QT_TR_NOOP("offen")},
         {res::kBitmapLegendLocked, QT_TR_NOOP("abgesperrt oder voll")},
         {res::kBitmapLegendRegistered, QT_TR_NOOP("nur für registrierte Spieler")}}};
    for (const auto& [bitmap, text] : kLegend) {
        auto* picture = new QLabel(this);
        picture->setPixmap(ResourcePixmap(bitmap, this));
        legend->addWidget(picture);
        legend->addWidget(new QLabel(tr(text), this));
    }
    legend->addStretch();
    grid->addLayout(legend, 7, 0, 1, 3);

    m_anonymousBox = new QCheckBox(tr("anonym anmelden"), this);
    m_anonymousBox->setObjectName(QString::number(lobby::kAnonymousBox));
    // setChecked does not emit clicked, so showEvent has to call SetLoginEnabled itself after
    // setting the box.
    connect(m_anonymousBox, &QCheckBox::clicked, this, [this](bool on) { SetLoginEnabled(!on); });
    grid->addWidget(m_anonymousBox, 8, 0, 1, 3);
    auto* nickLabel = new QLabel(tr("Nickname:"), this);
    m_nickEdit = new QLineEdit(this);
    m_nickEdit->setObjectName(QString::number(lobby::kNickField));
    m_nickEdit->setMaxLength(19);
    auto* passwordLabel = new QLabel(tr("Kennwort:"), this);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QString::number(lobby::kPasswordField));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setMaxLength(20);
    nickLabel->setBuddy(m_nickEdit);
    passwordLabel->setBuddy(m_passwordEdit);
    grid->addWidget(nickLabel, 9, 0);
    grid->addWidget(m_nickEdit, 9, 1, 1, 2);
    grid->addWidget(passwordLabel, 10, 0);
    grid->addWidget(m_passwordEdit, 10, 1, 1, 2);
    auto* note = new QLabel(
        tr("Die nicht anonyme Anmeldung ist nur möglich, wenn Du mit dem Internet verbunden bist."), this);
    note->setWordWrap(true);
    grid->addWidget(note, 11, 0, 1, 3);
    auto* link = new CLinkLabel(tr("Zur Registrierung"), this);
    link->setObjectName(QString::number(lobby::kConnectRegistrationLink));
    link->setAlignment(Qt::AlignHCenter);
    link->setFont(NamedFont(QStringLiteral("Verdana"), 13, false, true));
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(20, 40, 80));
    link->setPalette(palette);
    link->setCursor(HandCursor(this));
    connect(link, &CLinkLabel::clicked, this, [this] {
        const QUrl page = LinkTarget(m_registrationPage);
        if (page.isValid() && !page.isEmpty())
            m_ui.OpenUrl(page);
    });
    grid->addWidget(link, 12, 0, 1, 3);
    m_loginControls = {m_nickEdit, m_passwordEdit, note, link, nickLabel, passwordLabel};

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("Verbinden"), this);
    ok->setObjectName(QString::number(lobby::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CConnectDlg::accept);
    auto* close = new QPushButton(tr("Schließen"), this);
    close->setObjectName(QString::number(lobby::kCancel));
    connect(close, &QPushButton::clicked, this, &CConnectDlg::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    grid->addLayout(buttons, 13, 0, 1, 3);
}

void CConnectDlg::SetLoginEnabled(bool enabled) {
    for (QWidget* control : m_loginControls)
        control->setEnabled(enabled);
}

void CConnectDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_addressBox->clear();
    for (const QString& address : CAddressHistory(m_dir).Read()) {
        m_addressBox->addItem(address);
        m_delete->setEnabled(true);
    }
    // Read returns the oldest address first, so the last entry is the one added most recently, and
    // it is preselected.
    if (m_addressBox->count() > 0)
        m_addressBox->setCurrentIndex(m_addressBox->count() - 1);
    m_nickEdit->setText(m_nick);
    m_passwordEdit->setText(m_password);
    m_anonymousBox->setChecked(m_anonymous);
    SetLoginEnabled(!m_anonymous);
    m_dotCount = 1;
    // Start begins by stopping the previous search and would drop probes that OnRefresh had just
    // launched through ProbeAll, hence this order. OnRefresh itself is a toggle, so it is called
    // only when no refresh is running.
    m_lan->Start(m_lanBrowser);
    if (!m_running)
        OnRefresh();
}

// Call this before the dialog is shown: showEvent is what hands the browser to the local list.
// Null hides the label, the state text and the list, and CLanList::Start then returns without
// searching.
void CConnectDlg::SetLanBrowser(lan::IBrowser* browser) {
    m_lanBrowser = browser;
    for (QWidget* control : m_lanControls)
        control->setVisible(browser != nullptr);
}

// Any other id, including the -1 of a group with nothing checked, falls to the default of 2000.
int CConnectDlg::ProbeLimitMs() const {
    switch (m_limits->checkedId()) {
    case lobby::kPingUnder1000:
        return 1000;
    case lobby::kPingUnder6000:
        return 6000;
    default:
        return 2000;
    }
}

bool CConnectDlg::Refreshing() const {
    return m_running;
}

// Works as a toggle on m_running. The cancelling branch advances m_attempt, so a list answer still
// on its way is ignored, and aborts the probe so that its callback does not run. EndRefresh(false)
// then resets the display without offering to open a server.
void CConnectDlg::OnRefresh() {
    if (m_running) {
        // Cancelled: whatever is still under way is dropped.
        ++m_attempt;
        if (m_probe) {
            m_probe->Abort();
            m_probe->deleteLater();
        }
        m_pending.clear();
        EndRefresh(false);
        return;
    }
    m_list->clear();
    m_lan->ProbeAll();
    m_refresh->setText(tr("Abbrechen"));
    m_dotCount = 1;
    m_timer->start();
    m_running = true;
    m_rowsAdded = 0;
    // The number is captured by value: if refresh 3 is cancelled, m_attempt becomes 4 and the
    // queued call holding 3 does nothing. m_running is already true here, so a second click before
    // the fetch cancels instead of starting another refresh.
    const int attempt = ++m_attempt;
    // Asked from the event loop: a list that fails at once must not put its box up while the
    // dialog is still being shown.
    QTimer::singleShot(0, this, [this, attempt] {
        if (attempt == m_attempt)
            FetchList(attempt);
    });
}

void CConnectDlg::FetchList(int attempt) {
    m_fetchList([this, attempt](bool ok, const QByteArray& answer) {
        if (attempt != m_attempt)
            return;
        m_addresses->clear();
        if (!ok) {
            m_ui.Notify(this, tr("TAVO [Serverliste]"),
                        !m_listUnavailable.isEmpty()
                            ? m_listUnavailable
                            : tr("Die Serverliste konnte nicht abgerufen werden.\n\nBitte prüfe "
                                 "nach, ob Du mit dem Internet verbunden bist."),
                        MsgIcon::Exclamation);
            return EndRefresh(false);
        }
        m_pending.clear();
        for (const online::ListedServer& server : online::ReadServerList(answer.toStdString()))
            m_pending.push_back(
                {QString::fromStdString(server.name), QString::fromStdString(server.address)});
        ProbeNext(attempt);
    });
}

// The listed servers are probed one after the other, each within the chosen limit.
void CConnectDlg::ProbeNext(int attempt) {
    if (attempt != m_attempt)
        return;
    // An empty queue is the normal end, also for a list with no servers in it. Only this path
    // passes true, so only a completed refresh can lead to the question in EndRefresh.
    if (m_pending.isEmpty())
        return EndRefresh(true);
    // The probe takes the front entry, and its callback removes that entry in either case:
    // takeFirst in OnProbeAnswer, removeFirst otherwise. Without the removal ProbeNext would probe
    // the same server again and again. Ten servers that stay silent at a limit of 2000 ms take
    // about 20 seconds.
    m_probe = new CInfoProbe(
        m_pending.front().host, m_infoPort, ProbeLimitMs(),
        [this, attempt](bool answered, const QByteArray& block) {
            // The probe is still running its own Finish here, so it may only be deleted later.
            // This has to come before ProbeNext, which points m_probe at the next probe.
            if (m_probe)
                m_probe->deleteLater();
            if (attempt != m_attempt)
                return;
            if (answered)
                OnProbeAnswer(attempt, block);
            else
                m_pending.removeFirst();
            ProbeNext(attempt);
        },
        this);
}

// The probed entry must still be at the front of m_pending. The row and its host are added
// together to keep the indexes of both lists equal, and m_rowsAdded keeps EndRefresh from asking.
void CConnectDlg::OnProbeAnswer(int, const QByteArray& block) {
    const Entry entry = m_pending.takeFirst();
    const InfoAnswer answer = ReadInfoAnswer(block);
    auto* row = new QTreeWidgetItem(m_list, {entry.name, answer.players});
    row->setIcon(0, StatusImage(answer.status));
    m_addresses->addItem(entry.host);
    ++m_rowsAdded;
}

void CConnectDlg::EndRefresh(bool askToOpen) {
    m_running = false;
    m_refresh->setText(tr("Aktualisieren"));
    m_progress->clear();
    m_timer->stop();
    // A server on the local network is one to join as well: no offer to open one then.
    if (!askToOpen || m_rowsAdded > 0 || m_lan->topLevelItemCount() > 0)
        return;
    // Yes closes the dialog through done, not accept, so the login is not checked and the public
    // fields keep their values. The timer has the dialog as its context and does not fire once
    // that is destroyed.
    m_ui.Ask(this, tr("TAVO [Serverliste]"),
             tr("Es wurden keine aktiven, öffentlichen Server gefunden.\n\nMöchtest Du jetzt "
                "selber einen Server starten?"),
             MsgIcon::Question, [this](MsgAnswer answer) {
                 if (answer == MsgAnswer::Yes)
                     QTimer::singleShot(200, this, [this] { done(kOpenPublicServer); });
             });
}

// Draws a bar that grows by one character every 100 ms up to 12. At 13 the tick only resets the
// count, so the full bar stands for two ticks and a cycle takes 13 ticks, about 1.3 seconds.
void CConnectDlg::OnTick() {
    if (m_dotCount > 12) {
        m_dotCount = 1;
        return;
    }
    m_progress->setText(QString(m_dotCount, QChar(0xBB)));
    ++m_dotCount;
}

// The fields are copied out before the checks, so after a refusal they already hold the refused
// input while the dialog stays open. An anonymous login skips the checks.
void CConnectDlg::accept() {
    m_address = m_addressBox->currentText();
    m_nick = m_nickEdit->text();
    m_password = m_passwordEdit->text();
    m_anonymous = m_anonymousBox->isChecked();
    if (!m_anonymous) {
        const auto refuse = [this](const QString& text) {
            m_ui.Notify(this, tr("TAVO [Authentifizierung]"), text, MsgIcon::Exclamation);
        };
        if (!net::HasOnlyNicknameCharacters(m_nick.toStdString()))
            return refuse(tr("Ein Nickname darf keine Sonderzeichen enthalten."));
        if (m_nick.size() < 2 || m_nick.size() > 20)
            return refuse(tr("Ein Nickname muß zwischen 2 und 20 Zeichen lang sein."));
        if (m_password.size() < 4)
            return refuse(tr("Ein Kennwort muss mindestens 4 Zeichen lang sein."));
    }
    ++m_attempt; // a refresh still running ends with the dialog
    QDialog::accept();
}

// accept, reject and the offer to open a server all end here, so the local search stops however
// the dialog is closed.
void CConnectDlg::done(int result) {
    m_lan->Stop(); // the search runs only while the dialog is open
    QDialog::done(result);
}

} // namespace tavo
