// libFuzzer target: any bytes through the CSV import, and the export of a
// row made from them.
#include "core/csv/csv_io.h"

#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QStringList canonical{QStringLiteral("name"), QStringLiteral("article"), QStringLiteral("unit")};
    static const QHash<QString, QString> aliases =
        CsvIo::buildHeaderAliases(canonical, {QStringLiteral("Наименование"), QStringLiteral("Артикул"),
                                              QStringLiteral("Ед. изм.")});
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const CsvImportResult result = CsvIo::normalizeImport(canonical, aliases, bytes);
        // The output is UTF-8 and starts with the canonical header.
        if (!result.bytes.startsWith("name,article,unit"))
            __builtin_trap();
    } catch (const CsvFormatException &) {
    }
    const QString text = QString::fromUtf8(bytes);
    (void)CsvIo::encodeForDownload(CsvIo::exportRow(text.split(u'\n'), u';'));
    return 0;
}
