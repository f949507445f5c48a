#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of WsProductsService.SetActiveBatch(active=true) (a ProductBatchResponse): the count
// and one error text per product or CSV row that failed.
struct ActivateProductBatchResultDto {
    int activated = 0;
    QStringList errors;

    template <typename Reply>
    static ActivateProductBatchResultDto fromProto(const Reply &reply) {
        ActivateProductBatchResultDto dto;
        dto.activated = int(reply.count());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const { return {{QStringLiteral("activated"), activated}, {QStringLiteral("errors"), errors}}; }
};
