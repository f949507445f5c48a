#pragma once

#include "ws_products.pb.h"

#include <cstdio>
#include <map>
#include <string>

namespace testservice {

// The products of every workspace and the analog links between them, by id.
struct ProductsState {
    std::map<std::string, morlan::WsProduct> products;
    std::map<std::string, morlan::ProductAnalog> analogs;
    int lastNumber = 0;
    // Tests: the next CSV imports answer as a service whose session check
    // failed inside the batch (count 0, "token expired").
    int expiredImportReplies = 0;

    std::string nextId()
    {
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-4000-a000-%012d", ++lastNumber);
        return id;
    }
};

} // namespace testservice
