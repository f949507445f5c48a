#pragma once

#include "app_error.h"

namespace testservice {

// The application errors of the services that read or change accounts, with
// both texts.
inline grpc::Status userNotFound()
{
    return errorStatus(grpc::StatusCode::NOT_FOUND, "user not found",
                       AppError{.reason = "30001", .http = 404, .grpc = std::nullopt,
                                .messageEn = "User not found", .messageRu = "Пользователь не найден",
                                .detail = std::nullopt});
}

} // namespace testservice
