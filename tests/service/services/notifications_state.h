#pragma once

#include "notifications.pb.h"

#include <google/protobuf/util/time_util.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testservice {

// Texts by language, in the order they were given.
using LocaleTexts = std::vector<std::pair<std::string, std::string>>;

// One notification in one recipient's inbox. Rows of one broadcast share
// the notification id; the title and body are picked by the language of
// the request that lists them.
struct InboxRow {
    morlan::Notification note; // without title, body and language
    LocaleTexts titles;
    LocaleTexts bodies;
    std::string broadcastId;   // the broadcast that made it, or empty
    std::vector<std::string> platforms; // of the broadcast; empty for all
    std::string version;       // of the broadcast; empty for all
};

// A device a user registered for push delivery.
struct PushDevice {
    std::string userId;
    std::string platform;
    std::string endpoint;
    std::string version;
    std::string language;
    google::protobuf::Timestamp updatedAt;
};

// The inboxes, devices, broadcasts and templates of the test service.
struct NotificationsState {
    std::vector<InboxRow> rows;                        // oldest first
    std::map<std::string, PushDevice> devices;         // by endpoint
    std::vector<morlan::Broadcast> broadcasts;         // oldest first
    std::vector<morlan::BroadcastTemplate> templates;  // oldest first
    // Tests set this to have the next broadcast deletions do nothing and
    // answer "token expired", as the service does when the session ends
    // during a batch.
    int expiredSessionBatches = 0;

    // Adds a notification to each recipient's inbox and returns its id.
    // `recipients` are (user id, e-mail) pairs.
    std::string deliver(const std::string& type, const std::string& audience, const std::string& entityType,
                        const std::string& entityId, const std::string& actorUserId, const std::string& actorEmail,
                        const LocaleTexts& titles, const LocaleTexts& bodies,
                        const std::vector<std::pair<std::string, std::string>>& recipients,
                        const std::string& broadcastId = {}, const std::vector<std::string>& platforms = {},
                        const std::string& version = {});
};

} // namespace testservice
