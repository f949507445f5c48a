/*
 * Exports in two stages: the workbook is built on a thread-pool thread, then the awaiting
 * coroutine asks for a path and has the bytes written. File name and dialog title are settled
 * before the first suspension. A build error comes back as text and is thrown again after the
 * await.
 */
#include "screens/reports/export_report_to_xlsx.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "screens/reports/report_file_saver.h"
#include "screens/reports/report_workbook.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace {

// A non-empty `error` means the build failed and `bytes` is empty.
struct Written {
    QByteArray bytes;
    QString error;
};

} // namespace

QCoro::Task<bool> exportReportToXlsx(QWidget* context, QStringList headers, QStringList infoLines,
                                     QList<QStringList> rows, QString fileBaseName, QString title)
{
    // Held weakly because the widget may be destroyed during the build; the save dialog then gets
    // null as parent.
    QPointer<QWidget> parent(context);
    // One moment for the sheet and the file name.
    const QDateTime moment = QDateTime::currentDateTime();
    const QString fileName = reportFileName(fileBaseName, moment);
    const QString dialogTitle = Translator::translate(TR_KEY("rpt_save_dialog_title"));
    ReportWorkbookContent content = reportWorkbookContent(headers, infoLines, rows, title, moment);
    QFuture<Written> future = QtConcurrent::run([content = std::move(content)] {
        try {
            return Written{writeReportWorkbook(content), {}};
        } catch (const std::exception& e) {
            return Written{{}, QString::fromUtf8(e.what())};
        }
    });
    const Written written = co_await future;
    if (!written.error.isEmpty())
        throw std::runtime_error(written.error.toStdString());
    const std::optional<QString> saved = co_await ReportFileSaver::save(parent.data(), written.bytes, fileName, dialogTitle);
    co_return saved.has_value();
}
