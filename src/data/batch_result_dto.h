#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The result of a batch operation: the number of items done and one error
// text per failed item, in reply order.
struct BatchResultDto {
    int count = 0;
    QStringList errors;

    // From any batch reply with `count` and `errors`.
    template <typename Reply>
    static BatchResultDto fromProto(const Reply &reply) {
        BatchResultDto dto;
        dto.count = int(reply.count());
        dto.errors.reserve(reply.errors_size());
        for (const auto &e : reply.errors())
            dto.errors.append(QString::fromStdString(e));
        return dto;
    }

    QVariantMap toJson() const {
        return {{QStringLiteral("count"), count}, {QStringLiteral("errors"), errors}};
    }

    bool operator==(const BatchResultDto &) const = default;
};
