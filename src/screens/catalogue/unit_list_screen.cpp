/*
 * Builds the global unit page on the shared unit-set screen and gives finishPage() a function that
 * makes the add button, whose two entries start the file import or the create dialog.
 */
#include "screens/catalogue/unit_list_screen.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/catalogue/catalogue_fab.h"

#include <QPointer>

UnitListScreen::UnitListScreen(UnitListController* controller, QWidget* parent)
    : UnitSetListScreen(controller,
                        {QStringLiteral("unitListRefresh"), QStringLiteral("unitSaveSelected"),
                         QStringLiteral("unitBulkDelete"), false},
                        parent)
{
    // The callbacks may run after the screen is gone, so they test a QPointer instead of capturing
    // this. Their tasks are detached because a plain callback cannot await them.
    QPointer<UnitListScreen> self(this);
    finishPage([self] {
        return new CatalogueFab(QStringLiteral("admin_create_unit_fab"), // not a key
                                {TR_KEY("admin_unit_add_from_file"), QStringLiteral("admin_unit_fab_file"),
                                 [self] {
                                     if (self) {
                                         detachTask(self->importFromFile());
                                     }
                                 }},
                                {TR_KEY("admin_unit_add_manual"), QStringLiteral("admin_unit_fab_manual"), [self] {
                                     if (self) {
                                         detachTask(self->showCreateUnitDialog());
                                     }
                                 }});
    });
}

#include "moc_unit_list_screen.cpp"
