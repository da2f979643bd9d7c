// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The servers on the local network, as the connect dialog shows them.
#include "lobby/lanlist.h"

#include <QHeaderView>

namespace tavo {

namespace {

// Keeps a tree of servers that a browser reports by name and that answer a probe. OnFound records
// a server and probes it; only an answer creates or updates its row, through Show. m_servers may
// therefore hold servers without a row, and ProbeAll gives these another try. The server name ties
// together the map entry, the running probe and the row.
constexpr int kNameRole = Qt::UserRole;
constexpr int kAddressRole = Qt::UserRole + 1;

} // namespace

CLanList::CLanList(std::function<int()> limitMs, QWidget* parent)
    : QTreeWidget(parent), m_limitMs(std::move(limitMs)) {
    setRootIsDecorated(false);
    setColumnCount(2);
    setHeaderLabels({tr("Name"), tr("Spieler")});
    header()->resizeSection(0, 120);
    header()->resizeSection(1, 250);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
}

CLanList::~CLanList() {
    Stop();
}

// Starting again first drops the previous search with its probes and known servers; a null browser
// leaves the list stopped.
void CLanList::Start(lan::IBrowser* browser) {
    Stop();
    m_browser = browser;
    if (!m_browser)
        return;
    m_browser->Start({[this](const lan::FoundServer& server) { OnFound(server); },
                      [this](const QString& name) { OnLost(name); },
                      [this](bool available) { emit availableChanged(available); }});
}

void CLanList::Stop() {
    if (m_browser)
        m_browser->Stop();
    m_browser = nullptr;
    for (auto& [name, probe] : m_probes)
        if (probe) {
            probe->Abort();
            probe->deleteLater();
        }
    m_probes.clear();
    m_servers.clear();
}

QString CLanList::Address(const QTreeWidgetItem* row) {
    return row ? row->data(0, kAddressRole).toString() : QString();
}

// Sorting moves rows, so a row is found by the name stored in it and not by a remembered index.
QTreeWidgetItem* CLanList::Row(const QString& name) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kNameRole).toString() == name)
            return topLevelItem(i);
    return nullptr;
}

void CLanList::ProbeAll() {
    for (const auto& [name, server] : m_servers)
        Probe(name);
}

void CLanList::OnFound(const lan::FoundServer& server) {
    m_servers[server.name] = server;
    Probe(server.name);
}

// The probe is dropped as well, so a late answer cannot bring the row back. Deleting a null Row
// does nothing.
void CLanList::OnLost(const QString& name) {
    DropProbe(name);
    m_servers.erase(name);
    delete Row(name);
}

void CLanList::DropProbe(const QString& name) {
    const auto probe = m_probes.find(name);
    if (probe == m_probes.end())
        return;
    if (probe->second) {
        probe->second->Abort();
        probe->second->deleteLater();
    }
    m_probes.erase(probe);
}

// As in the public list, a server that does not answer within the limit is left out.
void CLanList::Probe(const QString& name) {
    DropProbe(name);
    // Copied, because the callback still needs the server when the map entry may have been
    // replaced or erased.
    const lan::FoundServer server = m_servers.at(name);
    m_probes[name] = new CInfoProbe(
        server.host, server.infoPort, m_limitMs(),
        [this, server](bool answered, const QByteArray& block) {
            // Dropping the probe from inside its own callback works because Finish has moved the
            // callback out and DropProbe deletes only later.
            DropProbe(server.name);
            if (answered)
                Show(server, ReadInfoAnswer(block));
            else
                delete Row(server.name);
        },
        this);
}

// A repeated probe updates the row already there, so no name appears twice.
void CLanList::Show(const lan::FoundServer& server, const InfoAnswer& answer) {
    QTreeWidgetItem* row = Row(server.name);
    if (!row) {
        row = new QTreeWidgetItem(this);
        row->setData(0, kNameRole, server.name);
    }
    row->setText(0, server.name);
    row->setText(1, answer.players);
    row->setIcon(0, StatusImage(answer.status));
    row->setData(0, kAddressRole, lan::ConnectAddress(server));
}

} // namespace tavo
