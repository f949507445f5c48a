#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A small lenient reader of stored JSON settings: it never fails, it only
// answers "none" for what is missing or unreadable.
class JSONDecoder {
public:
    explicit JSONDecoder(const QString &jsonText);

    // The decoded value when it is a JSON object / a JSON array.
    std::optional<QJsonObject> object;
    std::optional<QJsonArray> list;

    // None when there is no object or it lacks the member; else validateString.
    std::optional<QString> getStringOrNull(const QString &name) const;

    // None for a missing or null value and for the text "null" in any letter
    // case; otherwise the value's text.
    static std::optional<QString> validateString(const QJsonValue &value);

    // The enumeration value whose name equals the member's text exactly.
    template <typename E>
    std::optional<E> getEnumOrNull(const QString &name,
                                   const QList<std::pair<QString, E>> &values) const {
        const std::optional<QString> text = getStringOrNull(name);
        if (!text)
            return std::nullopt;
        for (const auto &[valueName, value] : values) {
            if (valueName == *text)
                return value;
        }
        return std::nullopt;
    }

    template <typename E>
    E getEnum(const QString &name, const QList<std::pair<QString, E>> &values, E fallback) const {
        return getEnumOrNull(name, values).value_or(fallback);
    }
};
