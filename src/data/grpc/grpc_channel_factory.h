#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace grpc {
class Channel;
}

using GrpcChannelMaker = std::function<std::shared_ptr<grpc::Channel>()>;

// A channel made, and set connecting, on a thread of its own. gRPC builds a
// channel's TLS context (parsing every trusted root) on the thread that
// first makes it connect; made this way, that work never falls on the
// thread that asks for the channel.
class GrpcChannelAhead {
public:
    explicit GrpcChannelAhead(GrpcChannelMaker make);
    // Waits for the thread (a channel still being made).
    ~GrpcChannelAhead();
    GrpcChannelAhead(const GrpcChannelAhead &) = delete;
    GrpcChannelAhead &operator=(const GrpcChannelAhead &) = delete;

    // The channel exists and its first connection attempt has started (or
    // the maker failed): take() no longer waits.
    bool ready() const;
    // Waits for the channel alone, not for the connection attempt; the
    // maker's failure is thrown here. Once only.
    std::shared_ptr<grpc::Channel> take();

private:
    struct State;
    std::unique_ptr<State> _state;
};

// Makes the TLS channels of the client. Certificates are always verified:
// against the system's trusted roots, loaded explicitly (the gRPC runtime
// does not read the Windows store), plus an extra CA for local runs.
class GrpcChannelFactory {
public:
    // The build's service host on port 443.
    static QString productionTarget();

    // The system's trusted root certificates as PEM, each once. They are
    // loaded once per process on a thread of their own, started by the
    // first of preloadSystemRoots, systemRootsPem or a maker; systemRootsPem
    // waits for them.
    static void preloadSystemRoots();
    static QByteArray systemRootsPem();
    // Where a system has no known bundle file: the certificate files
    // (*.pem, *.crt) of these folders, each file once however many links
    // name it.
    static QByteArray rootsFromFolders(const QStringList &folders);

    // A channel to "host:port" trusting exactly the given roots (PEM).
    static std::shared_ptr<grpc::Channel> create(const QString &target, const QByteArray &rootsPem);

    // Makers of fresh channels to the production host, and to another
    // endpoint with an extra trusted CA certificate file. The extra file is
    // read here (one that cannot be read or holds no certificate throws
    // std::runtime_error). The first channel is made at once on a thread of
    // its own and starts connecting there, so that building its TLS context
    // does not fall on the thread of the first call.
    static GrpcChannelMaker productionMaker();
    static GrpcChannelMaker endpointMaker(const QString &target, const QString &extraCaFile);

    // Idle connections close after this long; the next call opens one.
    static constexpr int kIdleTimeoutMs = 300'000;
};
