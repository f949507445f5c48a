#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of WsProductsService.CreateCSV (a ProductBatchResponse): the count
// and one error text per product or CSV row that failed.
struct CreateProductCSVResultDto {
    int created = 0;
    QStringList errors;

    template <typename Reply>
    static CreateProductCSVResultDto fromProto(const Reply &reply) {
        CreateProductCSVResultDto dto;
        dto.created = int(reply.count());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const { return {{QStringLiteral("created"), created}, {QStringLiteral("errors"), errors}}; }
};
