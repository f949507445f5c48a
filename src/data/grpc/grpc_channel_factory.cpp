#include "data/grpc/grpc_channel_factory.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <QDir>
#include <QFile>
#include <QSet>

#if defined(Q_OS_WIN)
#include <QSslCertificate>
#include <QSslConfiguration>
#endif

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <future>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

QString GrpcChannelFactory::productionTarget() {
    return QStringLiteral(MORLAN_SERVICE_HOST) + QStringLiteral(":443");
}

namespace {

#if defined(Q_OS_WIN)
// The system store through Qt, each certificate once.
QByteArray loadSystemRootsPem() {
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
#else
// The distribution's bundle as it stands: every trusted root once, read as
// bytes (the TLS runtime parses it when it needs it). Where no known bundle
// exists, the certificate files of the usual folders.
QByteArray loadSystemRootsPem() {
    const QString bundles[] = {
        QStringLiteral("/etc/ssl/certs/ca-certificates.crt"),               // Debian, Ubuntu, Arch, Gentoo
        QStringLiteral("/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem"), // Fedora, RHEL
        QStringLiteral("/etc/pki/tls/certs/ca-bundle.crt"),                  // older Fedora, RHEL
        QStringLiteral("/etc/ssl/ca-bundle.pem"),                            // openSUSE
        QStringLiteral("/etc/ssl/cert.pem"),                                 // Alpine, BSDs
        QString::fromLocal8Bit(X509_get_default_cert_file()),               // the system OpenSSL's own
    };
    for (const QString &path : bundles) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pem = f.readAll();
        if (pem.contains("-----BEGIN CERTIFICATE-----"))
            return pem;
    }
    return GrpcChannelFactory::rootsFromFolders({
        QString::fromLocal8Bit(X509_get_default_cert_dir()), // where the system's OpenSSL looks
        QStringLiteral("/etc/ssl/certs"),
        QStringLiteral("/etc/pki/tls/certs"),
        QStringLiteral("/etc/openssl/certs"),
        QStringLiteral("/usr/local/ssl/certs"),
    });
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

QByteArray GrpcChannelFactory::rootsFromFolders(const QStringList &folders) {
    QByteArray pem;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.pem"), QStringLiteral("*.crt")},
                                                               QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &info : files) {
            const QString file = info.canonicalFilePath();
            if (file.isEmpty() || seen.contains(file))
                continue;
            seen.insert(file);
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            if (bytes.contains("-----BEGIN CERTIFICATE-----"))
                pem += bytes + '\n';
        }
    }
    return pem;
}

namespace {

// Whether the bytes hold at least one readable PEM certificate. Read with
// OpenSSL, which the TLS runtime loads anyway: Qt's certificate classes would
// load Qt's TLS backend before the application exists.
bool holdsPemCertificate(const QByteArray &pem) {
    if (pem.size() > std::numeric_limits<int>::max())
        return false;
    BIO *bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    if (!bio)
        return false;
    X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    const bool found = cert != nullptr;
    X509_free(cert);
    BIO_free(bio);
    return found;
}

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

struct GrpcChannelAhead::State {
    std::future<std::shared_ptr<grpc::Channel>> made;
    std::future<void> connecting;
    std::thread worker;
};

GrpcChannelAhead::GrpcChannelAhead(GrpcChannelMaker make) : _state(std::make_unique<State>()) {
    std::promise<std::shared_ptr<grpc::Channel>> made;
    std::promise<void> connecting;
    _state->made = made.get_future();
    _state->connecting = connecting.get_future();
    _state->worker = std::thread(
        [make = std::move(make), made = std::move(made), connecting = std::move(connecting)]() mutable {
            std::shared_ptr<grpc::Channel> channel;
            try {
                channel = make();
            } catch (...) {
                made.set_exception(std::current_exception());
                connecting.set_value();
                return;
            }
            // Handed over before the connection attempt: whoever waits for
            // the channel waits for the channel alone.
            made.set_value(channel);
            channel->GetState(/*try_to_connect=*/true);
            connecting.set_value();
        });
}

GrpcChannelAhead::~GrpcChannelAhead() {
    if (_state->worker.joinable())
        _state->worker.join();
}

bool GrpcChannelAhead::ready() const {
    return _state->connecting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<grpc::Channel> GrpcChannelAhead::take() {
    return _state->made.get();
}

namespace {

// A maker whose first channel is made ahead, as soon as the maker exists;
// the first call from the UI thread finds it built or being built there.
// Later channels are made where they are asked for (the client makes its
// replacements ahead itself).
GrpcChannelMaker withFirstChannelAhead(GrpcChannelMaker make) {
    struct First {
        explicit First(GrpcChannelMaker make) : ahead(std::move(make)) {}
        std::mutex mutex;
        GrpcChannelAhead ahead;
        bool taken = false;
    };
    auto first = std::make_shared<First>(make);
    return [make, first] {
        {
            std::lock_guard lock(first->mutex);
            if (!std::exchange(first->taken, true))
                return first->ahead.take();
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
        if (!holdsPemCertificate(extra))
            throw std::runtime_error("no PEM certificate in " + extraCaFile.toStdString());
    }
    return withFirstChannelAhead([target, extra] {
        QByteArray roots = systemRootsPem();
        if (!extra.isEmpty())
            roots += '\n' + extra;
        return create(target, roots);
    });
}
