#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <optional>

// Turns a payload into loggable text and removes what must never be written
// down: passwords and other secrets ("********"), tokens ("##########"),
// one-time codes, byte payloads ("<bytes: N>") and long texts.
//
// Payloads arrive as QVariant trees:
//  - a message or record: QVariantMap (or QVariantHash) keyed by field name,
//    written as the proto JSON names ("refreshToken", "inviteToken");
//  - a repeated field: QVariantList or QStringList;
//  - a bytes field: QByteArray, never base64 text (it is summarised by its
//    length wherever it sits);
//  - strings as QString, numbers and booleans as such, timestamps as QDateTime;
//  - unset fields may be left out or given as an invalid QVariant.
// A plain QString payload that holds JSON is decoded and masked as above.
class LogRedaction {
public:
    static const QString passwordMask; // "********"
    static const QString tokenMask;    // "##########"

    // Searched anywhere in a map key, letter case ignored.
    static const QRegularExpression &tokenKey();
    static const QRegularExpression &sensitiveKey();
    // One-time secrets of sign-in and payments under their exact field names
    // ("code", "state", "inviteToken", "token", "confirmationToken").
    static const QRegularExpression &oneTimeSecretKey();
    static const QRegularExpression &oneTimeTokenKey();
    // The whole key, letter case ignored.
    static const QRegularExpression &binaryKey();
    // Searched in free text.
    static const QRegularExpression &jwtLike();
    static const QRegularExpression &bearerInText();
    static const QRegularExpression &passwordAssignment();
    static const QRegularExpression &oauthParamInText();

    // Any value to its loggable text: none gives ""; maps and lists become
    // masked JSON indented by two blanks; texts are redacted and, from 4096
    // characters on, replaced by "<text: N chars>".
    static QString toText(const QVariant &value);

    // The masked form of a value standing under `key` (if any).
    static QVariant maskSensitive(const QVariant &value, const std::optional<QString> &key = std::nullopt);

    // Tokens, bearer values, password assignments and OAuth code/state query
    // parameters in free text replaced.
    static QString redactText(const QString &text);

    // Bytes and lists become "<bytes: N>", texts of 256 characters or more
    // "<base64-or-text: N chars>"; anything else is kept.
    static QVariant summarizeBinaryValue(const QVariant &value);
    static QString binarySummary(qsizetype length);
    // A byte array at the top becomes "<bytes: N>"; anything else is kept.
    static QVariant sanitizeTopLevel(const QVariant &value);
    // A value JSON cannot hold turned into one it can (dates to ISO 8601
    // text, anything else to its text form).
    static QVariant toEncodable(const QVariant &value);

    // JSON with an indentation of two blanks; none when a value cannot be
    // encoded (a number that is not finite).
    static std::optional<QString> encodeIndented(const QVariant &value);
};
