#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A bank account of a workspace organisation, named within it by its settlement account.
struct WsOrgBankAccount {
    std::optional<QString> kpp;
    std::optional<QString> settlementAccount;
    std::optional<QString> bankName;
    std::optional<QString> bik; // the bank's identification code
    std::optional<QString> correspondentAccount;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};
