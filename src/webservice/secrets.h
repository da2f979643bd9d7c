// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Password hashing, constant-time comparison and fresh tokens.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavo::webservice {

struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
};

// PBKDF2 with HMAC-SHA-256 over the UTF-8 password and a fresh random salt.
PasswordHash HashPassword(const QString& password, int iterations);
// Whether `password` gives `stored` again; the comparison takes the same time wherever it differs.
bool PasswordMatches(const QString& password, const PasswordHash& stored);
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

// `length` letters and digits from the system's cryptographically secure source; letters and digits
// travel unchanged in a query.
QString RandomToken(int length);
// What is stored of a token: its SHA-256 digest.
QByteArray TokenDigest(const QString& token);

} // namespace tavo::webservice
