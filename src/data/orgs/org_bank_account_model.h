/*
 * Describes one bank account as optional values, convertible from protobuf and to a map.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class OrgBankAccount;
}

// A bank account of a directory organisation (morlan.OrgBankAccount); empty
// values are none.
struct OrgBankAccountModel {
    // The mappers fill this struct by position, so reordering these same-typed fields would
    // compile and silently mix up values.
    std::optional<QString> kpp;
    std::optional<QString> settlementAccount;
    std::optional<QString> bankName;
    std::optional<QString> bik;
    std::optional<QString> correspondentAccount;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static OrgBankAccountModel fromProto(const morlan::OrgBankAccount &account);
    QVariantMap toJson() const;

    // Dates take part in the comparison too.
    bool operator==(const OrgBankAccountModel &) const = default;
};
