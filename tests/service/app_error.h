#pragma once

#include <grpcpp/support/status.h>

#include <optional>
#include <string>

namespace google::protobuf {
class Message;
}

namespace testservice {

// The application's error detail as the service sends it: a
// google.rpc.ErrorInfo with domain "morlan.app", the application code as
// reason, and the metadata entries "http", "grpc", "message_en",
// "message_ru" and "detail". Entries left empty (or none) are not sent.
struct AppError {
    std::string reason;                 // application code, e.g. "20003"
    std::optional<int> http;            // metadata "http"
    std::optional<int> grpc;            // metadata "grpc" (overrides the call's status on the client)
    std::string messageEn;              // metadata "message_en"
    std::string messageRu;              // metadata "message_ru"
    std::optional<std::string> detail;  // metadata "detail"
    std::string domain = "morlan.app";
};

// A failed status whose details (a google.rpc.Status with the same code and
// message) carry the given detail messages packed as Any; grpc++ sends them
// in the "grpc-status-details-bin" trailer.
grpc::Status statusWithDetails(grpc::StatusCode code, const std::string& message,
                               std::initializer_list<const google::protobuf::Message*> details);

// A failed status carrying the application's ErrorInfo.
grpc::Status errorStatus(grpc::StatusCode code, const std::string& message, const AppError& error);

// errorStatus for an application error given by its code, HTTP status and
// both texts; the English text is also the status message.
grpc::Status appErrorStatus(grpc::StatusCode code, int http, const std::string& reason, const std::string& en,
                            const std::string& ru);

// The refusal of a call the caller has no right to (403, code 10003).
grpc::Status accessDenied();

// A request the service cannot take as it stands (400, code 10001).
grpc::Status invalidRequest(const std::string& en, const std::string& ru);

} // namespace testservice
