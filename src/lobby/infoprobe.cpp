// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Probing an info port and reading its answer.
#include "lobby/infoprobe.h"

#include "resources/resourceids.h"

#include <QPixmap>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace tavo {

// Asks one server for its state over a TCP connection and turns the reply into a player text and
// an icon. CInfoProbe collects the bytes, under a time limit that covers only the wait for the
// first of them, and hands them to a callback. ReadInfoAnswer then splits such a block into text
// and status, and StatusImage cuts the icon for that status.
InfoAnswer ReadInfoAnswer(const QByteArray& block) {
    QByteArray text = block.left(99);
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text.truncate(end);
    const qsizetype blanks = text.count(' ');
    InfoAnswer answer;
    if (text.endsWith('@')) {
        text.chop(1);
        answer.status = 0;
    }
    if (text.endsWith('#')) {
        text.chop(1);
        answer.status = 2;
    }
    // Checked last, so a full server gets 0 even when the suffix has set 2.
    if (blanks >= 6)
        answer.status = 0;
    answer.players = QString::fromLatin1(text);
    return answer;
}

QIcon StatusImage(int status) {
    const QPixmap strip(res::ResourcePath(res::kBitmapServerStatus, 2));
    const qreal ratio = strip.devicePixelRatio();
    // The cut is made in device pixels: status 2 at ratio 2 takes 24 by 26 pixels from x = 48.
    QPixmap part = strip.copy(QRect(QPoint(static_cast<int>(status * 12 * ratio), 0),
                                    QSize(static_cast<int>(12 * ratio), static_cast<int>(13 * ratio))));
    part.setDevicePixelRatio(ratio);
    return QIcon(part);
}

CInfoProbe::CInfoProbe(const QString& host, quint16 port, int limitMs, Done done, QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_limit(new QTimer(this)), m_done(std::move(done)) {
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] { Finish(false); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        m_limit->stop(); // the server answered in time; the rest of the answer may follow
        m_inTime = true;
        m_answer += m_socket->read(100 - m_answer.size());
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_answer += m_socket->readAll();
        Finish(!m_answer.isEmpty() || m_inTime);
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A close by the server is left to the disconnected handler, which still reads the
        // remaining bytes.
        if (error != QAbstractSocket::RemoteHostClosedError)
            Finish(!m_answer.isEmpty());
    });
    m_limit->start(limitMs);
    m_socket->connectToHost(host, port);
}

void CInfoProbe::Abort() {
    m_done = {};
    m_limit->stop();
    m_socket->disconnect(this);
    m_socket->abort();
}

// The signals are cut before abort, which could otherwise enter Finish again. Moving m_done into a
// local lets the callback run once and survive a call to Abort from inside it.
void CInfoProbe::Finish(bool answered) {
    m_limit->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    if (Done done = std::exchange(m_done, {}))
        done(answered, answered ? m_answer : QByteArray());
}

} // namespace tavo
