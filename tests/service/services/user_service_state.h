#pragma once

#include "common.pb.h"

#include <google/protobuf/util/time_util.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace testservice {

// One account of the test service.
struct UserAccount {
    morlan::User user;
    std::string password;
};

// The accounts the test service holds, by user id; shared by the services
// that sign users in and read or change accounts. Tests add accounts and
// read them back through ServiceState::with<UserAccounts>.
struct UserAccounts {
    std::map<std::string, UserAccount> byId;
    int lastNumber = 0;

    // Adds a verified account with a password and returns its id.
    std::string add(const std::string& email, const std::string& name, const std::string& password = "secret",
                    std::int64_t acl = 0)
    {
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", ++lastNumber);
        UserAccount account;
        morlan::User& u = account.user;
        u.set_id(id);
        u.set_email(email);
        u.set_name(name);
        u.set_acl(acl);
        u.set_blocked(false);
        u.set_vemail(true);
        const auto now = google::protobuf::util::TimeUtil::GetCurrentTime();
        *u.mutable_createdat() = now;
        *u.mutable_updatedat() = now;
        *u.mutable_vemailat() = now;
        u.set_avatarid("");
        u.set_haspassword(!password.empty());
        account.password = password;
        byId[id] = account;
        return id;
    }

    UserAccount* find(const std::string& id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    }

    UserAccount* findByEmail(const std::string& email)
    {
        for (auto& [id, account] : byId) {
            if (account.user.email() == email)
                return &account;
        }
        return nullptr;
    }
};

// Marks an account changed now.
inline void touch(morlan::User& user)
{
    *user.mutable_updatedat() = google::protobuf::util::TimeUtil::GetCurrentTime();
}

} // namespace testservice
