#pragma once

#include "data/reports/user_activity_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class UserActivityResponse;
}

// A report as the service sent it, from morlan.UserActivityResponse.
struct UserActivityResponseDto {
    QList<UserActivityEntryDto> entries;

    static UserActivityResponseDto fromProto(const morlan::UserActivityResponse &m);
};
