#include "app/session/flow_binding.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/resolved_app_message.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcFlowBinding, "morlan.session.flows")

FlowBinding FlowBinding::current()
{
    const AuthService &auth = AuthService::instance();
    const WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    FlowBinding b;
    b._sessionGeneration = auth.sessionGeneration();
    b._userId = auth.userId();
    b._workspace = ws.isConnected();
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
    if (_workspace && WorkspaceSessionService::instance().sessionVersion() != _workspaceVersion) {
        return End::workspaceLeft;
    }
    return End::none;
}

bool FlowBinding::mayTellCurrentUser() const
{
    const AuthService &auth = AuthService::instance();
    return !auth.isSignedIn() || auth.userId() == _userId;
}

QString FlowBinding::stopText(const QString &workspaceKey, const QString &sessionKey, Translator::Params params) const
{
    const End end = ended();
    if (end == End::none) {
        return {};
    }
    params.append({QStringLiteral("workspace"), _workspaceName});
    return Translator::translate(end == End::workspaceLeft ? workspaceKey : sessionKey, params);
}

void FlowBinding::reportStop(const QString &workspaceKey, const QString &sessionKey, Translator::Params params,
                             std::function<QString()> details) const
{
    const End end = ended();
    if (end == End::none) {
        return;
    }
    const QString key = end == End::workspaceLeft ? workspaceKey : sessionKey;
    if (!mayTellCurrentUser()) {
        qCInfo(lcFlowBinding) << "a flow of the previous user stopped:" << key;
        return;
    }
    params.append({QStringLiteral("workspace"), _workspaceName});
    const auto text = [key, params, details] {
        QString text = Translator::translate(key, params);
        if (const QString more = details ? details() : QString(); !more.isEmpty()) {
            text += QLatin1Char('\n') + more;
        }
        return text;
    };
    ResolvedAppMessage message{AppMessageStatus::error, text(), key, true};
    message.retranslate = [text](const QString &) { return text(); };
    AppTooltipNotifier::instance().showResolved(message);
}
