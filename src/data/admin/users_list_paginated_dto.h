/*
 * Holds a page of users together with its paging numbers.
 */
#pragma once

#include "data/account/user_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
// Declared only, so includers do not need the generated protobuf header.
class UsersListResponse;
}

// One page of user accounts.
struct UsersListPaginatedDto {
    QList<UserModel> users;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;

    static UsersListPaginatedDto fromProto(const morlan::UsersListResponse &reply);
    QVariantMap toJson() const;
};
