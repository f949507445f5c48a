/*
 * Compares two addresses part by part, filling in the default port first so that an implicit and
 * an explicit one count as equal.
 */
#include "screens/oauth_window/oauth_return_address.h"

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // https without a port gives 443, the same as an explicit :443; schemes other than https and
    // http give -1.
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
}

} // namespace

bool isOAuthReturnAddress(const QUrl &address, const QUrl &returnAddress)
{
    if (!address.isValid() || !returnAddress.isValid() || address.isRelative())
        return false;
    if (!address.userInfo().isEmpty())
        return false;
    // The path compare is case-sensitive: /cb matches neither /CB nor /cb/.
    return address.scheme().compare(returnAddress.scheme(), Qt::CaseInsensitive) == 0
        && address.host(QUrl::FullyDecoded).compare(returnAddress.host(QUrl::FullyDecoded), Qt::CaseInsensitive) == 0
        && !address.host().isEmpty() && effectivePort(address) == effectivePort(returnAddress)
        && address.path(QUrl::FullyEncoded) == returnAddress.path(QUrl::FullyEncoded);
}
