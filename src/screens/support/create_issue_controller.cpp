/*
 * Collects what a support issue needs and sends it. prepareArchive asks for the server version,
 * builds the log archive with it and keeps either the result or the exception; submit refuses to
 * go on without a summary, the consent and an archive within the limit. State changes are
 * announced through changed(), so a view can redraw from the getters. Both coroutines can outlive
 * the controller, so after a wait they test a QPointer and `_closed` before touching members
 * again.
 */
#include "screens/support/create_issue_controller.h"

#include "app/issues_list_sync.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "core/errors/api_exception.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/system/check_use_cases.h"

#include <QPointer>

// An unregistered CheckUseCases gives an empty version, which prepareArchive turns into "unknown".
// Without a connected workspace the id is empty, and submit then sends no workspace.
CreateIssueController::Env CreateIssueController::Env::application()
{
    Env env;
    env.serverVersion = []() -> QCoro::Task<QString> {
        if (!getIt().isRegistered<CheckUseCases>())
            co_return QString();
        auto check = getIt().getShared<CheckUseCases>();
        const auto health = co_await check->health();
        co_return health.version;
    };
    env.buildArchive = [](QString version) { return buildDailySupportLogZip(version); };
    env.workspaceId = [] {
        auto &ws = WorkspaceSessionService::instance();
        return ws.isConnected() ? ws.workspaceId() : QString();
    };
    return env;
}

CreateIssueController::CreateIssueController(Env env, QObject *parent)
    : QObject(parent)
    , _env(std::move(env))
{
}

CreateIssueController::~CreateIssueController()
{
    _closed = true;
}

QCoro::Task<void> CreateIssueController::prepareArchive()
{
    QPointer<CreateIssueController> self(this);
    // canSubmit refuses while this is set, so an archive left from an earlier build is not offered
    // for sending during a retry.
    _preparing = true;
    _archiveError = nullptr;
    Q_EMIT changed();
    QString version;
    try {
        if (_env.serverVersion) {
            // The function is copied into the coroutine frame, so it stays alive across the wait
            // even if the controller and its `_env` are destroyed.
            auto ask = _env.serverVersion;
            version = (co_await ask()).trimmed();
        }
    } catch (...) {
        // A failed version lookup must not cost the user the archive; the build goes on with
        // "unknown".
        version.clear();
    }
    if (!self || _closed)
        co_return;
    if (version.isEmpty())
        version = QStringLiteral("unknown");
    try {
        auto build = _env.buildArchive;
        SupportLogArchive archive = co_await build(version);
        if (!self || _closed)
            co_return;
        _archive = std::move(archive);
    } catch (...) {
        if (!self || _closed)
            co_return;
        // Dropping the old archive keeps submit from sending a stale one after a failed rebuild.
        _archive.reset();
        _archiveError = std::current_exception();
    }
    _preparing = false;
    Q_EMIT changed();
}

void CreateIssueController::setConsent(bool consent)
{
    _consent = consent;
    Q_EMIT changed();
}

void CreateIssueController::setAttachments(QList<IssueAttachment> attachments)
{
    _attachments = std::move(attachments);
    Q_EMIT changed();
}

bool CreateIssueController::archiveBlocked() const
{
    // During a build the archive is neither good nor blocked, so no warning is due yet. Afterwards
    // 20971520 bytes still pass and 20971521 are blocked.
    if (_preparing)
        return false;
    return _archiveError || !_archive || _archive->bytes.size() > kMaxArchiveBytes;
}

bool CreateIssueController::canSubmit(const QString &summary) const
{
    return !_sending && !_preparing && _archive && _archive->bytes.size() <= kMaxArchiveBytes && _consent
        && !summary.trimmed().isEmpty();
}

QCoro::Task<bool> CreateIssueController::submit(QString summary, QString description)
{
    auto &notifier = AppTooltipNotifier::instance();
    const QString trimmed = summary.trimmed();
    if (trimmed.isEmpty()) {
        notifier.showErrorFromException(ApiException::client(0, ERR_KEY("issues.summary_required"), QString()));
        co_return false;
    }
    if (!_consent) {
        notifier.showErrorFromException(ApiException::client(0, ERR_KEY("issues.consent_required"), QString()));
        co_return false;
    }
    if (!_archive || _archive->bytes.size() > kMaxArchiveBytes) {
        notifier.showErrorFromException(ApiException::client(0, ERR_KEY("issues.file_too_large"), QString()));
        co_return false;
    }
    auto useCases = _env.services.useCases ? _env.services.useCases() : nullptr;
    // A second call during a send ends here without a message.
    if (!useCases || _sending)
        co_return false;
    QPointer<CreateIssueController> self(this);
    // What the send says reaches its user whatever became of the dialog,
    // and nobody once that sign-in has ended.
    const AppMessageScope said = SessionScope::signInMessages();
    // This is reset only on failure; after success the dialog closes, so the form stays locked
    // until then.
    _sending = true;
    Q_EMIT changed();
    // Copied before the wait, since `_env` may be gone when the reply arrives.
    auto refresh = _env.services.refreshInbox;
    try {
        const QString ws = _env.workspaceId ? _env.workspaceId() : QString();
        const std::optional<QString> workspace = ws.isEmpty() ? std::nullopt : std::optional<QString>(ws);
        const QString sentDescription = description.trimmed();
        // Archive and attachments are copied so the request does not depend on members that can
        // change or vanish while it runs.
        const SupportLogArchive archive = *_archive;
        const QList<IssueAttachment> files = _attachments;
        co_await useCases->create(archive.bytes, sentDescription, archive.fileName, files, trimmed, workspace);
        IssuesListSync::instance().notifyChanged();
        if (refresh) {
            // The issue already exists here. Without this inner catch, a failing inbox would reach
            // the outer one and report the whole send as failed.
            try {
                co_await refresh();
            } catch (...) {
            }
        }
        {
            const AppMessageScopeGuard within(said);
            notifier.showEvent(EVENT_KEY("issues.created"));
        }
        co_return true;
    } catch (...) {
        {
            const AppMessageScopeGuard within(said);
            notifier.showErrorFromException(std::current_exception());
        }
        if (self && !_closed) {
            _sending = false;
            Q_EMIT changed();
        }
        co_return false;
    }
}

#include "moc_create_issue_controller.cpp"
