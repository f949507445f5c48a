#pragma once

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"

#include <QVariantMap>

#include <optional>

// Turns a failed gRPC call into the ApiException the layers above see: the
// application's ErrorInfo detail when the error carries one, else the
// status mapping (408 timeout, 503 network, 413 payload, 0 unknown).
ApiException apiExceptionFromGrpc(const GrpcCallError &error);

// The HTTP status the runtime reported for a call, from the trailers or
// from the runtime's message; none when it reported none.
std::optional<int> httpStatusFromGrpcError(const GrpcCallError &error);
bool grpcLooksLikePayloadTooLarge(const GrpcCallError &error);

// The failed call as the support log keeps it: "grpc_status",
// "grpc_code_name", "message", then "error_info" or "details".
QVariantMap rawGrpcErrorLogPayload(const GrpcCallError &error);
