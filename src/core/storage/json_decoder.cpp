/*
 * Parses a JSON text once in the constructor and keeps either its object or its array; the getters
 * then read members of the object as text.
 */
#include "core/storage/json_decoder.h"

#include "core/utils/json_text.h"

#include <QJsonDocument>
#include <QJsonParseError>

JSONDecoder::JSONDecoder(const QString &jsonText) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8(), &error);
    // Both `object` and `list` stay none, so later reads answer none instead of failing.
    if (error.error != QJsonParseError::NoError)
        return;
    if (doc.isObject())
        object = doc.object();
    else if (doc.isArray())
        list = doc.array();
}

std::optional<QString> JSONDecoder::getStringOrNull(const QString &name) const {
    if (!object || !object->contains(name))
        return std::nullopt;
    return validateString(object->value(name));
}

std::optional<QString> JSONDecoder::validateString(const QJsonValue &value) {
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const QString text = jsonValueText(value);
    // The word counts as a missing value: "NULL" gives none, while "nullable" is kept.
    if (text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return text;
}
