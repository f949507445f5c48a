#pragma once

#include "data/dto_dates.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// Builds the map form of a transfer object: nullable fields are left out
// when they hold no value, dates are written through _dateToJson.
class DtoJsonWriter {
public:
    template <typename T>
    DtoJsonWriter &put(const char *key, const T &value) {
        _json.insert(QLatin1String(key), QVariant::fromValue(value));
        return *this;
    }
    template <typename T>
    DtoJsonWriter &put(const char *key, const std::optional<T> &value) {
        if (value)
            _json.insert(QLatin1String(key), QVariant::fromValue(*value));
        return *this;
    }
    DtoJsonWriter &put(const char *key, const std::optional<QDateTime> &date) {
        if (date)
            _json.insert(QLatin1String(key), *DtoDates::_dateToJson(date));
        return *this;
    }
    template <typename List>
    DtoJsonWriter &putList(const char *key, const List &items) {
        QVariantList out;
        out.reserve(items.size());
        for (const auto &item : items)
            out.append(item.toJson());
        _json.insert(QLatin1String(key), out);
        return *this;
    }

    QVariantMap take() { return std::move(_json); }

private:
    QVariantMap _json;
};
