#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <functional>
#include <utility>

// What a call sends besides its request: its deadline and its metadata.
struct GrpcCallOptions {
    std::chrono::milliseconds timeout{0};
    QList<std::pair<QByteArray, QByteArray>> metadata;
};

// The deadlines of the three classes of calls, the age after which a
// connection is not used for new calls and the lead of its replacement. Tests shorten them and may set the
// clock that ages connections (none: the steady clock).
struct GrpcClientSettings {
    std::chrono::milliseconds callTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds fileTransferTimeout{std::chrono::seconds(180)};
    std::chrono::milliseconds mailTimeout{std::chrono::seconds(45)};
    std::chrono::milliseconds connectionLifetime{std::chrono::seconds(3000)};
    // How long before the lifetime ends the replacement channel starts
    // being made on a thread of its own (at the first call in that time).
    std::chrono::milliseconds renewalLead{std::chrono::seconds(60)};
    std::function<std::chrono::steady_clock::time_point()> clock{};
};
