/*
 * Defines fromProto for four paged lists in one place, because they differ only in how the items
 * are read: three use the list helper, the recipients a loop with a filter. copyPage fills in the
 * rest.
 */
#include "data/notifications/broadcast_recipients_list_dto.h"
#include "data/notifications/broadcast_templates_list_dto.h"
#include "data/notifications/broadcasts_list_dto.h"
#include "data/notifications/notifications_list_dto.h"

#include "data/dto_lists.h"

#include "notifications.pb.h"

namespace {

// Dto and Reply need no common base class; the template asks just for these member names, so a
// reply that lacks one fails to compile.
template <typename Dto, typename Reply>
void copyPage(Dto &d, const Reply &r) {
    d.total = r.total();
    d.page = r.page();
    d.limit = r.limit();
    d.totalPages = r.totalpages();
}

} // namespace

NotificationsListDto NotificationsListDto::fromProto(const morlan::NotificationsListResponse &r) {
    NotificationsListDto d;
    d.notifications = DtoLists::fromProtoList<NotificationModel>(r.notifications());
    copyPage(d, r);
    return d;
}

BroadcastsListDto BroadcastsListDto::fromProto(const morlan::BroadcastsListResponse &r) {
    BroadcastsListDto d;
    d.broadcasts = DtoLists::fromProtoList<BroadcastModel>(r.broadcasts());
    copyPage(d, r);
    return d;
}

BroadcastTemplatesListDto BroadcastTemplatesListDto::fromProto(const morlan::BroadcastTemplatesListResponse &r) {
    BroadcastTemplatesListDto d;
    d.templates = DtoLists::fromProtoList<BroadcastTemplateModel>(r.templates());
    copyPage(d, r);
    return d;
}

BroadcastRecipientsListDto BroadcastRecipientsListDto::fromProto(const morlan::BroadcastRecipientsListResponse &r) {
    BroadcastRecipientsListDto d;
    for (const morlan::BroadcastRecipient &u : r.users()) {
        BroadcastInboxRecipient row{QString::fromStdString(u.userid()), QString::fromStdString(u.email()),
                                    QString::fromStdString(u.name())};
        // Filtering touches the rows alone: 20 rows with one lacking an id give 19 users, while a
        // `total` of 40 stays 40.
        if (!row.userId.isEmpty())
            d.users.append(row);
    }
    copyPage(d, r);
    return d;
}
