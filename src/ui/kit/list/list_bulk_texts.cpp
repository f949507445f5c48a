#include "ui/kit/list/list_bulk_texts.h"

#include "app/list/list_table_controller.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/kit/kit_translate.h"

QString listSelectionCountText(const ListTableController& list)
{
    // While the list checks its ticks with the service it shows no number
    // it may have to take back.
    const QString count = list.isSelectionBeingChecked() ? QStringLiteral("…") : QString::number(list.bulkCount());
    return kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ") + count;
}

QString listBulkMessage(int count, const QString& warningKey)
{
    return listCountedText(TR_KEY("admin_bulk_count"), count) + QStringLiteral("\n\n") + kitTranslate(warningKey);
}

QString listCountedText(const QString& key, int count)
{
    return Translator::translate(key, {{QStringLiteral("count"), count}});
}
