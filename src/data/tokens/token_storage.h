#pragma once

#include "data/account/token_pair_model.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the credential store.
class TokenStorageException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The persistent store of the global token pair: two entries,
// "morlan_access_token" and "morlan_refresh_token", in the operating
// system's protected credential store. The implementations differ only in
// how one entry is read, written and removed.
class TokenStorage {
public:
    static inline const QString kAccessTokenKey = QStringLiteral("morlan_access_token");
    static inline const QString kRefreshTokenKey = QStringLiteral("morlan_refresh_token");

    virtual ~TokenStorage() = default;

    // Both entries (a missing one counts as ""); a pair only when both are
    // not empty.
    QCoro::Task<std::optional<TokenPairModel>> read();
    // The access token entry, then the refresh token entry.
    QCoro::Task<> save(TokenPairModel pair);
    // Removes the access token entry, then the refresh token entry.
    QCoro::Task<> clear();

protected:
    // "" for a missing entry; TokenStorageException on a failure.
    virtual QCoro::Task<QString> readEntry(QString key) = 0;
    virtual QCoro::Task<> writeEntry(QString key, QString value) = 0;
    // Removing a missing entry is not a failure.
    virtual QCoro::Task<> deleteEntry(QString key) = 0;
};

// The platform's token storage (the OS credential store through qtkeychain).
std::unique_ptr<TokenStorage> createPlatformTokenStorage();
std::unique_ptr<TokenStorage> createTokenStorage();
