#pragma once

#include "data/dto_dates.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Writing optional values into the map form of the organisation transfer
// objects: a value that is none leaves its key out.
namespace OrgJson {

inline void put(QVariantMap &json, const char *key, const std::optional<QString> &value) {
    if (value)
        json.insert(QLatin1String(key), *value);
}

inline void put(QVariantMap &json, const char *key, const std::optional<QDateTime> &value) {
    if (value)
        json.insert(QLatin1String(key), *DtoDates::_dateToJson(value));
}

inline void put(QVariantMap &json, const char *key, const std::optional<int> &value) {
    if (value)
        json.insert(QLatin1String(key), *value);
}

inline void put(QVariantMap &json, const char *key, const std::optional<QStringList> &value) {
    if (value)
        json.insert(QLatin1String(key), *value);
}

template <typename List>
void putList(QVariantMap &json, const char *key, const std::optional<List> &items) {
    if (!items)
        return;
    QVariantList out;
    for (const auto &item : *items)
        out.append(item.toJson());
    json.insert(QLatin1String(key), out);
}

} // namespace OrgJson
