/*
 * Copies the reply in the struct's declaration order; the three strings share a type, so a swap
 * would still compile.
 */
#include "data/account/oauth_complete_model.h"

#include "auth.pb.h"

OAuthCompleteModel OAuthCompleteModel::fromProto(const morlan::OAuthCompleteResponse &reply) {
    return OAuthCompleteModel{reply.needslegal(), QString::fromStdString(reply.pendingid()),
                              QString::fromStdString(reply.accesstoken()),
                              QString::fromStdString(reply.refreshtoken())};
}
