#include "data/converter/vesper_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/converter/vesper_mappers.h"
#include "data/tokens/auth_token_manager.h"

VesperRepositoryImpl::VesperRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

QString VesperRepositoryImpl::_token() const {
    // Asked for again on every call, so the repository stores no token of its own; _tokens must
    // not be null.
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<VesperConvertResult> VesperRepositoryImpl::convert(QByteArray data, QString filename) {
    co_return toDomain(co_await _client->convert(_token(), data, filename));
}

QCoro::Task<PaginatedVesperConversions> VesperRepositoryImpl::listConversions(int limit, int page, QString sortBy,
                                                                              QString sortOrder,
                                                                              std::optional<QString> userId) {
    co_return toDomain(co_await _client->listConversions(_token(), limit, page, sortBy, sortOrder, userId));
}

QCoro::Task<VesperConversion> VesperRepositoryImpl::updateConversionName(QString id, QString name) {
    co_return toDomain(co_await _client->updateConversionName(_token(), id, name));
}

QCoro::Task<QString> VesperRepositoryImpl::deleteConversion(QString id) {
    co_return co_await _client->deleteConversion(_token(), id);
}

QCoro::Task<VesperFileData> VesperRepositoryImpl::downloadSource(QString id) {
    co_return toDomain(co_await _client->downloadSource(_token(), id));
}

QCoro::Task<VesperFileData> VesperRepositoryImpl::downloadResult(QString id) {
    co_return toDomain(co_await _client->downloadResult(_token(), id));
}
