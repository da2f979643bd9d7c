// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and extending the address history.
#include "lobby/addresshistory.h"

#include "net/wire.h"

#include <QDir>
#include <QFile>

namespace tavo {

// Keeps server addresses in one binary file of fixed-size records, converting between UTF-8 and
// Windows-1252 on the way in and out. Nothing is cached: Read opens the file afresh, and Add calls
// Read to find duplicates before it appends. A file that cannot be opened reads as an empty
// history.
CAddressHistory::CAddressHistory(const QString& startDir)
    : m_path(QDir(startDir).filePath(QStringLiteral("tavo.dat"))) {}

QStringList CAddressHistory::Read() const {
    QStringList addresses;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return addresses;
    for (QByteArray record = file.read(kRecordSize); record.size() == kRecordSize;
         record = file.read(kRecordSize)) {
        const qsizetype end = record.indexOf('\0');
        const QByteArray text = end < 0 ? record.left(kRecordSize - 1) : record.left(end);
        addresses << QString::fromStdString(net::Cp1252ToUtf8(text.toStdString()));
    }
    return addresses;
}

void CAddressHistory::Add(const QString& address) const {
    const std::string bytes = net::Utf8ToCp1252(address.toStdString());
    // The length is checked after the conversion, in bytes as stored; 99 is the most that leaves
    // room for the NUL.
    if (bytes.empty() || bytes.size() > kRecordSize - 1 || Read().contains(address))
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray record(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // An address of 8 bytes gets 92 zeros, so the record written is exactly the 100 bytes that
    // Read takes at a time.
    record.append(kRecordSize - record.size(), '\0');
    file.write(record);
}

void CAddressHistory::Delete() const {
    QFile::remove(m_path);
}

} // namespace tavo
