/*
 * Holds one page of users with its counters; unlike the transfer pages it has no limit field.
 */
#pragma once

#include "domain/account/user.h"

#include <QList>

// One page of users.
struct PaginatedUsers {
    QList<User> items;
    int page = 0;
    qint64 total = 0;
    int totalPages = 0;

    bool operator==(const PaginatedUsers &) const = default;
};
