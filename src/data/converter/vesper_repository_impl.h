/*
 * Declares the VesperRepository implementation that works through an ApiClient, which it co-owns
 * together with the token manager.
 */
#pragma once

#include "domain/converter/vesper_repository.h"

#include <memory>

// A forward declaration is enough, since a shared_ptr can be held and destroyed while its type is
// incomplete.
class ApiClient;
class AuthTokenManager;

// The converter over "authorizedClient" with the global token.
class VesperRepositoryImpl : public VesperRepository {
public:
    VesperRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    // Arguments come by value so that the coroutine frame owns its copies while the call is
    // suspended; references could dangle once the caller moves on.
    QCoro::Task<VesperConvertResult> convert(QByteArray data, QString filename) override;
    QCoro::Task<PaginatedVesperConversions> listConversions(int limit, int page, QString sortBy, QString sortOrder,
                                                            std::optional<QString> userId) override;
    QCoro::Task<VesperConversion> updateConversionName(QString id, QString name) override;
    QCoro::Task<QString> deleteConversion(QString id) override;
    QCoro::Task<VesperFileData> downloadSource(QString id) override;
    QCoro::Task<VesperFileData> downloadResult(QString id) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
