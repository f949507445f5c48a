/*
 * Builds failed gRPC statuses that carry structured details. The ready-made helpers go through
 * appErrorStatus to errorStatus, which fills one ErrorInfo, and statusWithDetails packs that into
 * a serialized google.rpc.Status. Code and message end up both in the grpc::Status and inside its
 * details, so both copies must come from the same arguments.
 */
#include "app_error.h"

#include "google/rpc/error_details.pb.h"
#include "google/rpc/status.pb.h"

namespace testservice {

grpc::Status statusWithDetails(grpc::StatusCode code, const std::string& message,
                               std::initializer_list<const google::protobuf::Message*> details)
{
    google::rpc::Status status;
    status.set_code(static_cast<int>(code));
    status.set_message(message);
    for (const auto* d : details)
        status.add_details()->PackFrom(*d);
    return grpc::Status(code, message, status.SerializeAsString());
}

grpc::Status errorStatus(grpc::StatusCode code, const std::string& message, const AppError& error)
{
    google::rpc::ErrorInfo info;
    info.set_reason(error.reason);
    info.set_domain(error.domain);
    auto& md = *info.mutable_metadata();
    // Tests whether the optional holds a value, not the value itself, so a 0 is still sent as "0".
    if (error.http)
        md["http"] = std::to_string(*error.http);
    if (error.grpc)
        md["grpc"] = std::to_string(*error.grpc);
    if (!error.messageEn.empty())
        md["message_en"] = error.messageEn;
    if (!error.messageRu.empty())
        md["message_ru"] = error.messageRu;
    if (error.detail)
        md["detail"] = *error.detail;
    return statusWithDetails(code, message, {&info});
}

grpc::Status appErrorStatus(grpc::StatusCode code, int http, const std::string& reason, const std::string& en,
                            const std::string& ru)
{
    // With grpc unset no "grpc" entry is sent, and domain, not being named here, keeps its default
    // member value.
    return errorStatus(code, en,
                       AppError{.reason = reason, .http = http, .grpc = std::nullopt, .messageEn = en, .messageRu = ru,
                                .detail = std::nullopt});
}

grpc::Status accessDenied()
{
    return appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "10003", "Access denied", "Доступ запрещён");
}

grpc::Status invalidRequest(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "10001", en, ru);
}

} // namespace testservice
