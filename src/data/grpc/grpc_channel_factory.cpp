#include "data/grpc/grpc_channel_factory.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <QSet>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

QString GrpcChannelFactory::productionTarget() {
    return QStringLiteral(MORLAN_SERVICE_HOST) + QStringLiteral(":443");
}

namespace {

// The system store through Qt, each certificate once.
QByteArray qtSystemRootsPem() {
    QByteArray pem;
    QSet<QByteArray> seen;
    const QList<QSslCertificate> certs = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &c : certs) {
        const QByteArray der = c.toDer();
        if (seen.contains(der))
            continue;
        seen.insert(der);
        pem += c.toPem();
    }
    return pem;
}

#if defined(Q_OS_WIN)
QByteArray loadSystemRootsPem() {
    return qtSystemRootsPem();
}
#else
// The distribution's bundle as it stands: every trusted root once, read as
// bytes (the TLS runtime parses it when it needs it). Where no known bundle
// exists, the certificates Qt finds, each once.
QByteArray loadSystemRootsPem() {
    static const char *const bundles[] = {
        "/etc/ssl/certs/ca-certificates.crt",               // Debian, Ubuntu, Arch, Gentoo
        "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem", // Fedora, RHEL
        "/etc/pki/tls/certs/ca-bundle.crt",                  // older Fedora, RHEL
        "/etc/ssl/ca-bundle.pem",                            // openSUSE
        "/etc/ssl/cert.pem",                                 // Alpine, BSDs
    };
    for (const char *path : bundles) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pem = f.readAll();
        if (pem.contains("-----BEGIN CERTIFICATE-----"))
            return pem;
    }
    return qtSystemRootsPem();
}
#endif

std::shared_future<QByteArray> &systemRootsFuture() {
    static std::shared_future<QByteArray> future = std::async(std::launch::async, loadSystemRootsPem).share();
    return future;
}

} // namespace

void GrpcChannelFactory::preloadSystemRoots() {
    (void)systemRootsFuture();
}

QByteArray GrpcChannelFactory::systemRootsPem() {
    return systemRootsFuture().get();
}

namespace {
constexpr int kMaxReceiveBytes = 64 * 1024 * 1024;
// The first wait before connecting again after a failed attempt, and the
// longest one however many attempts failed.
constexpr int kInitialReconnectBackoffMs = 1'000;
constexpr int kMaxReconnectBackoffMs = 3'000;
} // namespace

std::shared_ptr<grpc::Channel> GrpcChannelFactory::create(const QString &target, const QByteArray &rootsPem) {
    grpc::SslCredentialsOptions ssl;
    ssl.pem_root_certs = rootsPem.toStdString();
    grpc::ChannelArguments args;
    args.SetInt(GRPC_ARG_CLIENT_IDLE_TIMEOUT_MS, kIdleTimeoutMs);
    // Each channel keeps its connections to itself, so a channel made to
    // replace an old one really opens a new connection.
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    // After an outage the runtime waits longer and longer between attempts
    // (1 s, growing by 1.6 up to 120 s), so a service back after half a
    // minute is found only up to 20 s later, while every call fails at
    // once. The wait between attempts is capped instead: the service is
    // found again within a few seconds of its return.
    args.SetInt(GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, kInitialReconnectBackoffMs);
    args.SetInt(GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, kMaxReconnectBackoffMs);
    // Replies carry whole files (a support log archive of up to 20 MiB, an
    // issue file of up to 25 MiB); the default limit of 4 MiB refuses them.
    args.SetMaxReceiveMessageSize(kMaxReceiveBytes);
    return grpc::CreateCustomChannel(target.toStdString(), grpc::SslCredentials(ssl), args);
}

namespace {

// A maker whose first channel is made, and its first connection attempt
// started, on a thread of its own as soon as the maker exists. gRPC builds
// a channel's TLS context (parsing every trusted root) on the thread that
// first makes it connect; made ahead, the first call from the UI thread
// finds it built or being built there. The channel is handed over as soon
// as it exists, before that connection attempt, so whoever asks for it
// waits for the channel alone. Later channels are made where they are
// asked for.
GrpcChannelMaker withFirstChannelAhead(GrpcChannelMaker make) {
    struct Ahead {
        std::mutex mutex;
        std::future<std::shared_ptr<grpc::Channel>> first;
        std::thread worker;
        ~Ahead() {
            if (worker.joinable())
                worker.join();
        }
    };
    auto ahead = std::make_shared<Ahead>();
    std::promise<std::shared_ptr<grpc::Channel>> made;
    ahead->first = made.get_future();
    ahead->worker = std::thread([make, made = std::move(made)]() mutable {
        std::shared_ptr<grpc::Channel> channel;
        try {
            channel = make();
        } catch (...) {
            made.set_exception(std::current_exception());
            return;
        }
        made.set_value(channel);
        channel->GetState(/*try_to_connect=*/true);
    });
    return [make, ahead] {
        {
            std::lock_guard lock(ahead->mutex);
            if (ahead->first.valid())
                return ahead->first.get();
        }
        return make();
    };
}

} // namespace

GrpcChannelMaker GrpcChannelFactory::productionMaker() {
    const QString target = productionTarget();
    preloadSystemRoots();
    return withFirstChannelAhead([target] { return create(target, systemRootsPem()); });
}

GrpcChannelMaker GrpcChannelFactory::endpointMaker(const QString &target, const QString &extraCaFile) {
    preloadSystemRoots();
    QByteArray extra;
    if (!extraCaFile.isEmpty()) {
        QFile f(extraCaFile);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the CA file " + extraCaFile.toStdString() + ": " +
                                     f.errorString().toStdString());
        extra = f.readAll();
        if (QSslCertificate::fromData(extra, QSsl::Pem).isEmpty())
            throw std::runtime_error("no PEM certificate in " + extraCaFile.toStdString());
    }
    return withFirstChannelAhead([target, extra] {
        QByteArray roots = systemRootsPem();
        if (!extra.isEmpty())
            roots += '\n' + extra;
        return create(target, roots);
    });
}
