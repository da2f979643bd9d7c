// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PBKDF2 hashing and secure random tokens.
#include "webservice/secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace tavo::webservice {

namespace {

constexpr int kSaltBytes = 16;
// Exactly one SHA-256 output, so PBKDF2 computes a single block. With another size, hashes already
// stored would no longer match, as ConstantTimeEqual refuses unequal lengths.
constexpr int kHashBytes = 32;

// OpenSSL's PBKDF2 is several times faster than Qt's; the output is the same, so stored hashes stay valid.
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(kHashBytes, Qt::Uninitialized);
    // OpenSSL returns 1 on success. Anything else gives an empty array, which both callers have to
    // expect.
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

} // namespace

// Salt and iteration count travel with the hash, so a changed count affects new hashes only and
// older ones are still checked with their own. If Derive fails, the stored hash is empty and
// matches no password.
PasswordHash HashPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    for (char& byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return {salt, Derive(password, salt, iterations), iterations};
}

bool PasswordMatches(const QString& password, const PasswordHash& stored) {
    // A default-constructed record, without salt or iterations, matches nothing.
    if (stored.iterations <= 0 || stored.salt.isEmpty())
        return false;
    const QByteArray derived = Derive(password, stored.salt, stored.iterations);
    // The test for empty is needed: a failed derivation and an empty stored hash would otherwise
    // compare equal.
    return !derived.isEmpty() && ConstantTimeEqual(derived, stored.hash);
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes instead of stopping at the first difference; only
    // the lengths are compared early.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString RandomToken(int length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Leaves out the terminating zero, so the index runs from 0 to 61 and no NUL gets into a
    // token.
    constexpr int kAlphabetSize = sizeof(kAlphabet) - 1;
    QString token(length, Qt::Uninitialized);
    for (QChar& c : token)
        c = QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(kAlphabetSize)]);
    return token;
}

// Without a salt the same token always gives the same digest, so a stored one can be found by its
// value.
QByteArray TokenDigest(const QString& token) {
    return QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256);
}

} // namespace tavo::webservice
