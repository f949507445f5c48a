#include "data/client/grpc_api_client_impl.h"

#include "core/errors/app_error_codes.h"
#include "core/errors/log_api_exception.h"
#include "core/i18n/text_keys.h"
#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "domain/system/legal_acceptance.h"

#include "auth.pb.h"

#include <google/protobuf/timestamp.pb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <exception>

GrpcApiClient::Stubs::Stubs(const std::shared_ptr<grpc::Channel> &channel)
    : auth(channel),
      user(channel),
      info(channel),
      root(channel),
      check(channel),
      orgs(channel),
      units(channel),
      products(channel),
      billing(channel),
      workspace(channel),
      wsOrgs(channel),
      wsStocks(channel),
      wsSupplyPlans(channel),
      wsUnits(channel),
      wsReports(channel),
      legal(channel),
      vesper(channel),
      documents(channel),
      notifications(channel),
      issues(channel) {}

GrpcApiClient::GrpcApiClient() : GrpcApiClient(GrpcChannelFactory::productionMaker()) {}

GrpcApiClient::GrpcApiClient(std::shared_ptr<grpc::Channel> channel, GrpcClientSettings settings)
    : _log(&NetworkDebugLogStore::instance()), _settings(settings),
      _current(std::make_shared<Connection>(std::move(channel))) {}

GrpcApiClient::GrpcApiClient(GrpcChannelMaker makeChannel, GrpcClientSettings settings)
    : _log(&NetworkDebugLogStore::instance()), _makeChannel(std::move(makeChannel)), _settings(settings),
      _current(std::make_shared<Connection>(_makeChannel())) {
    _current->openedAt = _now();
}

GrpcApiClient::~GrpcApiClient() = default;

std::shared_ptr<GrpcApiClient::Connection> GrpcApiClient::_connection() {
    // gRPC has no client setting for a connection's maximum age; a channel
    // older than the lifetime is replaced before the next call, and calls
    // still running on it finish there. The replacement is made ahead on a
    // thread of its own: building a channel's TLS context on this (the UI)
    // thread would hold the call that crosses the renewal.
    if (!_makeChannel)
        return _current;
    const auto now = _now();
    const auto age = now - _current->openedAt;
    if (!_next && age >= _settings.connectionLifetime - _settings.renewalLead) {
        _next = std::make_unique<GrpcChannelAhead>(_makeChannel);
        _nextStartedAt = now;
    }
    if (_next && age >= _settings.connectionLifetime && _next->ready()) {
        const std::unique_ptr<GrpcChannelAhead> next = std::move(_next);
        std::shared_ptr<grpc::Channel> channel;
        try {
            channel = next->take();
        } catch (...) {
            // The maker failed on its thread: made here as before, so that
            // its failure reaches the call.
            channel = _makeChannel();
            _nextStartedAt = now;
        }
        _current = std::make_shared<Connection>(std::move(channel));
        _current->openedAt = _nextStartedAt;
    }
    return _current;
}

std::chrono::steady_clock::time_point GrpcApiClient::_now() const {
    return _settings.clock ? _settings.clock() : std::chrono::steady_clock::now();
}

GrpcCallOptions GrpcApiClient::_defaultOptions() const {
    return GrpcCallOptions{_settings.callTimeout, {}};
}

GrpcCallOptions GrpcApiClient::_fileTransferOptions() const {
    return GrpcCallOptions{_settings.fileTransferTimeout, {}};
}

GrpcCallOptions GrpcApiClient::_mailCallOptions() const {
    return GrpcCallOptions{_settings.mailTimeout, {}};
}

namespace {

GrpcCallOptions withBearer(GrpcCallOptions options, const QString &token) {
    if (token.isEmpty())
        throw ApiException::client(401, ERR_KEY("auth.unauthorized"),
                                   QStringLiteral("Необходима авторизация"));
    options.metadata.append({QByteArrayLiteral("authorization"), "Bearer " + token.toUtf8()});
    return options;
}

} // namespace

GrpcCallOptions GrpcApiClient::_authOptions(const QString &token) const {
    return withBearer(_defaultOptions(), token);
}

GrpcCallOptions GrpcApiClient::_authFileOptions(const QString &token) const {
    return withBearer(_fileTransferOptions(), token);
}

void GrpcApiClient::_throwIfBatchAuthFailure(int count, const QStringList &errors) {
    if (count != 0)
        return;
    if (auto text = AppErrorCodes::firstRefreshableAuthText(errors))
        throw GrpcCallError(16, *text);
}

google::protobuf::Timestamp GrpcApiClient::_dateToTimestamp(const std::optional<QDateTime> &date) {
    google::protobuf::Timestamp ts;
    if (!date || !date->isValid())
        return ts;
    const qint64 ms = date->toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 restMs = ms % 1000;
    if (restMs < 0) {
        restMs += 1000;
        --seconds;
    }
    ts.set_seconds(seconds);
    ts.set_nanos(int(restMs * 1'000'000));
    return ts;
}

