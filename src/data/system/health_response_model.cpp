/*
 * Converts the health reply to Qt types and to a map.
 */
#include "data/system/health_response_model.h"

#include "data/dto_lists.h"

#include "check.pb.h"

HealthResponseModel HealthResponseModel::fromProto(const morlan::HealthResponse &reply) {
    // Initialized by position, so the order must follow the fields: status, version, checks.
    return HealthResponseModel{QString::fromStdString(reply.status()),
                               QString::fromStdString(reply.version()),
                               DtoLists::stringMap(reply.checks())};
}

QVariantMap HealthResponseModel::toJson() const {
    return {{QStringLiteral("status"), status},
            {QStringLiteral("version"), version},
            {QStringLiteral("checks"), DtoLists::toVariantMap(checks)}};
}
