// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history of server addresses, "tavo.dat" in the start directory: records of 100 bytes, each an
// address of at most 99 characters, NUL-terminated and padded with zeros.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

class CAddressHistory {
public:
    static constexpr int kRecordSize = 100;

    explicit CAddressHistory(const QString& startDir);

    QString Path() const { return m_path; }
    // The addresses in the order of first use; a trailing incomplete record is ignored.
    QStringList Read() const;
    // Adds the address unless it is already recorded (case counts); empty or over-long ones are not.
    void Add(const QString& address) const;
    void Delete() const;

private:
    QString m_path;
};

} // namespace tavo
