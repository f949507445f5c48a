#include "data/notifications/broadcast_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/notifications/locale_entries.h"
#include "domain/notifications/broadcast_texts.h"

#include "notifications.pb.h"

BroadcastModel BroadcastModel::fromProto(const morlan::Broadcast &b) {
    BroadcastModel m;
    m.id = QString::fromStdString(b.id());
    m.templateId = QString::fromStdString(b.templateid());
    // Entries are appended in the order received, and a language that occurs twice is kept twice.
    m.title = LocaleEntries::fromProto(b.title());
    m.body = LocaleEntries::fromProto(b.body());
    m.bodyFormat = QString::fromStdString(b.bodyformat());
    m.target = QString::fromStdString(b.target());
    m.userIds = DtoLists::stringList(b.userids());
    // The two names are one letter apart and the types are alike, so a mix-up would compile.
    m.sendAt = DtoDates::_tsToDate(b.sendat());
    m.sentAt = DtoDates::_tsToDate(b.sentat());
    m.status = QString::fromStdString(b.status());
    m.createdBy = QString::fromStdString(b.createdby());
    m.createdByEmail = QString::fromStdString(b.createdbyemail());
    m.notificationId = QString::fromStdString(b.notificationid());
    m.recipientCount = b.recipientcount();
    m.createdAt = DtoDates::_tsToDate(b.createdat());
    m.updatedAt = DtoDates::_tsToDate(b.updatedat());
    // The raw platform strings pass through the sanitiser before they are stored, so later code
    // sees only its result.
    m.platforms = sanitizeBroadcastPlatforms(DtoLists::stringList(b.platforms()));
    m.version = QString::fromStdString(b.version());
    return m;
}
