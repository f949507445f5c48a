#include "screens/ws_directory/ws_copy_unit_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

QDialog* createWsCopyUnitDialog(QWidget* context, WsCopyUnitPageSource pageSource, WsCopyUnitSelected onSelected,
                                QString title)
{
    PagedPickerDialog::Options o;
    o.title = std::move(title);
    o.rowIcon = QStringLiteral("▪");
    o.fetch = [source = std::move(pageSource)](int page, int limit, std::optional<QString> search) {
        return [](WsCopyUnitPageSource source, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<PickerPage> {
            const PaginatedUnits units = co_await source(page, limit, search);
            PickerPage out{{}, units.page, units.totalPages, units.total};
            const QString precision = kitTranslate(TR_KEY("admin_unit_precision"));
            for (const Unit& u : units.items) {
                QString sub = u.units.base.name;
                if (!u.units.base.fullName.isEmpty()) {
                    sub += QStringLiteral(" (") + u.units.base.fullName + QLatin1Char(')');
                }
                sub += QStringLiteral(" · ") + precision + QStringLiteral(": ") + QString::number(u.units.precision);
                out.rows.append(PickerRow{u.name, sub, QVariant::fromValue(u)});
            }
            co_return out;
        }(source, page, limit, std::move(search));
    };
    o.onTap = [onSelected = std::move(onSelected)](PagedPickerDialog* dialog, const QVariant& payload) {
        if (onSelected) {
            onSelected(dialog, payload.value<Unit>());
        }
    };
    return new PagedPickerDialog(context, std::move(o));
}

QCoro::Task<void> showWsCopyUnitDialog(QWidget* context, WsCopyUnitPageSource pageSource,
                                       WsCopyUnitSelected onSelected, QString title)
{
    co_await KitDialogRunner::run(
        createWsCopyUnitDialog(context, std::move(pageSource), std::move(onSelected), std::move(title)));
}
