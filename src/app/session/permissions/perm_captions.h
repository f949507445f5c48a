#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A caption of a role bit in the interface language: its short name and its
// description, either of which may be empty.
struct PermCaption {
    QString name;
    QString description;
};

// What both caption files share: reading one ("assets/perm/..."), and the
// lookup of a bit in the current language with English as the fallback.
namespace PermCaptions {
// The file's top-level object; empty when the file is missing, is not JSON
// or is not an object.
QJsonObject load(const QString &assetPath);
// The caption of `bit` in `language` (lower case), else in "en"; none when
// neither has a non-empty name or description.
std::optional<PermCaption> lookup(const QJsonObject &definitions, int bit, const QString &language);
// The interface language's code, lower case.
QString currentLanguage();
} // namespace PermCaptions
