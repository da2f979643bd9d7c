// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The connect dialog's list of servers on the local network: what a browser finds, each shown with
// its players and status once its info port has answered.
#pragma once

#include "lan/lan.h"
#include "lobby/infoprobe.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace tavo {

class CLanList : public QTreeWidget {
    Q_OBJECT
public:
    // `limitMs` is the probe's time limit, read when a probe starts.
    explicit CLanList(std::function<int()> limitMs, QWidget* parent = nullptr);
    ~CLanList() override;

    // Starts the browser's search; without a browser the list stays empty.
    void Start(lan::IBrowser* browser);
    void Stop();
    // Asks every server found for its players again.
    void ProbeAll();
    // The address a row connects to.
    static QString Address(const QTreeWidgetItem* row);
    // The row of a server by its name, or none.
    QTreeWidgetItem* Row(const QString& name) const;

signals:
    void availableChanged(bool available);

private:
    void OnFound(const lan::FoundServer& server);
    void OnLost(const QString& name);
    void Probe(const QString& name);
    void Show(const lan::FoundServer& server, const InfoAnswer& answer);
    void DropProbe(const QString& name);

    std::function<int()> m_limitMs;
    lan::IBrowser* m_browser = nullptr;
    std::map<QString, lan::FoundServer> m_servers;
    std::map<QString, QPointer<CInfoProbe>> m_probes;
};

} // namespace tavo
