#pragma once

#include "data/account/token_pair_model.h"
#include "domain/account/token_pair.h"

// The token pair between its transfer object and its entity.
inline TokenPair toDomain(const TokenPairModel &model) {
    return TokenPair{model.accessToken, model.refreshToken};
}

inline TokenPairModel toModel(const TokenPair &pair) {
    return TokenPairModel{pair.accessToken, pair.refreshToken};
}
