#pragma once

#include "data/client/api_client.h"
#include "data/grpc/grpc_call_options.h"
#include "data/grpc/grpc_channel_factory.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace grpc {
class Channel;
}
namespace google::protobuf {
class Message;
class Timestamp;
}
namespace morlan {
class IssueFileUpload;
class LegalAcceptance;
class OrgBankAccount;
class OrgBranch;
}
struct LegalAcceptance;
class NetworkDebugLogStore;
namespace grpc_frame {
struct CallState;
}

// ApiClient over one TLS gRPC channel, with one stub per service. Every
// operation builds its request, runs it through _callRpc (deadline,
// authorization metadata, request/response/error log entries, failures
// turned into ApiException) and converts the reply into its result.
//
// Calls use the gRPC callback API; the outcome is handed to the
// application object's thread (the UI thread) where the coroutine resumes.
// A QCoreApplication must exist while calls run.
class GrpcApiClient : public ApiClient {
public:
    // The production channel: the build's service host, port 443, the
    // system's trusted roots.
    GrpcApiClient();

    // A prepared channel (tests, local runs); it is used for the client's
    // whole life.
    explicit GrpcApiClient(std::shared_ptr<grpc::Channel> channel, GrpcClientSettings settings = {});

    // Channels from a maker: a channel is replaced by a fresh one, between
    // calls, once it is older than settings.connectionLifetime. The fresh
    // one is made and set connecting on a thread of its own, starting at
    // the first call within settings.renewalLead of the end; until it is
    // ready the old channel serves, so no call waits for a new channel.
    explicit GrpcApiClient(GrpcChannelMaker makeChannel, GrpcClientSettings settings = {});

    ~GrpcApiClient() override;
    GrpcApiClient(const GrpcApiClient &) = delete;
    GrpcApiClient &operator=(const GrpcApiClient &) = delete;

    // The calls sent and not answered yet: a call counts until its reply
    // or its failure has been handed back to its caller on the UI thread.
    // Zero when the client waits for nothing.
    int callsOut() const { return *_callsOut; }

    MORLAN_API_CLIENT_OPERATIONS(MORLAN_API_OVERRIDE)

    // Call options.
    GrpcCallOptions _defaultOptions() const;
    GrpcCallOptions _fileTransferOptions() const;
    GrpcCallOptions _mailCallOptions() const;
    // With the authorization metadata; an empty token throws the 401
    // ApiException "auth.unauthorized".
    GrpcCallOptions _authOptions(const QString &token) const;
    GrpcCallOptions _authFileOptions(const QString &token) const;

    // Loggable forms of requests and replies.
    static QVariant _requestLogPayload(const google::protobuf::Message &request);
    static QVariant _toLoggable(const google::protobuf::Message &reply);

    // A batch reply that did nothing because the session is not valid
    // raises GrpcCallError 16 with the error text, which the refreshing
    // client answers with one refresh and one repetition.
    static void _throwIfBatchAuthFailure(int count, const QStringList &errors);
    template <typename Result>
    static Result _checkBatchAuthErrors(Result result) {
        _throwIfBatchAuthFailure(result.count, result.errors);
        return result;
    }

    // Conversions shared by several operations.
    static google::protobuf::Timestamp _dateToTimestamp(const std::optional<QDateTime> &date);
    static std::optional<morlan::LegalAcceptance> _legalProto(const std::optional<LegalAcceptance> &legal);
    // From an issue attachment (`filename`, `bytes`), a bank-account and a
    // branch transfer object; defined in grpc_api_client_proto_forms.h.
    template <typename Attachment>
    static morlan::IssueFileUpload _toIssueFileUpload(const Attachment &attachment);
    template <typename BankAccount>
    static morlan::OrgBankAccount _bankAccountToProto(const BankAccount &account);
    template <typename Branch>
    static morlan::OrgBranch _branchToProto(const Branch &branch);

    struct Connection;
    struct Stubs;

private:
    // The connection for a new call, replaced when it is too old.
    std::shared_ptr<Connection> _connection();
    std::chrono::steady_clock::time_point _now() const;

    template <typename Reply, typename Request, typename Options, typename Start>
    QCoro::Task<Reply> _callRpc(QString method, Request request, Options options, Start start);
    // What every call does whatever its messages: the request's log entry,
    // the options, the call on the current connection, then the reply's log
    // entry or the error raised as ApiException.
    QCoro::Task<> _runRpc(QString method, std::shared_ptr<grpc_frame::CallState> state,
                          std::function<GrpcCallOptions()> options);

    NetworkDebugLogStore *_log;
    // Shared with the calls: a call may end after the client is gone.
    std::shared_ptr<std::atomic<int>> _callsOut = std::make_shared<std::atomic<int>>(0);
    GrpcChannelMaker _makeChannel;
    GrpcClientSettings _settings;
    std::shared_ptr<Connection> _current;
    // The replacement being made, and when it was started (its age counts
    // from then).
    std::unique_ptr<GrpcChannelAhead> _next;
    std::chrono::steady_clock::time_point _nextStartedAt;
};
