#pragma once

// The request-side forms of an issue attachment, a bank account and a
// branch, declared in GrpcApiClient. Only the files that send them (and
// their tests) include this header, with its two generated message headers.

#include "data/client/grpc_api_client_impl.h"

#include "issues.pb.h"
#include "orgs.pb.h"

template <typename Attachment>
morlan::IssueFileUpload GrpcApiClient::_toIssueFileUpload(const Attachment &attachment) {
    morlan::IssueFileUpload upload;
    upload.set_filename(grpc_convert::text(attachment.filename));
    upload.set_data(attachment.bytes.constData(), size_t(attachment.bytes.size()));
    return upload;
}

template <typename BankAccount>
morlan::OrgBankAccount GrpcApiClient::_bankAccountToProto(const BankAccount &account) {
    morlan::OrgBankAccount out;
    out.set_kpp(grpc_convert::text(account.kpp));
    out.set_settlementaccount(grpc_convert::text(account.settlementAccount));
    out.set_bankname(grpc_convert::text(account.bankName));
    out.set_bik(grpc_convert::text(account.bik));
    out.set_correspondentaccount(grpc_convert::text(account.correspondentAccount));
    return out;
}

template <typename Branch>
morlan::OrgBranch GrpcApiClient::_branchToProto(const Branch &branch) {
    morlan::OrgBranch out;
    out.set_kpp(grpc_convert::text(branch.kpp));
    out.set_addressfull(grpc_convert::text(branch.addressFull));
    return out;
}
