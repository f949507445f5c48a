#include "ui/kit/list/list_bulk_texts.h"

#include "app/list/list_table_controller.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/kit/kit_translate.h"

QString listSelectionCountText(const ListTableController& list)
{
    return kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ") + QString::number(list.bulkCount());
}

QString listBulkMessage(int count, const QString& warningKey)
{
    return listCountedText(TR_KEY("admin_bulk_count"), count) + QStringLiteral("\n\n") + kitTranslate(warningKey);
}

QString listCountedText(const QString& key, int count)
{
    return Translator::translate(key, {{QStringLiteral("count"), count}});
}
