/*
 * Records the sign-in generation and, when one is connected, the workspace session's version, and
 * later compares them with the live services to tell whether a flow may go on. The workspace's id
 * and name are copied as well, because the closing message needs them after that workspace has
 * been left.
 */
#include "app/session/flow_binding.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/resolved_app_message.h"

#include <utility>

FlowBinding FlowBinding::current()
{
    const AuthService &auth = AuthService::instance();
    const WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    FlowBinding b;
    b._sessionGeneration = auth.sessionGeneration();
    b._workspace = ws.isConnected();
    // Without a workspace the version stays 0 and the strings empty; the flag tells the two cases
    // apart, not the version.
    if (b._workspace) {
        b._workspaceVersion = ws.sessionVersion();
        b._workspaceId = ws.workspaceId();
        b._workspaceName = ws.workspaceName();
    }
    return b;
}

FlowBinding::End FlowBinding::ended() const
{
    if (AuthService::instance().sessionGeneration() != _sessionGeneration) {
        return End::sessionEnded;
    }
    // A flow started without a workspace skips this test, so connecting one later does not end it.
    if (_workspace && WorkspaceSessionService::instance().sessionVersion() != _workspaceVersion) {
        return End::workspaceLeft;
    }
    return End::none;
}

AppMessageScope FlowBinding::messages() const
{
    AppMessageScope scope;
    scope.signIn = _sessionGeneration;
    scope.workspaceId = _workspaceId;
    scope.workspaceName = _workspaceName;
    return scope;
}

void FlowBinding::reportStop(const QString &workspaceKey, const QString &sessionKey, Translator::Params params,
                             std::function<QString()> details) const
{
    const End end = ended();
    if (end == End::none) {
        return;
    }
    const QString key = end == End::workspaceLeft ? workspaceKey : sessionKey;
    params.append({QStringLiteral("workspace"), _workspaceName});
    // Captured by value because a change of language runs it again after this call has returned.
    // `details` is called again then too, so whatever it refers to must live as long as the
    // message.
    const auto text = [key, params, details] {
        QString text = Translator::translate(key, params);
        if (const QString more = details ? details() : QString(); !more.isEmpty()) {
            text += QLatin1Char('\n') + more;
        }
        return text;
    };
    ResolvedAppMessage message{AppMessageStatus::error, text(), key, true};
    message.retranslate = [text](const QString &) { return text(); };
    // The text names its workspace already.
    AppMessageScope scope = messages();
    scope.workspaceId.clear();
    // Has to be in place before showResolved, which is called under this scope.
    const AppMessageScopeGuard within(scope);
    AppTooltipNotifier::instance().showResolved(message);
}
