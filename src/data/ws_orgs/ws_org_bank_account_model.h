/*
 * Describes one bank account as optional values, so that a missing value stays distinct from a
 * given one.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WsOrgBankAccountMessage;
}

// A bank account of a workspace organisation (WsOrgBankAccountMessage); empty
// values are none.
struct WsOrgBankAccountModel {
    // Field order matters: fromProto fills the struct by position, so a field moved or inserted
    // here needs the same change there.
    std::optional<QString> kpp;
    std::optional<QString> settlementAccount;
    std::optional<QString> bankName;
    std::optional<QString> bik;
    std::optional<QString> correspondentAccount;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static WsOrgBankAccountModel fromProto(const morlan::WsOrgBankAccountMessage &account);
    QVariantMap toJson() const;

    // Compares the timestamps too, so two accounts with equal numbers but different updatedAt are
    // unequal.
    bool operator==(const WsOrgBankAccountModel &) const = default;
};
