#pragma once

#include <QString>

#include <optional>

// The text form of a list row's id, as the table box carries it in a row's
// cells and check events, and back.
inline QString listIdText(int id)
{
    return QString::number(id);
}

inline QString listIdText(const QString& id)
{
    return id;
}

template <typename Id>
std::optional<Id> listIdFromText(const QString& text);

template <>
inline std::optional<int> listIdFromText<int>(const QString& text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

template <>
inline std::optional<QString> listIdFromText<QString>(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
