#pragma once

#include "core/errors/api_exception.h"

#include <QByteArray>
#include <QString>

#include <google/protobuf/any.pb.h>
#include <google/protobuf/repeated_ptr_field.h>

#include "google/rpc/error_details.pb.h"
#include "google/rpc/status.pb.h"

#include <optional>

// The application's error detail: the first google.rpc.ErrorInfo of the
// domain "morlan.app" in a call's status details.
inline constexpr const char *kMorlanErrorDomain = "morlan.app";

std::optional<google::rpc::ErrorInfo>
findMorlanErrorInfo(const google::protobuf::RepeatedPtrField<google::protobuf::Any> &details);

// The status details a call carried (empty when none or unreadable).
google::rpc::Status parseStatusDetails(const QByteArray &serialized);

// The ApiException the detail describes, or none when it names neither a
// code nor a text (the caller then maps the status code).
std::optional<ApiException> apiExceptionFromErrorInfo(const google::rpc::ErrorInfo &info, int statusCode,
                                                      const std::optional<QString> &message,
                                                      const QString &locale);
