/*
 * Fetches the current legal bundle without a token and builds it from the reply, document by
 * document in reply order. Publication dates are checked but not kept: they only decide whether
 * the reply is accepted, and one bad date ends the fetch with an exception.
 */
#include "data/client/grpc_api_client_impl.h"

#include "legal.grpc.pb.h"

#include "core/errors/format_exception.h"

namespace {

// A publication date must be an ISO-8601 date-time; the bundle is refused
// otherwise.
void requireIsoDate(const std::string &text, const char *what) {
    const QString t = QString::fromStdString(text).trimmed();
    // A bare date such as 2024-05-01 passes as well as 2024-05-01T10:00:00.123Z; empty text fails.
    if (QDateTime::fromString(t, Qt::ISODateWithMs).isValid() || QDate::fromString(t, Qt::ISODate).isValid())
        return;
    throw FormatException(std::string("Invalid date format in ") + what + ": \"" + text + "\"");
}

} // namespace

QCoro::Task<LegalBundle> GrpcApiClient::getCurrentLegalBundle() {
    const auto reply = co_await _callRpc<morlan::LegalBundleResponse>(
        QStringLiteral("LegalService.GetCurrentBundle"), morlan::GetCurrentBundleRequest(),
        [this] { return _defaultOptions(); }, MORLAN_GRPC_CALL(legal, GetCurrentBundle));

    LegalBundle bundle;
    bundle.bundleId = QString::fromStdString(reply.bundleid());
    bundle.version = QString::fromStdString(reply.version());
    requireIsoDate(reply.publishedat(), "publishedAt");
    for (const morlan::LegalDocumentItem &item : reply.documents()) {
        // A failure here also discards the documents already appended, since the exception leaves
        // the coroutine before the bundle is returned.
        requireIsoDate(item.publishedat(), "document publishedAt");
        bundle.documents.append(LegalDocument{QString::fromStdString(item.kind()),
                                              QString::fromStdString(item.version()),
                                              QString::fromStdString(item.title())});
    }
    co_return bundle;
}
