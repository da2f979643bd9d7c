// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Version 1 is a text line, version 2 a binary block after a fixed signature.
#include "webservice/proxyheader.h"

#include <QList>

#include <cstring>

namespace tavo::webservice {

namespace {

// Holds a NUL in its fifth byte, so it must be compared by size and not as a C string. The size
// below leaves out the literal's own closing NUL.
constexpr char kSignature[] = "\r\n\r\n\0\r\nQUIT\n";
constexpr qsizetype kSignatureSize = 12;
// Counts the closing CR LF, so the text before it may have at most 105 bytes.
constexpr qsizetype kMaxLine = 107;

ProxyHeader Invalid() {
    return {ProxyHeader::State::Invalid, 0, {}};
}

bool IsPort(const QByteArray& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // The signs are refused by hand because toUInt would accept "+80".
    return ok && port <= 65535 && !text.startsWith('+') && !text.startsWith('-');
}

ProxyHeader ParseText(const QByteArray& start) {
    const qsizetype end = start.indexOf("\r\n");
    // Without a line end, more bytes are awaited only while a line within the limit is still
    // possible.
    if (end < 0)
        return start.size() >= kMaxLine ? Invalid() : ProxyHeader{};
    if (end + 2 > kMaxLine)
        return Invalid();
    const QList<QByteArray> parts = start.left(end).split(' ');
    ProxyHeader header{ProxyHeader::State::Complete, end + 2, {}};
    if (parts.size() >= 2 && parts[1] == "UNKNOWN")
        return header;
    // The six parts are the word PROXY, the family, the two addresses and the two ports. A doubled
    // space makes an empty seventh part and so an invalid header.
    if (parts.size() != 6 || (parts[1] != "TCP4" && parts[1] != "TCP6") || !IsPort(parts[4]) ||
        !IsPort(parts[5]))
        return Invalid();
    QHostAddress source;
    QHostAddress target;
    const auto family = parts[1] == "TCP4" ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
    // The target address is checked like the source but not kept.
    if (!source.setAddress(QString::fromLatin1(parts[2])) ||
        !target.setAddress(QString::fromLatin1(parts[3])) || source.protocol() != family ||
        target.protocol() != family)
        return Invalid();
    header.source = source;
    return header;
}

ProxyHeader ParseBinary(const QByteArray& start) {
    // Twelve bytes of signature, one each for version with command and family with transport, and
    // two for the length.
    if (start.size() < 16)
        return {};
    // char may be signed; without the cast a byte from 0x80 up would turn negative in the shifts.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(start[i]); };
    if ((byte(12) & 0xF0) != 0x20)
        return Invalid();
    const int command = byte(12) & 0x0F;
    // The high byte comes first: 0x02 0x18 is 536, the most that the limit below lets through.
    const qsizetype length = (qsizetype(byte(14)) << 8) | byte(15);
    if (command > 1 || 16 + length > kMaxProxyHeader)
        return Invalid();
    if (start.size() < 16 + length)
        return {};
    // The length covers the whole block, including anything after the addresses, so the
    // connection's own bytes start right behind it.
    ProxyHeader header{ProxyHeader::State::Complete, 16 + length, {}};
    if (command == 0)
        return header; // LOCAL: the proxy's own connection, a health check
    const int family = byte(13) >> 4;
    const int transport = byte(13) & 0x0F;
    if (transport != 1)
        return header; // not TCP: nothing to name
    if (family == 1) {
        // An IPv4 block has two addresses of 4 bytes and two ports of 2, an IPv6 one 16 and 2.
        // Testing this first keeps the reads inside the header.
        if (length < 12)
            return Invalid();
        header.source = QHostAddress((quint32(byte(16)) << 24) | (quint32(byte(17)) << 16) |
                                     (quint32(byte(18)) << 8) | quint32(byte(19)));
    } else if (family == 2) {
        if (length < 36)
            return Invalid();
        Q_IPV6ADDR address;
        std::memcpy(address.c, start.constData() + 16, 16);
        header.source = QHostAddress(address);
    }
    return header;
}

} // namespace

ProxyHeader ParseProxyHeader(const QByteArray& start) {
    // Compares only what has arrived: "PRO" or nothing at all stays Incomplete, while "GET" is
    // Invalid at once.
    const qsizetype known = std::min(start.size(), kSignatureSize);
    if (start.startsWith("PROXY "))
        return ParseText(start);
    if (std::memcmp(start.constData(), kSignature, static_cast<size_t>(known)) == 0 &&
        known == kSignatureSize)
        return ParseBinary(start);
    // Too short to tell yet, and still the beginning of one of the two.
    if (std::memcmp(start.constData(), kSignature, static_cast<size_t>(known)) == 0 ||
        QByteArray("PROXY ").startsWith(start))
        return {};
    return Invalid();
}

} // namespace tavo::webservice
