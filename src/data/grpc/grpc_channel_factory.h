#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace grpc {
class Channel;
}

using GrpcChannelMaker = std::function<std::shared_ptr<grpc::Channel>()>;

// Makes the TLS channels of the client. Certificates are always verified:
// against the system's trusted roots, loaded explicitly (the gRPC runtime
// does not read the Windows store), plus an extra CA for local runs.
class GrpcChannelFactory {
public:
    // The build's service host on port 443.
    static QString productionTarget();

    // The system's trusted root certificates as PEM.
    static QByteArray systemRootsPem();

    // A channel to "host:port" trusting exactly the given roots (PEM).
    static std::shared_ptr<grpc::Channel> create(const QString &target, const QByteArray &rootsPem);

    // Makers of fresh channels to the production host, and to another
    // endpoint with an extra trusted CA certificate file. The roots are
    // read once, here; a CA file that cannot be read or holds no
    // certificate throws std::runtime_error.
    static GrpcChannelMaker productionMaker();
    static GrpcChannelMaker endpointMaker(const QString &target, const QString &extraCaFile);

    // Idle connections close after this long; the next call opens one.
    static constexpr int kIdleTimeoutMs = 300'000;
};
