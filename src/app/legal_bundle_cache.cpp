/*
 * Caches one legal bundle for the process and derives acceptances from it. A bundle arrives
 * through setBundle, either directly or from ensureBundle, which runs the installed fetcher when
 * the cache is empty.
 */
#include "app/legal_bundle_cache.h"

#include "core/config/app_config.h"

LegalBundleCache &LegalBundleCache::instance()
{
    static LegalBundleCache cache;
    return cache;
}

QString LegalBundleCache::userAgent()
{
    return QStringLiteral("MorlanDesktop/") + AppConfig::appVersion() + QStringLiteral(" (") +
           AppConfig::appPlatform() + QLatin1Char(')');
}

void LegalBundleCache::setBundle(std::optional<LegalBundle> bundle)
{
    // The signal follows each call, including one that clears the bundle or stores an equal one.
    _bundle = std::move(bundle);
    Q_EMIT changed();
}

std::optional<LegalAcceptance> LegalBundleCache::buildAcceptance(const QString &pageUrl) const
{
    if (!_bundle)
        return std::nullopt;
    LegalAcceptance a;
    a.bundleId = _bundle->bundleId;
    a.bundleVersion = _bundle->version;
    for (const LegalDocument &d : _bundle->documents) {
        if (d.kind == QLatin1String("cookie"))
            continue;
        a.items.append(LegalAcceptanceItem{d.kind, d.version});
    }
    a.pageUrl = pageUrl;
    a.userAgent = userAgent();
    return a;
}

QCoro::Task<bool> LegalBundleCache::ensureBundle()
{
    if (_bundle)
        co_return true;
    if (!_fetcher)
        co_return false;
    // A local copy keeps the callable alive across the wait, even if setFetcher replaces the
    // member meanwhile.
    const Fetcher fetcher = _fetcher;
    // Another caller may store a bundle during this wait. The check below then keeps that one and
    // drops this answer.
    LegalBundle fetched = co_await fetcher();
    // The cache is process-wide: it outlives every caller.
    if (!_bundle)
        setBundle(std::move(fetched));
    co_return true;
}

#include "moc_legal_bundle_cache.cpp"
