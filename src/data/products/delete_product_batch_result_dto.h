#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of WsProductsService.DeleteBatch (a ProductBatchResponse): the count
// and one error text per product or CSV row that failed.
struct DeleteProductBatchResultDto {
    int deleted = 0;
    QStringList errors;

    template <typename Reply>
    static DeleteProductBatchResultDto fromProto(const Reply &reply) {
        DeleteProductBatchResultDto dto;
        dto.deleted = int(reply.count());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const { return {{QStringLiteral("deleted"), deleted}, {QStringLiteral("errors"), errors}}; }
};