std::optional<morlan::LegalAcceptance> GrpcApiClient::_legalProto(const std::optional<LegalAcceptance> &legal) {
    if (!legal)
        return std::nullopt;
    morlan::LegalAcceptance out;
    out.set_bundleid(legal->bundleId.toStdString());
    out.set_bundleversion(legal->bundleVersion.toStdString());
    for (const LegalAcceptanceItem &item : legal->items) {
        morlan::LegalAcceptanceItem *m = out.add_items();
        m->set_kind(item.kind.toStdString());
        m->set_version(item.version.toStdString());
    }
    out.set_pageurl(legal->pageUrl.toStdString());
    out.set_useragent(legal->userAgent.toStdString());
    return out;
}

namespace grpc_frame {

void applyOptions(grpc::ClientContext &context, const GrpcCallOptions &options) {
    context.set_deadline(std::chrono::system_clock::now() + options.timeout);
    for (const auto &[key, value] : options.metadata)
        context.AddMetadata(key.toStdString(), value.toStdString());
}

GrpcCallError callErrorFrom(const grpc::Status &status, const grpc::ClientContext &context) {
    QList<GrpcCallError::Trailer> trailers;
    for (const auto &[k, v] : context.GetServerTrailingMetadata())
        trailers.append({QByteArray(k.data(), qsizetype(k.size())), QByteArray(v.data(), qsizetype(v.size()))});
    const std::string &message = status.error_message();
    const std::string &details = status.error_details();
    return GrpcCallError(int(status.error_code()),
                         message.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(message)),
                         std::move(trailers), QByteArray(details.data(), qsizetype(details.size())));
}

QString statusText(int code) {
    return QString::number(code) + QLatin1Char(' ') + GrpcCallError::codeName(code);
}

void resumeOnUiThread(std::coroutine_handle<> handle, std::shared_ptr<void> hold) {
    QCoreApplication *app = QCoreApplication::instance();
    Q_ASSERT_X(app, "GrpcApiClient", "calls need a QCoreApplication");
    QMetaObject::invokeMethod(
        app,
        [handle, hold = std::move(hold)]() mutable {
            handle.resume();
            hold.reset();
        },
        Qt::QueuedConnection);
}

void CallAwaiter::await_suspend(std::coroutine_handle<> handle) {
    state->waiting = handle;
    auto keep = state;
    // The callback runs on a gRPC thread; it only records the outcome and
    // hands it over. `keep` holds the call state until then and is handed
    // over with it: were the callback to drop the last reference, the
    // context and the channel would be destroyed on gRPC's own completion
    // thread, and the last channel going away there shuts down the queue
    // that thread is still serving.
    state->start(state->connection->stubs, [keep](grpc::Status status) mutable {
        keep->status = std::move(status);
        const std::coroutine_handle<> waiting = keep->waiting;
        resumeOnUiThread(waiting, std::move(keep));
    });
}

} // namespace grpc_frame

QCoro::Task<> GrpcApiClient::_runRpc(QString method, std::shared_ptr<grpc_frame::CallState> state,
                                     std::function<GrpcCallOptions()> options) {
    // Only locals are used after the call resumes: the client may be gone.
    NetworkDebugLogStore &log = *_log;
    const QString transport = QStringLiteral("gRPC");
    log.logRequest(method, method, _requestLogPayload(state->requestMessage()), transport);

    std::exception_ptr failure;
    try {
        // The options are made here, so that an empty token fails inside
        // the runner, after the request entry.
        grpc_frame::applyOptions(state->context, options());
        state->connection = _connection();
    } catch (const std::exception &e) {
        failure = std::current_exception();
        log.logError(QString::fromUtf8(e.what()), method, method, transport);
    } catch (...) {
        failure = std::current_exception();
        log.logError(QStringLiteral("unknown failure"), method, method, transport);
    }
    if (failure)
        std::rethrow_exception(failure);

    // A named awaiter: GCC 12 destroys a braced temporary in a co_await
    // expression while the coroutine is suspended.
    grpc_frame::CallAwaiter call{state};
    const std::shared_ptr<std::atomic<int>> out = _callsOut;
    ++*out;
    co_await call;
    --*out;

    if (!state->status.ok()) {
        const GrpcCallError error = grpc_frame::callErrorFrom(state->status, state->context);
        log.logResponse(method, method, rawGrpcErrorLogPayload(error), transport, true,
                        grpc_frame::statusText(error.code));
        ApiException e = apiExceptionFromGrpc(error);
        logApiException(e, method, QStringLiteral("AppError"), transport);
        throw e;
    }
    log.logResponse(method, method, _toLoggable(state->replyMessage()), transport);
}
