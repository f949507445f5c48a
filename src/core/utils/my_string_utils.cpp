/*
 * Checks email addresses and recognises those in Russian zones. The address is trimmed and
 * lowercased, split at its last "@", and the two halves are checked by separate rules. The zone
 * test runs only on an address that has passed the full check.
 */
#include "core/utils/my_string_utils.h"

#include <QRegularExpression>
#include <QStringList>

QString MyStringUtils::normalizeEmail(const QString &text)
{
    return text.trimmed().toLower();
}

bool MyStringUtils::isEmail(const QString &text)
{
    const QString n = normalizeEmail(text);
    if (n.isEmpty() || n.size() > 254)
        return false;
    // The last "@" is the separator, because a quoted local part may contain one itself, as in
    // "a@b"@mail.ru with its quotes.
    const qsizetype at = n.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == n.size() - 1)
        return false;
    return _isValidEmailLocalPart(n.left(at)) && _isValidEmailDomain(n.mid(at + 1));
}

bool MyStringUtils::isRussianDomainEmail(const QString &text)
{
    const QString n = normalizeEmail(text);
    if (!isEmail(n))
        return false;
    return _isRussianDomain(n.mid(n.lastIndexOf(QLatin1Char('@')) + 1));
}

bool MyStringUtils::_isValidEmailLocalPart(const QString &local)
{
    if (local.isEmpty() || local.size() > 64)
        return false;
    // The size test keeps a single quote character from serving as both the opening and the
    // closing one.
    if (local.size() >= 2 && local.startsWith(QLatin1Char('"')) && local.endsWith(QLatin1Char('"')))
        return true;
    static const QString allowed = QStringLiteral(".!#$%&'*+/=?^_{|}~-`");
    for (const QChar c : local) {
        const char16_t u = c.unicode();
        const bool asciiAlnum = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!asciiAlnum && !allowed.contains(c))
            return false;
    }
    return true;
}

bool MyStringUtils::_isValidEmailDomain(const QString &domain)
{
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    if (domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.'))
        || domain.contains(QLatin1String("..")))
        return false;
    // Anchored patterns: "$" alone would also match before a final line break ("b\n" as a label).
    static const QRegularExpression literal(
        QRegularExpression::anchoredPattern(QStringLiteral("\\[[0-9]{1,3}(\\.[0-9]{1,3}){3}\\]")));
    // A bracketed address has to be accepted before the split, since its brackets would fail the
    // label pattern.
    if (literal.match(domain).hasMatch())
        return true;
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    // A label starts and ends with a letter or digit and has hyphens only between them: 1 + 61 + 1
    // characters give the limit of 63. Letters of any script match, so "почта.рф" passes.
    static const QRegularExpression label(
        QRegularExpression::anchoredPattern(QStringLiteral("[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]{0,61}[\\p{L}\\p{N}])?")),
        QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &l : labels) {
        if (l.isEmpty() || l.size() > 63 || !label.match(l).hasMatch())
            return false;
    }
    return true;
}

bool MyStringUtils::_isRussianDomain(const QString &domain)
{
    // The leading dots matter: without one, "mail.guru" would pass as a "ru" domain. The
    // comparison is case-sensitive and relies on the caller's lowercased text.
    static const QStringList zones{QStringLiteral(".su"), QStringLiteral(".рф"), QStringLiteral(".xn--p1ai"),
                                   QStringLiteral(".moscow"), QStringLiteral(".xn--80adxhks")};
    for (const QString &z : zones) {
        if (domain.endsWith(z))
            return true;
    }
    return domain.endsWith(QLatin1String(".ru"));
}
