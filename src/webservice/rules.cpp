// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Validation of the values that arrive in queries and forms.
#include "webservice/rules.h"

#include "online/servicecontract.h"

#include <QStringList>

namespace tavo::webservice {

namespace {

bool IsAsciiLetterOrDigit(QChar c) {
    // Compared by explicit ranges, since QChar::isLetter would also accept "ä" and letters of
    // other scripts.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The length limit keeps the later number conversions from overflowing.
bool IsDigits(const QString& text, int maxLength) {
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

} // namespace

bool IsPlainName(const QString& text, int min, int max) {
    if (text.size() < min || text.size() > max)
        return false;
    for (QChar c : text)
        if (!IsAsciiLetterOrDigit(c))
            return false;
    return true;
}

bool IsNickname(const QString& text) {
    return IsPlainName(text, kNickMin, kNickMax);
}

bool IsDefaultName(const QString& text) {
    // The prefix has seven letters, so index 7 is the digit and the last character: "SPIELER4"
    // matches, "Spieler5" and "Spieler12" do not. The size test comes first and makes text[7]
    // valid.
    return text.size() == 8 && text.startsWith(QLatin1String("spieler"), Qt::CaseInsensitive) &&
           text[7] >= QLatin1Char('1') && text[7] <= QLatin1Char('4');
}

std::optional<std::uint32_t> SecondGroupOf(const QString& address) {
    const QStringList groups = address.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return std::nullopt;
    std::uint32_t second = 0;
    // Runs through all four groups even once the second is known, so a bad fourth group still
    // refuses the address. A single "0" is accepted, "00" and "256" are not.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // No leading zeros: "010" would mean another address to some readers.
        if (!IsDigits(groups[i], 3) || (groups[i].size() > 1 && groups[i].front() == QLatin1Char('0')))
            return std::nullopt;
        const uint value = groups[i].toUInt();
        if (value > 255)
            return std::nullopt;
        if (i == 1)
            second = value;
    }
    return second;
}

bool CheckValueFitsAddress(const QString& text, const QString& address) {
    const auto second = SecondGroupOf(address);
    if (!second || !IsDigits(text, 10))
        return false;
    // Ten digits reach 9999999999, more than 32 bits hold, so the value is converted and handed
    // over as 64 bits instead of being cut.
    return service::CheckValueFits(text.toULongLong(), *second);
}

bool IsAllowedPointCount(const QString& text) {
    static const QStringList allowed = {QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("20"),
                                        QStringLiteral("30"), QStringLiteral("40")};
    // Compares text, not numbers: "02" or "10 " is refused although its value would do.
    return allowed.contains(text);
}

} // namespace tavo::webservice
