/*
 * Builds the workspace's unit-set page out of the shared one by adding an add menu with three
 * entries: import from a file, copy a global set, enter by hand. Copying leads through two
 * dialogs: the first pages through the global sets, and the chosen one becomes the starting values
 * of the ordinary create form. Nothing is saved by picking a set; that is left to the form.
 */
#include "screens/ws_directory/ws_unit_list_screen.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "domain/units/units_use_cases.h"
#include "screens/shared/catalogue/additional_unit_entry.h"
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/ws_directory/ws_copy_unit_dialog.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"

#include <QDialog>
#include <QPointer>

WsUnitListScreen::WsUnitListScreen(WsUnitListController* controller, QWidget* parent)
    : UnitSetListScreen(controller,
                        {QStringLiteral("wsUnitListRefresh"), QStringLiteral("wsUnitSaveSelected"),
                         QStringLiteral("wsUnitBulkDelete"), true},
                        parent)
{
    setObjectName(QStringLiteral("WsUnitListScreen"));
    // The menu's callbacks hold this guarded pointer instead of a bare this, so a click that
    // arrives after the screen is destroyed does nothing.
    QPointer<WsUnitListScreen> self(this);
    finishPage([self] {
        QList<CatalogueFab::Item> items;
        items << CatalogueFab::Item{TR_KEY("admin_unit_add_from_file"), QStringLiteral("ws_unit_fab_file"),
                                    [self] {
                                        if (self) {
                                            // A click handler cannot await, so the coroutine is
                                            // detached and runs on by itself.
                                            detachTask(self->importFromFile());
                                        }
                                    },
                                    0.2, 1.0, KitGlyphs::fileUp};
        items << CatalogueFab::Item{TR_KEY("admin_unit_copy"), QStringLiteral("ws_unit_fab_copy"),
                                    [self] {
                                        if (self) {
                                            detachTask(self->showCopyFromGlobalDialog());
                                        }
                                    },
                                    0.1, 0.8, KitGlyphs::copy};
        items << CatalogueFab::Item{TR_KEY("admin_unit_add_manual"), QStringLiteral("ws_unit_fab_manual"),
                                    [self] {
                                        if (self) {
                                            detachTask(self->showCreateUnitDialog());
                                        }
                                    },
                                    0.0, 0.6, KitGlyphs::pencil};
        return new CatalogueFab(QStringLiteral("ws_create_unit_fab"), items, true);
    });
}

// Copies the values only, without the global set's id or dates, so the form starts a separate unit
// set. With a translated prefix "Copy of", a set named "Box" is offered as "Copy of Box".
UnitCreateDialogOptions WsUnitListScreen::copyOptions(const Unit& unit)
{
    UnitCreateDialogOptions create;
    create.initialName = kitTranslate(TR_KEY("admin_unit_copy_prefix")) + QLatin1Char(' ') + unit.name;
    create.initialBaseName = unit.units.base.name;
    create.initialBaseFullName = unit.units.base.fullName;
    // The form takes the precision as text: 3 becomes "3".
    create.initialPrecision = QString::number(unit.units.precision);
    // Only the values of the additional units are used; their map keys do not go into the form.
    for (const auto& [key, item] : unit.units.additional) {
        Q_UNUSED(key)
        create.initialAdditional << AdditionalUnitEntry::fromValues(item.name, item.fullName, item.toBase);
    }
    return create;
}

QCoro::Task<void> WsUnitListScreen::showCopyFromGlobalDialog()
{
    QPointer<WsUnitListScreen> self(this);
    std::shared_ptr<UnitsUseCases> units = getIt().getShared<UnitsUseCases>();
    // The lambda owns a share of the use cases, so they live as long as the dialog can ask for
    // pages. Note the swapped order: the dialog gives page then limit, listUnits() takes limit
    // then page.
    WsCopyUnitPageSource source = [units](int page, int limit, std::optional<QString> search) {
        return units->listUnits(limit, page, std::move(search));
    };
    WsCopyUnitSelected selected = [self](QDialog* dialog, const Unit& unit) {
        if (dialog != nullptr) {
            // Closes the picker before the create form is started, so the two are not stacked.
            dialog->accept();
        }
        if (self) {
            // The options are built from the unit before the detached task starts, so the task
            // holds no reference to the picker's data.
            detachTask(self->showCreateUnitDialog(copyOptions(unit)));
        }
    };
    co_await showWsCopyUnitDialog(this, std::move(source), std::move(selected),
                                  kitTranslate(TR_KEY("admin_unit_copy")));
}

#include "moc_ws_unit_list_screen.cpp"
