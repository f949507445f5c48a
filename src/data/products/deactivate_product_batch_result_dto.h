#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of WsProductsService.SetActiveBatch(active=false) (a ProductBatchResponse): the count
// and one error text per product or CSV row that failed.
struct DeactivateProductBatchResultDto {
    int deactivated = 0;
    QStringList errors;

    template <typename Reply>
    static DeactivateProductBatchResultDto fromProto(const Reply &reply) {
        DeactivateProductBatchResultDto dto;
        dto.deactivated = int(reply.count());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const { return {{QStringLiteral("deactivated"), deactivated}, {QStringLiteral("errors"), errors}}; }
};
