#pragma once

#include "app_error.h"

#include <string>

namespace testservice {

// The application errors of the directory services (organisations, unit
// sets, products, workspace organisations), with both texts.
inline grpc::Status notFound(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30010", en, ru);
}

inline grpc::Status alreadyExists(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::ALREADY_EXISTS, 409, "30011", en, ru);
}

inline grpc::Status invalid(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "30012", en, ru);
}

} // namespace testservice
