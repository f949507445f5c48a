#pragma once

// The forms of the shared messages of the schema that more than one service
// sends or answers with: a list of identifiers and a plain message reply.

#include "common.pb.h"

#include <QString>
#include <QStringList>

namespace grpc_convert {

inline morlan::UUIDArrayRequest idsRequest(const QStringList &ids) {
    morlan::UUIDArrayRequest request;
    for (const QString &id : ids)
        request.add_ids(id.toStdString());
    return request;
}

inline QString messageOf(const morlan::MessageResponse &reply) {
    return QString::fromStdString(reply.message());
}

} // namespace grpc_convert
