/*
 * Carries bytes between files the user chooses and the catalogue's import and export. An import
 * first awaits pickFileBytes and then hands the bytes to normaliseCsvImport if they are CSV; an
 * export goes through saveBytes or its quiet variant. The file functions are coroutines that take
 * strings and bytes by value, since a reference could dangle while a dialog is open.
 */
#include "screens/shared/catalogue/catalogue_files.h"

#include "core/csv/csv_format_exception.h"
#include "core/files/platform_file_bytes.h"
#include "core/i18n/text_keys.h"
#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/shared/documents/document_file_saver.h"
#include "ui/kit/kit_file_dialog.h"
#include "ui/kit/kit_translate.h"

#include <exception>

namespace CatalogueFiles {

// Returns a reference to one shared function, so a test installs its answer by assignment. It
// stays in force until it is assigned an empty function.
std::function<QString(const QString&)>& choosePathForTests()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

QCoro::Task<std::optional<QByteArray>> pickFileBytes(QWidget* parent, QString extension)
{
    QString path;
    if (choosePathForTests()) {
        path = choosePathForTests()(extension);
    } else {
        KitFileDialog::Options options;
        options.nameFilter = QStringLiteral("*.%1").arg(extension);
        const QStringList chosen = co_await KitFileDialog::chooseToOpen(parent, false, options);
        // `value(0)` gives an empty string for an empty list, so a cancelled dialog and an empty
        // test path both end in the check below.
        path = chosen.value(0);
    }
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return co_await readFilePathBytes(path);
}

std::optional<CsvImportResult> normaliseCsvImport(const QByteArray& bytes,
                                                  const std::function<CsvImportResult(const QByteArray&)>& normalise,
                                                  const std::function<QString()>& badHeaderText)
{
    AppTooltipNotifier& notifier = AppTooltipNotifier::instance();
    if (bytes.isEmpty()) {
        notifier.showKey(AppMessageStatus::error, TR_KEY("csv_file_empty"));
        return std::nullopt;
    }
    CsvImportResult normalised;
    // The format handler stands before the general one, so that a blank file and a wrong header
    // get their own messages instead of the exception's text.
    try {
        normalised = normalise(bytes);
    } catch (const CsvFormatException& e) {
        if (e.emptyFile()) {
            notifier.showKey(AppMessageStatus::error, TR_KEY("csv_file_empty"));
        } else {
            notifier.showMade(AppMessageStatus::error, badHeaderText, TR_KEY("csv_header_mismatch"));
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        notifier.showErrorText(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // Checked only after normalising, since a file with a valid header and nothing below it passes
    // without an exception.
    if (!normalised.hasRows()) {
        notifier.showKey(AppMessageStatus::error, TR_KEY("csv_file_no_rows"));
        return std::nullopt;
    }
    return normalised;
}

QCoro::Task<bool> saveBytes(QWidget* parent, QByteArray bytes, QString proposedName, QString titleKey)
{
    const QString plainName = DocumentFileSaver::plainFileName(proposedName);
    const QString title = kitTranslate(titleKey);
    co_return co_await DocumentFileSaver::save(parent, std::move(bytes), plainName, title);
}

QCoro::Task<bool> saveBytesQuietly(QWidget* parent, QByteArray bytes, QString proposedName, QString titleKey)
{
    // Reduced here as well as in saveBytes, so that the log entry names the file in the same plain
    // form.
    const QString plainName = DocumentFileSaver::plainFileName(proposedName);
    try {
        // The await has to stay inside the try: a failed save is rethrown at this point, and
        // returning the task unawaited would let it escape the handler.
        co_return co_await saveBytes(parent, std::move(bytes), plainName, titleKey);
    } catch (const std::exception& e) {
        NetworkDebugLogStore::instance().logError(QString::fromUtf8(e.what()), QStringLiteral("save file"),
                                                  plainName, QStringLiteral("UI"));
    }
    co_return false;
}

} // namespace CatalogueFiles
