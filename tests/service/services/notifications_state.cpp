/*
 * Turns one notification into inbox rows, one per recipient, and appends them to the shared list.
 * The rows differ only in their recipient fields.
 */
#include "notifications_state.h"

#include "signed_in_caller.h"

namespace testservice {

std::string NotificationsState::deliver(const std::string& type, const std::string& audience,
                                        const std::string& entityType, const std::string& entityId,
                                        const std::string& actorUserId, const std::string& actorEmail,
                                        const LocaleTexts& titles, const LocaleTexts& bodies,
                                        const std::vector<std::pair<std::string, std::string>>& recipients,
                                        const std::string& broadcastId, const std::vector<std::string>& platforms,
                                        const std::string& version)
{
    // Id and time are taken once, before the loop, so that all rows of one delivery match; taken
    // inside it, the rows could no longer be grouped by id.
    const std::string id = newUuid();
    const auto now = google::protobuf::util::TimeUtil::GetCurrentTime();
    for (const auto& [userId, email] : recipients) {
        InboxRow row;
        morlan::Notification& n = row.note;
        n.set_id(id);
        n.set_type(type);
        n.set_audience(audience);
        n.set_workspaceid("");
        n.set_entitytype(entityType);
        n.set_entityid(entityId);
        n.set_actoruserid(actorUserId);
        n.set_actoremail(actorEmail);
        n.set_isactive(true);
        n.set_resolvedby("");
        n.set_resolvedemail("");
        *n.mutable_createdat() = now;
        n.set_recipientuserid(userId);
        n.set_recipientemail(email);
        // Copied, not moved, since the next recipient needs the same texts.
        row.titles = titles;
        row.bodies = bodies;
        row.broadcastId = broadcastId;
        row.platforms = platforms;
        row.version = version;
        // Appending keeps rows oldest first. A recipient listed twice gets two rows.
        rows.push_back(std::move(row));
    }
    // With no recipients the id is still returned, though no row carries it.
    return id;
}

} // namespace testservice
