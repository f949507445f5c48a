#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// How the refreshing client runs an operation of ApiClient.
enum class RetryPolicy {
    Forward,   // passed on unchanged (operations without authorization)
    AuthRetry, // global token; refresh the global pair once
    Retry,     // workspace token while a workspace pair is held, else global
    WsRetry,   // workspace token only; reconnect the workspace once
};

// The retry policy of every ApiClient operation, keyed by operation name.
// One row per operation; the decorator looks its policy up here, so a new
// operation needs only its row.
class RefreshingApiClientPolicyTable {
public:
    struct Row {
        QString operation; // as in ApiClient, e.g. "listOrgs"
        QString rpc;       // service and method, e.g. "OrgsService.List"
        RetryPolicy policy;
    };

    static const QList<Row> &rows();
    static std::optional<RetryPolicy> policyOf(const QString &operation);
    static QString policyName(RetryPolicy policy);
};
