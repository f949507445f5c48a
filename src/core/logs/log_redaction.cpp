/*
 * Turns any logged value into text with its secrets masked and its bulky payloads replaced by a
 * size. toText is the full path: maskSensitive walks maps and lists, judging map entries by their
 * key and free text by its patterns, and encodeIndented then writes the result as JSON. Text that
 * parses as a JSON object or array takes the same path as a structure. Masking has to come before
 * encoding, because the encoder writes ordinary text as it gets it. The shared state is constant
 * words and expressions, plus a cache of key classes in each thread.
 */
#include "core/logs/log_redaction.h"

#include "core/text/word_char.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// Lengths in characters, both inclusive: a 255-character text under a binary key is kept and one
// of 256 is summarised, just as free text is kept up to 4095.
constexpr qsizetype kLongBinaryText = 256;
constexpr qsizetype kLongFreeText = 4096;

// JSON null arrives as a nullptr variant and a missing value as an invalid one; both count as none
// and are written as null.
bool isNone(const QVariant &v) {
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

bool isText(const QVariant &v) {
    return v.typeId() == QMetaType::QString;
}

bool isBytes(const QVariant &v) {
    return v.typeId() == QMetaType::QByteArray;
}

bool isMap(const QVariant &v) {
    return v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash;
}

bool isList(const QVariant &v) {
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

// A hash has no fixed order, so copying it into a map sorts the keys and gives equal payloads the
// same log text.
QVariantMap asMap(const QVariant &v) {
    if (v.typeId() == QMetaType::QVariantHash) {
        const QVariantHash hash = v.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return v.toMap();
}

// Key classes, decided on the lower-cased key against fixed sets of words
// (the same rules as the key expressions of LogRedaction, which stay for
// callers and tests): no regular expression runs per logged field.
struct KeyWords {
    // "jwt" is not listed because it counts only as a whole word, which containsJwtWord checks. An
    // optional separator in the expressions is spelled out here as separate words, so a change to
    // either side has to be made in both.
    QStringList tokenParts{QStringLiteral("accesstoken"), QStringLiteral("refreshtoken"),
                           QStringLiteral("access_token"), QStringLiteral("refresh_token"),
                           QStringLiteral("bearer"), QStringLiteral("sessionid"), QStringLiteral("x-api-key")};
    QStringList sensitiveParts{QStringLiteral("password"),    QStringLiteral("passwd"),     QStringLiteral("secret"),
                               QStringLiteral("token_value"), QStringLiteral("authorization"),
                               QStringLiteral("cookie"),      QStringLiteral("apikey"),     QStringLiteral("api_key"),
                               QStringLiteral("api-key"),     QStringLiteral("privatekey"), QStringLiteral("private_key"),
                               QStringLiteral("private-key")};
    QStringList oneTimeTokenParts{QStringLiteral("invitetoken"), QStringLiteral("invite_token"),
                                  QStringLiteral("confirmationtoken"), QStringLiteral("confirmation_token")};
    // These match the whole key, so "code" is hidden while "zipcode" and "status_code" are not.
    QSet<QString> oneTimeSecretWholes{QStringLiteral("code"), QStringLiteral("state"), QStringLiteral("pendingid"),
                                      QStringLiteral("pending_id")};
    QSet<QString> binaryWholes{QStringLiteral("data"),    QStringLiteral("file"),   QStringLiteral("bytes"),
                               QStringLiteral("content"), QStringLiteral("body"),   QStringLiteral("source"),
                               QStringLiteral("result")};
};

const KeyWords &keyWords() {
    static const KeyWords words;
    return words;
}

// Expects a lower-cased key, since the comparison is case-sensitive and the listed words are lower
// case.
bool containsAny(const QString &lowerKey, const QStringList &parts) {
    for (const QString &part : parts) {
        if (lowerKey.contains(part))
            return true;
    }
    return false;
}

// "jwt" as a whole word somewhere in the key.
bool containsJwtWord(const QString &lowerKey) {
    const QLatin1String word("jwt");
    // The search goes on one character after each hit, so an occurrence inside a longer word does
    // not hide a separate "jwt" later in the key.
    for (qsizetype at = lowerKey.indexOf(word); at >= 0; at = lowerKey.indexOf(word, at + 1)) {
        const bool startOk = at == 0 || !isWordChar(lowerKey.at(at - 1));
        const qsizetype end = at + word.size();
        const bool endOk = end == lowerKey.size() || !isWordChar(lowerKey.at(end));
        if (startOk && endOk)
            return true;
    }
    return false;
}

bool isSensitiveKey(const QString &lowerKey) {
    return containsAny(lowerKey, keyWords().sensitiveParts);
}

bool isTokenKey(const QString &lowerKey) {
    return containsAny(lowerKey, keyWords().tokenParts) || containsJwtWord(lowerKey);
}

bool isOneTimeSecretKey(const QString &lowerKey) {
    return keyWords().oneTimeSecretWholes.contains(lowerKey);
}

bool isOneTimeTokenKey(const QString &lowerKey) {
    // "token" has to be the whole key, while the longer names may stand anywhere in it, as in
    // "my_invite_token".
    return lowerKey == QLatin1String("token") || containsAny(lowerKey, keyWords().oneTimeTokenParts);
}

bool isBinaryKey(const QString &lowerKey) {
    return keyWords().binaryWholes.contains(lowerKey);
}

// What a key's name says about its value. Payloads of one kind carry the
// same few names in every entry, so each thread keeps the classes it has
// worked out (a bounded number: free-form maps do not grow it for ever).
struct KeyClass {
    bool sensitive = false;
    bool token = false;
    bool oneTimeSecret = false;
    bool oneTimeToken = false;
    bool binary = false;
};

// The cache is keyed by the key as written, so "Password" and "password" take two entries, and a
// hit skips the lower-casing as well. Being thread_local, it needs no lock. The class is returned
// by value, so a later clear cannot invalidate what a caller holds.
KeyClass keyClass(const QString &key) {
    constexpr qsizetype kMaxKept = 1024;
    thread_local QHash<QString, KeyClass> kept;
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    const QString lowerKey = key.toLower();
    const KeyClass found{isSensitiveKey(lowerKey), isTokenKey(lowerKey), isOneTimeSecretKey(lowerKey),
                         isOneTimeTokenKey(lowerKey), isBinaryKey(lowerKey)};
    // A full cache is dropped whole and filled again from the keys that follow; this costs
    // repeated work but does not change a result.
    if (kept.size() >= kMaxKept)
        kept.clear();
    kept.insert(key, found);
    return found;
}

// The order of the branches decides when a key fits several classes: "access_token_secret" is both
// sensitive and a token, and gets the password mask whatever type its value has. Values that no
// branch hides go back to maskSensitive with their key, which handles nested maps and binary keys.
QVariant maskMap(const QVariantMap &map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString &key = it.key();
        const KeyClass keyIs = keyClass(key);
        const QVariant &value = it.value();
        if (keyIs.sensitive) {
            // A secret stays hidden whatever its shape.
            out.insert(key, isNone(value) ? value : QVariant(LogRedaction::passwordMask));
        } else if (isText(value) && keyIs.token) {
            out.insert(key, LogRedaction::tokenMask);
        } else if (isList(value) && keyIs.token) {
            // Text items are masked one by one. Other items are masked under the same key, so a
            // map inside the list is judged by its own keys.
            QVariantList masked;
            for (const QVariant &item : value.toList())
                masked << (isText(item) ? QVariant(LogRedaction::tokenMask) : LogRedaction::maskSensitive(item, key));
            out.insert(key, masked);
        } else if (isText(value) && keyIs.oneTimeSecret) {
            // Only text is hidden: "code": "a1b2" becomes the mask, while a numeric "code": 404
            // stays readable.
            out.insert(key, LogRedaction::passwordMask);
        } else if (isText(value) && keyIs.oneTimeToken) {
            out.insert(key, LogRedaction::tokenMask);
        } else {
            out.insert(key, LogRedaction::maskSensitive(value, key));
        }
    }
    return out;
}

QString quoteJson(const QString &s) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// JSON has no form for infinity or NaN, so these give no result, and encodeValue then gives up on
// the whole value.
std::optional<QString> formatDouble(double d) {
    if (!std::isfinite(d))
        return std::nullopt;
    // Whole numbers keep one decimal, so 3 is written 3.0 and stays distinct from an integer.
    // Others use the shortest digits that read back as the same number, such as 0.25.
    if (d == std::floor(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 1);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Appends to `out` and calls itself for nested values with the indent raised by 2: items sit at
// innerPad and the closing bracket returns to pad. On false, `out` holds a partial text that must
// be discarded, as encodeIndented does.
bool encodeValue(const QVariant &value, int indent, QString &out) {
    const QString pad(indent, QLatin1Char(' '));
    const QString innerPad(indent + 2, QLatin1Char(' '));
    if (isNone(value)) {
        out += QLatin1String("null");
        return true;
    }
    if (isMap(value)) {
        const QVariantMap map = asMap(value);
        // Empty containers stay on one line; without this case a blank line would stand between
        // the brackets.
        if (map.isEmpty()) {
            out += QLatin1String("{}");
            return true;
        }
        out += QLatin1String("{\n");
        bool first = true;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!first)
                out += QLatin1String(",\n");
            first = false;
            out += innerPad + quoteJson(it.key()) + QLatin1String(": ");
            if (!encodeValue(it.value(), indent + 2, out))
                return false;
        }
        out += QLatin1Char('\n') + pad + QLatin1Char('}');
        return true;
    }
    if (isList(value)) {
        const QVariantList list = value.toList();
        if (list.isEmpty()) {
            out += QLatin1String("[]");
            return true;
        }
        out += QLatin1String("[\n");
        bool first = true;
        for (const QVariant &item : list) {
            if (!first)
                out += QLatin1String(",\n");
            first = false;
            out += innerPad;
            if (!encodeValue(item, indent + 2, out))
                return false;
        }
        out += QLatin1Char('\n') + pad + QLatin1Char(']');
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        out += quoteJson(value.toString());
        return true;
    case QMetaType::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        out += QString::number(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        out += QString::number(value.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const std::optional<QString> number = formatDouble(value.toDouble());
        if (!number)
            return false;
        out += *number;
        return true;
    }
    case QMetaType::QByteArray:
        // maskSensitive has already replaced byte arrays on the way from toText; this case serves
        // values passed to encodeIndented directly.
        out += quoteJson(LogRedaction::binarySummary(value.toByteArray().size()));
        return true;
    default:
        // toEncodable returns text in each of its branches, so this goes exactly one call deeper
        // and ends in the QString case.
        return encodeValue(LogRedaction::toEncodable(value), indent, out);
    }
}

// The plain text form of a masked value, used when JSON cannot hold it.
QString textForm(const QVariant &value) {
    if (isNone(value))
        return QStringLiteral("null");
    if (isMap(value)) {
        const QVariantMap map = asMap(value);
        QStringList parts;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + QLatin1String(": ") + textForm(it.value());
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    if (isList(value)) {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << textForm(item);
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    if (isBytes(value))
        return LogRedaction::binarySummary(value.toByteArray().size());
    return value.toString();
}

} // namespace

// Neither mask is damaged by a second pass of redactText: the hashes do not fit the bearer
// expression, and stars after a password key are replaced by the same stars.
const QString LogRedaction::passwordMask = QStringLiteral("********");
const QString LogRedaction::tokenMask = QStringLiteral("##########");

const QRegularExpression &LogRedaction::tokenKey() {
    // A function-local static compiles the expression once, on first use, and C++ makes that
    // initialisation thread-safe. The other expressions below are built the same way.
    static const QRegularExpression re(
        QStringLiteral("accesstoken|refreshtoken|access_token|refresh_token|\\bjwt\\b|bearer|sessionid|x-api-key"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::sensitiveKey() {
    static const QRegularExpression re(
        QStringLiteral("password|passwd|secret|token_value|authorization|cookie|api[_-]?key|"
                       "client[_-]?secret|private[_-]?key|set-cookie"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::oneTimeSecretKey() {
    static const QRegularExpression re(QStringLiteral("^(code|state|pending_?id)$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::oneTimeTokenKey() {
    static const QRegularExpression re(
        QStringLiteral("^token$|invite_?token|confirmation_?token"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::binaryKey() {
    static const QRegularExpression re(QStringLiteral("^(data|file|bytes|content|body|source|result)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::jwtLike() {
    // Three dot-separated parts, each with at least 10 characters (counted after "eyJ" in the
    // first), so short dotted names are left alone.
    static const QRegularExpression re(
        QStringLiteral("eyJ[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]{10,}"));
    return re;
}

const QRegularExpression &LogRedaction::bearerInText() {
    // The first group keeps the word and its spacing for the replacement. The minimum of 8
    // characters leaves a phrase such as "bearer of news" untouched.
    static const QRegularExpression re(QStringLiteral("(Bearer\\s+)([A-Za-z0-9._\\-+/=]{8,})"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::passwordAssignment() {
    // The quoted forms come before the bare one, so a quoted value is taken up to its closing
    // quote, with blanks and escaped quotes included. A bare value ends at a blank, comma or
    // closing bracket: "passwd=abc, x" becomes "passwd=********, x".
    static const QRegularExpression re(
        QStringLiteral("([\"']?[\\w-]*passw(?:or)?d[\\w-]*[\"']?\\s*[:=]\\s*)"
                       "(\"(?:\\\\.|[^\"\\\\])*\"|'(?:\\\\.|[^'\\\\])*'|[^\\s,}\\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &LogRedaction::oauthParamInText() {
    // The leading ? or & ties the match to a URL parameter, and the value ends before the next
    // one: "?code=abc&x=1" becomes "?code=********&x=1".
    static const QRegularExpression re(QStringLiteral("([?&](?:code|state|pending_?id)=)([^&#\\s\"']+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString LogRedaction::redactText(const QString &text) {
    // Each expression runs only when the text holds the word it needs, so
    // the common field (a name, a number as text) costs a few scans.
    QString out = text;
    // This test is case-sensitive like jwtLike itself. Each such test must accept everything its
    // expression can match, or a secret would slip past unmasked.
    if (out.contains(QLatin1String("eyJ")))
        out.replace(jwtLike(), tokenMask);
    if (out.contains(QLatin1String("bearer"), Qt::CaseInsensitive))
        out.replace(bearerInText(), QStringLiteral("\\1") + tokenMask);
    if (out.contains(QLatin1String("passw"), Qt::CaseInsensitive))
        out.replace(passwordAssignment(), QStringLiteral("\\1") + passwordMask);
    // "id=" covers both pending_id= and pendingid=. It also lets other parameters through to the
    // expression, which then leaves them as they are.
    if (out.contains(QLatin1Char('='))
        && (out.contains(QLatin1String("code="), Qt::CaseInsensitive)
            || out.contains(QLatin1String("state="), Qt::CaseInsensitive)
            || out.contains(QLatin1String("id="), Qt::CaseInsensitive)))
        out.replace(oauthParamInText(), QStringLiteral("\\1") + passwordMask);
    return out;
}

QString LogRedaction::binarySummary(qsizetype length) {
    return QStringLiteral("<bytes: ") + QString::number(length) + QLatin1Char('>');
}

// Types without a bulky form, such as numbers, flags and maps, are returned unchanged, as is text
// under 256 characters; maskSensitive relies on this to tell kept text from summarised text.
QVariant LogRedaction::summarizeBinaryValue(const QVariant &value) {
    if (isNone(value))
        return value;
    if (isBytes(value))
        return binarySummary(value.toByteArray().size());
    // For a list the number is its count of items, so [7, 8, 9] becomes <bytes: 3> whatever the
    // items are.
    if (isList(value))
        return binarySummary(value.toList().size());
    if (isText(value)) {
        const QString text = value.toString();
        if (text.size() >= kLongBinaryText)
            return QString(QStringLiteral("<base64-or-text: ") + QString::number(text.size()) + QStringLiteral(" chars>"));
    }
    return value;
}

// Bytes become a short text here, so toText sends them down its text branch and the log shows the
// summary without JSON quotes.
QVariant LogRedaction::sanitizeTopLevel(const QVariant &value) {
    if (isBytes(value))
        return binarySummary(value.toByteArray().size());
    return value;
}

QVariant LogRedaction::toEncodable(const QVariant &value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (isBytes(value))
        return binarySummary(value.toByteArray().size());
    return value.toString();
}

std::optional<QString> LogRedaction::encodeIndented(const QVariant &value) {
    QString out;
    if (!encodeValue(value, 0, out))
        return std::nullopt;
    return out;
}

// The key matters only for its binary class here, since the other classes are settled in maskMap
// before the call. Under "data", a map is still masked entry by entry, a list shrinks to its count
// and a 300-character text becomes <base64-or-text: 300 chars>.
QVariant LogRedaction::maskSensitive(const QVariant &value, const std::optional<QString> &key) {
    if (key && keyClass(*key).binary) {
        if (isMap(value))
            return maskMap(asMap(value));
        const QVariant summary = summarizeBinaryValue(value);
        // A short text kept under a binary key still has its secrets removed.
        if (isText(summary) && isText(value) && summary.toString() == value.toString())
            return redactText(value.toString());
        return summary;
    }
    if (isMap(value))
        return maskMap(asMap(value));
    if (isBytes(value))
        return summarizeBinaryValue(value);
    if (isList(value)) {
        QVariantList masked;
        // Items are passed without a key, so text in a list is judged by its patterns alone, while
        // maps in it are judged by their own keys.
        for (const QVariant &item : value.toList())
            masked << maskSensitive(item);
        return masked;
    }
    if (isText(value))
        return redactText(value.toString());
    return value;
}

// An absent value gives an empty text, whereas a null inside a structure is written as null.
QString LogRedaction::toText(const QVariant &value) {
    if (isNone(value))
        return {};
    const QVariant sanitized = sanitizeTopLevel(value);
    if (!isText(sanitized)) {
        const QVariant masked = maskSensitive(sanitized);
        if (const std::optional<QString> json = encodeIndented(masked))
            return *json;
        // Taken when a number is not finite. textForm writes the structure without quotes, and the
        // joined text is redacted once more because keys and values now stand side by side, as in
        // "password: ...".
        return redactText(textForm(masked));
    }
    const QString text = sanitized.toString();
    const QString trimmed = text.trimmed();
    // A cheap look at the first character spares ordinary text a JSON parse. Trimming serves only
    // this test and the parse; text that stays free text keeps its outer blanks.
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
        // Parsed JSON is a map or a list, so the inner call takes the structured branch, where
        // keys can hide values that patterns alone would not recognise. Text such as "[info]
        // started" fails to parse and goes on as free text.
        if (error.error == QJsonParseError::NoError && (doc.isObject() || doc.isArray()))
            return toText(doc.toVariant());
    }
    const QString redacted = redactText(text);
    // The length is taken after redaction, so masks count towards the limit and the summary gives
    // the redacted size.
    if (redacted.size() < kLongFreeText)
        return redacted;
    return QStringLiteral("<text: ") + QString::number(redacted.size()) + QStringLiteral(" chars>");
}
