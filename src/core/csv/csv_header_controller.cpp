/*
 * Turns lists of translation keys into CSV captions and checks imported files against them. Each
 * header list is looked up anew and keeps the key order, so captions and canonical names pair up
 * by position. An import hands the canonical names and the merged aliases to CsvIo, which parses
 * the bytes and throws on a header mismatch.
 */
#include "core/csv/csv_header_controller.h"

#include "core/csv/csv_io.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

namespace {

const QStringList kProductKeys{
    TR_KEY("csv_header_name"),        TR_KEY("csv_header_full_name"),
    TR_KEY("csv_header_model"),       TR_KEY("csv_header_article"),
    TR_KEY("csv_header_description"), TR_KEY("csv_header_inn_manufacturer"),
    TR_KEY("csv_header_unit"),
};

} // namespace

const CsvHeaderController &CsvHeaderController::productColumns() {
    static const CsvHeaderController controller(kProductKeys);
    return controller;
}

const CsvHeaderController &CsvHeaderController::stockAndPlanColumns() {
    // The product keys must stay first: an import that accepts these wider columns cuts them off
    // as a prefix.
    static const CsvHeaderController controller(
        kProductKeys + QStringList{TR_KEY("csv_header_planned_qty"), TR_KEY("csv_header_note")});
    return controller;
}

QStringList CsvHeaderController::localizedHeaders() const {
    QStringList out;
    for (const QString &key : _keys)
        out.append(LocalizationExtension::key(key));
    return out;
}

QStringList CsvHeaderController::variant(const QString &code) const {
    QStringList out;
    for (const QString &key : _keys)
        out.append(Translator::translateVariant(key, code));
    return out;
}

QStringList CsvHeaderController::canonicalHeaders() const { return variant(QStringLiteral("csv")); }

QStringList CsvHeaderController::englishHeaders() const { return variant(QStringLiteral("en")); }

QStringList CsvHeaderController::russianHeaders() const { return variant(QStringLiteral("ru")); }

QHash<QString, QString> CsvHeaderController::allAliases() const {
    const QStringList canonical = canonicalHeaders();
    QHash<QString, QString> aliases;
    // Inserting overwrites equal keys, so the order of this list decides which column an ambiguous
    // caption names.
    for (const QStringList &captions : {localizedHeaders(), englishHeaders(), russianHeaders()})
        aliases.insert(CsvIo::buildHeaderAliases(canonical, captions));
    return aliases;
}

CsvImportResult CsvHeaderController::normalizeImportForUpload(const QByteArray &bytes) const {
    return CsvIo::normalizeImport(canonicalHeaders(), allAliases(), bytes);
}

CsvImportResult CsvHeaderController::normalizeImportForUpload(const QByteArray &bytes,
                                                              const CsvHeaderController &wider) const {
    const QStringList own = canonicalHeaders();
    const QStringList all = wider.canonicalHeaders();
    // The position-based cut below relies on this, and only debug builds check it. With 7 own
    // columns and 9 wider ones, the last 2 become the extras.
    Q_ASSERT(all.mid(0, own.size()) == own);
    return CsvIo::normalizeImport(own, wider.allAliases(), bytes, all.mid(own.size()));
}
