#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The reply of a batch delete: how many items were deleted and one error
// text per item that was not, in reply order. The organisation, unit-set
// and workspace-organisation batches share this shape
// (DeleteOrgBatchResultDto, DeleteUnitBatchResultDto, ...).
struct DeletedBatchResultDto {
    int deleted = 0;
    QStringList errors;

    template <typename Reply>
    static DeletedBatchResultDto fromProto(const Reply &reply) {
        DeletedBatchResultDto dto;
        dto.deleted = int(reply.deleted());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const {
        return {{QStringLiteral("deleted"), deleted}, {QStringLiteral("errors"), errors}};
    }

    bool operator==(const DeletedBatchResultDto &) const = default;
};
