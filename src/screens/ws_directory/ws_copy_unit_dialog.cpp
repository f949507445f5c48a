/*
 * Sets up the shared paged picker for choosing a unit: pages come from the caller's source through
 * UnitPickers, and a tapped row goes back to the caller as a Unit.
 */
#include "screens/ws_directory/ws_copy_unit_dialog.h"

#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/unit_pickers.h"
#include "ui/kit/kit_dialog_runner.h"

QDialog* createWsCopyUnitDialog(QWidget* context, WsCopyUnitPageSource pageSource, WsCopyUnitSelected onSelected,
                                QString title)
{
    PagedPickerDialog::Options o;
    o.title = std::move(title);
    o.rowIcon = QStringLiteral("▪");
    o.fetch = [source = std::move(pageSource)](int page, int limit, std::optional<QString> search) {
        return UnitPickers::unitPickerPage(source, page, limit, std::move(search));
    };
    // Nothing here closes the dialog on a tap. The callback receives it along with the unit, and
    // an empty callback is ignored.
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
    // Waits on the runner, so the caller resumes only once that has finished.
    co_await KitDialogRunner::run(
        createWsCopyUnitDialog(context, std::move(pageSource), std::move(onSelected), std::move(title)));
}
