#pragma once

#include "domain/system/legal_acceptance.h"
#include "domain/system/legal_bundle.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

#include <optional>

// The service's current legal bundle, fetched at start-up (or by the OAuth
// callback when it has none), and the acceptance built from it.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class LegalBundleCache : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasBundle READ hasBundle NOTIFY changed)

public:
    static LegalBundleCache &instance();

    // The text that names this client in an acceptance.
    static QString userAgent();

    const std::optional<LegalBundle> &bundle() const { return _bundle; }
    bool hasBundle() const { return _bundle.has_value(); }
    void setBundle(std::optional<LegalBundle> bundle);

    // None without a bundle; otherwise the bundle's id and version, one item
    // per document except the cookie notice (in bundle order), the page and
    // the client's user agent.
    std::optional<LegalAcceptance> buildAcceptance(const QString &pageUrl) const;

    // How a missing bundle is fetched from the service (installed by the
    // shell, which owns the service client).
    using Fetcher = std::function<QCoro::Task<LegalBundle>()>;
    void setFetcher(Fetcher fetcher) { _fetcher = std::move(fetcher); }
    // Fetches and stores the bundle when none is cached; true when one is
    // cached afterwards. Failures pass on to the caller.
    QCoro::Task<bool> ensureBundle();

Q_SIGNALS:
    void changed();

private:
    LegalBundleCache() = default;
    std::optional<LegalBundle> _bundle;
    Fetcher _fetcher;
};
