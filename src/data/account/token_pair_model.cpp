/*
 * Copies the access token, then the refresh token; swapping them would still compile.
 */
#include "data/account/token_pair_model.h"

#include "auth.pb.h"

TokenPairModel TokenPairModel::fromProto(const morlan::TokenPairResponse &reply) {
    return TokenPairModel{QString::fromStdString(reply.accesstoken()),
                          QString::fromStdString(reply.refreshtoken())};
}
