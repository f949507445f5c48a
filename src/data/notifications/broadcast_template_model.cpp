/*
 * Turns a template message into plain Qt values, much as BroadcastModel does, but without sending
 * details such as a send time or user ids.
 */
#include "data/notifications/broadcast_template_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/notifications/locale_entries.h"
#include "domain/notifications/broadcast_texts.h"

#include "notifications.pb.h"

BroadcastTemplateModel BroadcastTemplateModel::fromProto(const morlan::BroadcastTemplate &t) {
    BroadcastTemplateModel m;
    m.id = QString::fromStdString(t.id());
    m.name = QString::fromStdString(t.name());
    // Stays a list of entries in the received order, not a map sorted by language.
    m.title = LocaleEntries::fromProto(t.title());
    m.body = LocaleEntries::fromProto(t.body());
    m.bodyFormat = QString::fromStdString(t.bodyformat());
    m.target = QString::fromStdString(t.target());
    m.createdBy = QString::fromStdString(t.createdby());
    m.createdAt = DtoDates::_tsToDate(t.createdat());
    m.updatedAt = DtoDates::_tsToDate(t.updatedat());
    // The same sanitiser serves broadcasts, so both follow one rule for platforms.
    m.platforms = sanitizeBroadcastPlatforms(DtoLists::stringList(t.platforms()));
    m.version = QString::fromStdString(t.version());
    return m;
}
