#pragma once

#include <google/protobuf/map.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/repeated_ptr_field.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <string>

// Helpers for the list, map and paged-list fields of transfer objects.
namespace DtoLists {

// A repeated message field as transfer objects, in message order.
template <typename Dto, typename Message>
QList<Dto> fromProtoList(const google::protobuf::RepeatedPtrField<Message> &items) {
    QList<Dto> out;
    out.reserve(items.size());
    for (const Message &m : items)
        out.append(Dto::fromProto(m));
    return out;
}

inline QStringList stringList(const google::protobuf::RepeatedPtrField<std::string> &items) {
    QStringList out;
    out.reserve(items.size());
    for (const std::string &s : items)
        out.append(QString::fromStdString(s));
    return out;
}

// A repeated message field as transfer objects; none when it is empty.
template <typename Dto, typename Message>
std::optional<QList<Dto>> optionalList(const google::protobuf::RepeatedPtrField<Message> &items) {
    if (items.empty())
        return std::nullopt;
    return fromProtoList<Dto>(items);
}

// A repeated string field as texts; none when it is empty.
inline std::optional<QStringList> optionalStrings(const google::protobuf::RepeatedPtrField<std::string> &items) {
    if (items.empty())
        return std::nullopt;
    return stringList(items);
}

inline QMap<QString, QString> stringMap(const google::protobuf::Map<std::string, std::string> &map) {
    QMap<QString, QString> out;
    for (const auto &[k, v] : map)
        out.insert(QString::fromStdString(k), QString::fromStdString(v));
    return out;
}

inline QVariantMap toVariantMap(const QMap<QString, QString> &map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The page fields every paged list carries beside its items: "page",
// "limit", "total" and "total_pages" in the map form.
inline void writePageJson(QVariantMap &json, int page, int limit, qint64 total, int totalPages) {
    json.insert(QStringLiteral("page"), page);
    json.insert(QStringLiteral("limit"), limit);
    json.insert(QStringLiteral("total"), total);
    json.insert(QStringLiteral("total_pages"), totalPages);
}

// A string field as text.
inline QString str(const std::string &value) {
    return QString::fromStdString(value);
}

// An optional string field: none when the message holds "".
inline std::optional<QString> optionalString(const std::string &value) {
    if (value.empty())
        return std::nullopt;
    return QString::fromStdString(value);
}

} // namespace DtoLists
