#include "ui/kit/list/list_bulk_texts.h"

#include "app/list/list_table_controller.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/kit/kit_translate.h"

QString listSelectionCountText(const ListTableController& list)
{
    return kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ") + QString::number(list.bulkCount());
}

QString listBulkTitle(const QString& titleKey, int count)
{
    return kitTranslate(titleKey) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QString listCountedText(const QString& key, int count)
{
    return Translator::translate(key, {{QStringLiteral("count"), count}});
}
