/*
 * Edits the lists inside an organisation record: branches, bank accounts and plain texts such as
 * phone numbers. The templates accept any message type with the accessors they use, which lets two
 * record types share one set of rules. Entries are found by a linear search for their key, and the
 * put functions both add and change, depending on `create`. Every error is returned before the
 * first change, so a failed call leaves the record as it was.
 */
#pragma once

#include "directory_errors.h"

#include <google/protobuf/repeated_ptr_field.h>
#include <google/protobuf/util/time_util.h>

#include <string>

namespace testservice {

// Branches, bank accounts, phone numbers and e-mail addresses of an
// organisation, for the directory (morlan.Org) and the workspace copies
// (morlan.WsOrg) alike. Each returns OK or the error to answer.
namespace org_records {

inline google::protobuf::Timestamp now() { return google::protobuf::util::TimeUtil::GetCurrentTime(); }

inline grpc::Status orgNotFound() { return notFound("Organisation not found", "Организация не найдена"); }

// A branch by its KPP: `create` adds a new one, otherwise changes the address of the existing one.
template <typename Org>
grpc::Status putBranch(Org& org, const std::string& kpp, const std::string& addressFull, bool create)
{
    if (kpp.empty())
        return invalid("The branch needs a KPP", "У филиала должен быть КПП");
    for (auto& b : *org.mutable_branches()) {
        if (b.kpp() != kpp)
            continue;
        // The same match means opposite things: with KPP "1" present, create fails and an update
        // succeeds; with it absent, the update fails and create adds it.
        if (create)
            return alreadyExists("The branch already exists", "Филиал уже существует");
        // Only the address and update time change; the KPP and creation time stay.
        b.set_addressfull(addressFull);
        *b.mutable_updatedat() = now();
        return grpc::Status::OK;
    }
    if (!create)
        return notFound("Branch not found", "Филиал не найден");
    auto* b = org.add_branches();
    b->set_kpp(kpp);
    b->set_addressfull(addressFull);
    *b->mutable_createdat() = now();
    *b->mutable_updatedat() = b->createdat();
    // The count is a stored field that doesn't follow the list by itself, so adding and removing
    // must both set it.
    org.set_branchcount(org.branches_size());
    return grpc::Status::OK;
}

template <typename Org>
grpc::Status removeBranch(Org& org, const std::string& kpp)
{
    auto* branches = org.mutable_branches();
    for (int i = 0; i < branches->size(); ++i) {
        if (branches->Get(i).kpp() == kpp) {
            // Later entries move down one index here, which is harmless because the loop ends with
            // the return. The order of the rest is kept.
            branches->DeleteSubrange(i, 1);
            org.set_branchcount(branches->size());
            return grpc::Status::OK;
        }
    }
    return notFound("Branch not found", "Филиал не найден");
}

// A bank account by its settlement account; `fill` sets the other fields.
template <typename Org, typename Fill>
grpc::Status putBankAccount(Org& org, const std::string& settlementAccount, bool create, Fill fill)
{
    if (settlementAccount.empty())
        return invalid("The account needs a settlement account number", "Укажите расчётный счёт");
    for (auto& a : *org.mutable_bankaccounts()) {
        if (a.settlementaccount() != settlementAccount)
            continue;
        if (create)
            return alreadyExists("The bank account already exists", "Банковский счёт уже существует");
        // On this path nothing sets the key again afterwards, so `fill` must leave the settlement
        // account alone, or the entry will no longer be found under its old number.
        fill(a);
        *a.mutable_updatedat() = now();
        return grpc::Status::OK;
    }
    if (!create)
        return notFound("Bank account not found", "Банковский счёт не найден");
    auto* a = org.add_bankaccounts();
    fill(*a);
    // Set after `fill`, so a new entry has the requested key whatever `fill` wrote.
    a->set_settlementaccount(settlementAccount);
    *a->mutable_createdat() = now();
    *a->mutable_updatedat() = a->createdat();
    return grpc::Status::OK;
}

template <typename Org>
grpc::Status removeBankAccount(Org& org, const std::string& settlementAccount)
{
    auto* accounts = org.mutable_bankaccounts();
    for (int i = 0; i < accounts->size(); ++i) {
        if (accounts->Get(i).settlementaccount() == settlementAccount) {
            accounts->DeleteSubrange(i, 1);
            return grpc::Status::OK;
        }
    }
    return notFound("Bank account not found", "Банковский счёт не найден");
}

// Phone numbers and e-mail addresses: plain texts, each once.
using Texts = google::protobuf::RepeatedPtrField<std::string>;

// Compares exactly, so texts that differ in case or spacing count as different values. Returns -1
// if there is no match.
inline int indexOf(const Texts& texts, const std::string& value)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.Get(i) == value)
            return i;
    }
    return -1;
}

inline grpc::Status addText(Texts& texts, const std::string& value)
{
    if (value.empty())
        return invalid("The value must not be empty", "Значение не может быть пустым");
    if (indexOf(texts, value) >= 0)
        return alreadyExists("The value is already there", "Такое значение уже есть");
    texts.Add(std::string(value));
    return grpc::Status::OK;
}

// Replaces in place, so the value keeps its position: in {"a", "b"}, changing "a" to "c" gives
// {"c", "b"}. A missing old value is reported before an empty new one.
inline grpc::Status replaceText(Texts& texts, const std::string& oldValue, const std::string& newValue)
{
    const int i = indexOf(texts, oldValue);
    if (i < 0)
        return notFound("The value is not there", "Такого значения нет");
    if (newValue.empty())
        return invalid("The value must not be empty", "Значение не может быть пустым");
    // The first test lets a value be replaced by itself, which would otherwise be refused as a
    // duplicate: "a" to "a" is OK, "a" to "b" fails if "b" is present.
    if (newValue != oldValue && indexOf(texts, newValue) >= 0)
        return alreadyExists("The value is already there", "Такое значение уже есть");
    *texts.Mutable(i) = newValue;
    return grpc::Status::OK;
}

inline grpc::Status removeText(Texts& texts, const std::string& value)
{
    const int i = indexOf(texts, value);
    if (i < 0)
        return notFound("The value is not there", "Такого значения нет");
    // Removing one entry is enough, since addText and replaceText keep values unique.
    texts.DeleteSubrange(i, 1);
    return grpc::Status::OK;
}

} // namespace org_records

} // namespace testservice
