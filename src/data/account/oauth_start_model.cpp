/*
 * Copies the two strings in declaration order, the address before the state.
 */
#include "data/account/oauth_start_model.h"

#include "auth.pb.h"

OAuthStartModel OAuthStartModel::fromProto(const morlan::OAuthStartResponse &reply) {
    return OAuthStartModel{QString::fromStdString(reply.authorizeurl()), QString::fromStdString(reply.state())};
}
