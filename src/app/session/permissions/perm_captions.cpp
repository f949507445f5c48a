/*
 * Reads a caption file into a JSON object and picks one bit's caption out of it, leaving it to the
 * callers to keep that object. Problems in the file show up as empty or absent results, so a
 * caller that wants strictness has to check the object itself.
 */
#include "app/session/permissions/perm_captions.h"

#include "core/config/app_assets.h"
#include "core/storage/theme_customizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Accepts any JSON type, because the lookup may run on a file nobody has validated: the number 5
// gives "5", null gives an empty text.
QString textOf(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return {};
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toDouble());
    // Only arrays and objects are left at this point; they are shown as compact JSON.
    const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

std::optional<PermCaption> captionIn(const QJsonObject &entry, const QString &language)
{
    const QJsonValue v = entry.value(language);
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    PermCaption c{textOf(o.value(QStringLiteral("name"))), textOf(o.value(QStringLiteral("description")))};
    // One filled field is enough to count as a caption. The English fallback is then not used, so
    // a missing description stays empty and is not borrowed from English.
    if (c.name.isEmpty() && c.description.isEmpty())
        return std::nullopt;
    return c;
}

} // namespace

QJsonObject PermCaptions::load(const QString &assetPath)
{
    const std::optional<QByteArray> bytes = AppAssets::read(assetPath);
    if (!bytes)
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

std::optional<PermCaption> PermCaptions::lookup(const QJsonObject &definitions, int bit, const QString &language)
{
    // Keys are plain decimal text: bit 8 is found under "8".
    const QJsonValue entry = definitions.value(QString::number(bit));
    if (!entry.isObject())
        return std::nullopt;
    if (auto c = captionIn(entry.toObject(), language))
        return c;
    return captionIn(entry.toObject(), QStringLiteral("en"));
}

QString PermCaptions::currentLanguage()
{
    return ThemeCustomizer::instance().language.code().toLower();
}
