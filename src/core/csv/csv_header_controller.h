#pragma once

#include "core/csv/csv_import_result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The columns of a CSV import or export as translation keys in column
// order. Every property is computed again on each use, so it follows the
// current interface language. Use on the UI thread (it reads the
// translation tables).
class CsvHeaderController {
public:
    explicit CsvHeaderController(QStringList keys) : _keys(std::move(keys)) {}

    // The product columns of the catalogue import.
    static const CsvHeaderController &productColumns();
    // The product columns, then planned quantity and note: the product
    // export's header, the stock import and export, the supply-plan import.
    static const CsvHeaderController &stockAndPlanColumns();

    const QStringList &keys() const { return _keys; }

    // Captions in the current language; exports join them with ";".
    QStringList localizedHeaders() const;
    // The names the service expects (the "csv" variant of each key).
    QStringList canonicalHeaders() const;
    QStringList englishHeaders() const;
    QStringList russianHeaders() const;
    // Localized, English and Russian captions (later ones win), each
    // mapped to its canonical header.
    QHash<QString, QString> allAliases() const;

    // CsvIo::normalizeImport with these columns. Throws CsvFormatException.
    CsvImportResult normalizeImportForUpload(const QByteArray &bytes) const;
    // The same, also taking a file with the header of `wider`, whose columns
    // begin with these: the cells of its further columns are read and left
    // out.
    CsvImportResult normalizeImportForUpload(const QByteArray &bytes, const CsvHeaderController &wider) const;

private:
    QStringList variant(const QString &code) const;

    QStringList _keys;
};
