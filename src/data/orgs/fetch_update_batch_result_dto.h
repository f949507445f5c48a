#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of OrgsService.FetchUpdateBatch: how many entries were
// refreshed, one error text per entry that was not.
struct FetchUpdateBatchResultDto {
    int updated = 0;
    QStringList errors;

    template <typename Reply>
    static FetchUpdateBatchResultDto fromProto(const Reply &reply) {
        FetchUpdateBatchResultDto dto;
        dto.updated = int(reply.updated());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const {
        return {{QStringLiteral("updated"), updated}, {QStringLiteral("errors"), errors}};
    }
};
