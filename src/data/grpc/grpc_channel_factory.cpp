#include "data/grpc/grpc_channel_factory.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <stdexcept>

QString GrpcChannelFactory::productionTarget() {
    return QStringLiteral(MORLAN_SERVICE_HOST) + QStringLiteral(":443");
}

QByteArray GrpcChannelFactory::systemRootsPem() {
    QByteArray pem;
    const QList<QSslCertificate> certs = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &c : certs)
        pem += c.toPem();
    return pem;
}

namespace {
constexpr int kMaxReceiveBytes = 64 * 1024 * 1024;
} // namespace

std::shared_ptr<grpc::Channel> GrpcChannelFactory::create(const QString &target, const QByteArray &rootsPem) {
    grpc::SslCredentialsOptions ssl;
    ssl.pem_root_certs = rootsPem.toStdString();
    grpc::ChannelArguments args;
    args.SetInt(GRPC_ARG_CLIENT_IDLE_TIMEOUT_MS, kIdleTimeoutMs);
    // Each channel keeps its connections to itself, so a channel made to
    // replace an old one really opens a new connection.
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    // Replies carry whole files (a support log archive of up to 20 MiB, an
    // issue file of up to 25 MiB); the default limit of 4 MiB refuses them.
    args.SetMaxReceiveMessageSize(kMaxReceiveBytes);
    return grpc::CreateCustomChannel(target.toStdString(), grpc::SslCredentials(ssl), args);
}

GrpcChannelMaker GrpcChannelFactory::productionMaker() {
    const QString target = productionTarget();
    const QByteArray roots = systemRootsPem();
    return [target, roots] { return create(target, roots); };
}

GrpcChannelMaker GrpcChannelFactory::endpointMaker(const QString &target, const QString &extraCaFile) {
    QByteArray roots = systemRootsPem();
    if (!extraCaFile.isEmpty()) {
        QFile f(extraCaFile);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the CA file " + extraCaFile.toStdString() + ": " +
                                     f.errorString().toStdString());
        const QByteArray extra = f.readAll();
        if (QSslCertificate::fromData(extra, QSsl::Pem).isEmpty())
            throw std::runtime_error("no PEM certificate in " + extraCaFile.toStdString());
        roots += '\n' + extra;
    }
    return [target, roots] { return create(target, roots); };
}
