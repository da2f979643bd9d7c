// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One probe of a server's info port, and what its answer says: the players and the status image.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;
class QTimer;

namespace tavo {

// The status images of the server lists: 0 locked or full, 1 open, 2 registered players only.
struct InfoAnswer {
    QString players;
    int status = 1;
};
// Reads the text of a 100-byte answer: "@" locks for all, "#" for anonymous players, three
// clients beside the host (six blanks) make it full.
InfoAnswer ReadInfoAnswer(const QByteArray& block);
// One of the three 12-pixel images of bitmap 167.
QIcon StatusImage(int status);

// Connects to an info port and reads its answer. The server has answered in time when its first
// bytes arrive within the limit; the rest may follow until it closes. Deleting the probe drops it;
// from inside `done`, with deleteLater.
class CInfoProbe : public QObject {
    Q_OBJECT
public:
    // `done` runs once, with answered false when nothing came in time; never after Abort.
    using Done = std::function<void(bool answered, const QByteArray& block)>;
    CInfoProbe(const QString& host, quint16 port, int limitMs, Done done, QObject* parent = nullptr);
    void Abort();

private:
    void Finish(bool answered);

    QTcpSocket* m_socket;
    QTimer* m_limit;
    QByteArray m_answer;
    Done m_done;
    bool m_inTime = false;
};

} // namespace tavo
