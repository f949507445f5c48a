/*
 * Runs the converter page's work against the use cases: one conversion at a time, the history, and
 * the download, renaming and deletion of past conversions. Changes are announced under
 * "vesper_upload" or "vesper_history", and the revision goes up when the list's content changes.
 * Coroutines that touch members after a wait first check through a QPointer that the controller
 * still exists. Failures of user actions are caught here and shown as messages, so callers see an
 * empty optional, false or a plain return and no exception.
 */
#include "screens/tools/vesper_converter_controller.h"

#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/converter/vesper_use_cases.h"

#include <QPointer>
#include <QRegularExpression>

VesperConverterController::VesperConverterController(std::shared_ptr<VesperUseCases> useCases, QObject* parent)
    : MyController(parent), _useCases(std::move(useCases))
{
}

void VesperConverterController::onInit()
{
    MyController::onInit();
    detachTask(loadHistory());
}

QCoro::Task<void> VesperConverterController::loadHistory()
{
    QPointer<VesperConverterController> self(this);
    // Numbers the loads so that only the newest may change the state. If load 1 is still waiting
    // when load 2 starts, the counter is 2 and the answer to load 1 is dropped, whichever arrives
    // first.
    const int generation = ++_historyGeneration;
    _historyLoading = true;
    update({QStringLiteral("vesper_history")});
    try {
        const PaginatedVesperConversions page = co_await _useCases->listConversions();
        if (!self) {
            co_return;
        }
        if (generation == _historyGeneration) {
            _conversions = page.items;
            _total = page.total;
            _historyFailed = false;
            ++_revision;
        }
    } catch (...) {
        // A failed reload keeps the list shown, and the table says that it
        // could not be loaded, with a retry: never an empty history.
        if (!self) {
            co_return;
        }
        if (generation == _historyGeneration) {
            _historyFailed = true;
        }
    }
    // An outdated load leaves the loading flag alone, because the newer one is still running or
    // has already cleared it. The signal is emitted after a failed load too, so listeners must
    // look at historyFailed().
    if (generation == _historyGeneration) {
        _historyLoading = false;
        update({QStringLiteral("vesper_history")});
        Q_EMIT historyLoaded();
    }
}

void VesperConverterController::setFile(const QString& name, const QByteArray& bytes)
{
    _fileName = name;
    _fileBytes = bytes;
    update({QStringLiteral("vesper_upload")});
}

void VesperConverterController::clearFile()
{
    _fileName.reset();
    _fileBytes.clear();
    update({QStringLiteral("vesper_upload")});
}

QCoro::Task<std::optional<VesperConvertResult>> VesperConverterController::convert()
{
    // Without a file, with an empty one or during a running conversion nothing starts and no
    // message appears. The caller gets the same nullopt as after a failure.
    if (!_fileName || _fileBytes.isEmpty() || _converting) {
        co_return std::nullopt;
    }
    QPointer<VesperConverterController> self(this);
    // The conversion's outcome belongs to its user whatever became of the
    // page: a failure is said to them (to nobody once that sign-in has
    // ended), and a result is handed back even when the page is gone.
    const AppMessageScope said = SessionScope::signInMessages();
    _converting = true;
    update({QStringLiteral("vesper_upload")});
    std::optional<VesperConvertResult> result;
    try {
        result = co_await _useCases->convert(_fileBytes, *_fileName);
    } catch (...) {
        // The saved scope is put in force just for showing the message, since another one may be
        // current after the wait.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("vesper.convert.failed"));
    }
    if (!self) {
        co_return result;
    }
    _converting = false;
    update({QStringLiteral("vesper_upload")});
    // The history is reloaded after a failed conversion as well. The load is detached, so the
    // caller gets the result without waiting for it.
    detachTask(loadHistory());
    co_return result;
}

QCoro::Task<std::optional<VesperFileData>> VesperConverterController::downloadSource(QString id)
{
    // Taken before the wait, so that a failure is reported to the sign-in that asked for the
    // download. After the wait no member is touched, which is why this method needs no QPointer to
    // the controller.
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_return co_await _useCases->downloadSource(id);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("vesper.download.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<VesperFileData>> VesperConverterController::downloadResult(QString id)
{
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_return co_await _useCases->downloadResult(id);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("vesper.download.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> VesperConverterController::updateConversionName(QString id, QString name)
{
    QPointer<VesperConverterController> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        const VesperConversion updated = co_await _useCases->updateConversionName(id, name);
        if (!self) {
            // The rename has already succeeded, so the answer is true although there is no list
            // left to update.
            co_return true;
        }
        // The entry is replaced by what the service returned and not by the name passed in. If a
        // reload has dropped it from the list meanwhile, nothing is redrawn and the result is
        // still true.
        for (VesperConversion& c : _conversions) {
            if (c.id == id) {
                c = updated;
                ++_revision;
                update({QStringLiteral("vesper_history")});
                break;
            }
        }
        co_return true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("vesper.update.failed"));
    }
    co_return false;
}

QCoro::Task<void> VesperConverterController::deleteConversion(QString id)
{
    QPointer<VesperConverterController> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await _useCases->deleteConversion(id);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("vesper.delete.failed"));
        // A failed deletion leaves the list, the total and the revision as they were.
        co_return;
    }
    if (!self) {
        co_return;
    }
    // The row goes at once, before the reload answers, so the deletion shows even if that reload
    // fails.
    _conversions.removeIf([&id](const VesperConversion& c) { return c.id == id; });
    // A total of 5 becomes 4, and 0 stays 0 and does not turn negative.
    _total = std::max<qint64>(0, _total - 1);
    ++_revision;
    update({QStringLiteral("vesper_history")});
    // Reload so the table shows the next older conversion in place of the
    // deleted one, and the total the service counts.
    co_await loadHistory();
}

std::optional<VesperConversion> VesperConverterController::conversion(const QString& id) const
{
    // Searches the loaded list alone and returns a copy, which stays valid when a reload replaces
    // that list.
    for (const VesperConversion& c : _conversions) {
        if (c.id == id) {
            return c;
        }
    }
    return std::nullopt;
}

QString VesperConverterController::resultFileName(const QString& chosenName, const QString& resultName)
{
    // A specific name from the service wins. The general "result.xlsx" counts as no name, and the
    // chosen file's name is used in its place.
    if (!resultName.isEmpty() && resultName != QLatin1String("result.xlsx")) {
        return resultName;
    }
    if (chosenName.isEmpty()) {
        return QStringLiteral("result.xlsx");
    }
    // Matches from the last dot to the end, so only the final extension changes: "sales.2024.csv"
    // becomes "sales.2024.xlsx". Being static, the expression is built once.
    static const QRegularExpression extension(QStringLiteral("\\.[^.]+$"));
    QString name = chosenName;
    if (name.contains(extension)) {
        name.replace(extension, QStringLiteral(".xlsx"));
    }
    return name;
}

#include "moc_vesper_converter_controller.cpp"
