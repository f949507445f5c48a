/*
 * Passes parameterless queries to ApiClient through forward, so each method differs only in its
 * label, member pointer and result type.
 */
#include "data/client/refreshing_api_client.h"

// InfoService, CheckService and LegalService need no token: passed on.

QCoro::Task<QList<AclRoleModel>> RefreshingApiClient::getAclInfo() {
    return forward(QStringLiteral("getAclInfo"), &ApiClient::getAclInfo);
}

QCoro::Task<QList<AclRoleModel>> RefreshingApiClient::getAclWsInfo() {
    // Same result type as getAclInfo, so a mix-up of the two member pointers would compile.
    return forward(QStringLiteral("getAclWsInfo"), &ApiClient::getAclWsInfo);
}

QCoro::Task<HealthResponseModel> RefreshingApiClient::health() {
    return forward(QStringLiteral("health"), &ApiClient::health);
}

QCoro::Task<LegalBundle> RefreshingApiClient::getCurrentLegalBundle() {
    return forward(QStringLiteral("getCurrentLegalBundle"), &ApiClient::getCurrentLegalBundle);
}
