#include "screens/catalogue/unit_list_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/catalogue/admin_units_table_box.h"
#include "screens/catalogue/catalogue_fab.h"
#include "screens/catalogue/catalogue_files.h"
#include "screens/catalogue/catalogue_messages.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/catalogue/units_file.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* toolButton(QStyle::StandardPixmap icon, const QString& tooltipKey, QWidget* styleSource)
{
    auto* b = new QToolButton;
    b->setIcon(styleSource->style()->standardIcon(icon));
    b->setToolTip(kitTranslate(tooltipKey));
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    return b;
}

} // namespace

UnitListScreen::UnitListScreen(UnitListController* controller, QWidget* parent) : ListScreen(parent)
{
    _controller = ControllerRegistry::instance().put(controller != nullptr ? controller : new UnitListController);
    QPointer<UnitListScreen> self(this);

    _refresh = toolButton(QStyle::SP_BrowserReload, TR_KEY("refresh"), this);
    _refresh->setObjectName(QStringLiteral("unitListRefresh"));
    connect(_refresh, &QToolButton::clicked, this, [this] { _table->restartPaging(); });

    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    _selectedText = new MyText(QString(), MyTextType::bodySmall);
    _selectedText->setTranslates(false);
    _selectedText->setFontWeight(600);
    row->addWidget(_selectedText);
    row->addSpacing(12);
    _saveSelected = toolButton(QStyle::SP_DialogSaveButton, TR_KEY("admin_unit_save_selected_to_file"), this);
    _bulkDelete = toolButton(QStyle::SP_TrashIcon, TR_KEY("admin_bulk_delete"), this);
    connect(_saveSelected, &QToolButton::clicked, this, [this] { saveSelectedUnitsToFile(); });
    connect(_bulkDelete, &QToolButton::clicked, this, [this] { showDeleteSelectedUnitsDialog(); });
    row->addWidget(_saveSelected);
    row->addWidget(_bulkDelete);
    row->addStretch();

    AdminUnitsTableBox::Actions actions;
    actions.onEdit = [self](const Unit& u) {
        if (self) {
            self->showEditUnitDialog(u);
        }
    };
    actions.onSaveToFile = [self](const Unit& u) {
        if (self) {
            self->saveUnitToFile(u);
        }
    };
    actions.onDelete = [self](const Unit& u) {
        if (self) {
            self->showDeleteUnitDialog(u);
        }
    };
    _table = new AdminUnitsTableBox(_controller, actions);

    _fab = new CatalogueFab(QStringLiteral("admin_create_unit_fab"),
                            {TR_KEY("admin_unit_add_from_file"), QStringLiteral("admin_unit_fab_file"),
                             [self] {
                                 if (self) {
                                     self->importFromFile();
                                 }
                             }},
                            {TR_KEY("admin_unit_add_manual"), QStringLiteral("admin_unit_fab_manual"), [self] {
                                 if (self) {
                                     self->showCreateUnitDialog();
                                 }
                             }});

    _controller->addView(toolbar, [self] {
        if (self) {
            self->rebuildToolbar();
        }
    }, QStringLiteral("unit_list_toolbar"));
    setUpPage(TR_KEY("admin_units"), _refresh, toolbar, _table, _fab);
    rebuildToolbar();
}

UnitListScreen::~UnitListScreen()
{
    if (ControllerRegistry::instance().find<UnitListController>() == _controller) {
        ControllerRegistry::instance().remove<UnitListController>();
    }
}

void UnitListScreen::rebuildToolbar()
{
    const bool busy = _controller->hasBusyUnits();
    const bool any = !_controller->selectedUnitIds().isEmpty();
    _refresh->setEnabled(!_controller->isLoading() && !busy);
    _saveSelected->setEnabled(any && !busy);
    _bulkDelete->setEnabled(any && !busy);
    _selectedText->setText(kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ")
                           + QString::number(_controller->selectedUnitIds().size()));
    _fab->setSubmitting(_controller->isCreateUnitSubmitting());
}

QCoro::Task<void> UnitListScreen::showCreateUnitDialog(UnitCreateDialogOptions options)
{
    QPointer<UnitListController> controller(_controller);
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = showUnitCreateDialog(this, std::move(options),
                                      [controller](QWidget*, QString name, UnitData data) -> QCoro::Task<bool> {
                                          if (!controller) {
                                              co_return false;
                                          }
                                          co_return co_await controller->createUnit(name, data);
                                      });
    co_await std::move(shown);
}

QCoro::Task<void> UnitListScreen::showEditUnitDialog(Unit unit)
{
    QPointer<UnitListScreen> self(this);
    QPointer<UnitListController> controller(_controller);
    const int id = unit.id;
    UnitEditDialogOptions options;
    options.onCopy = [self](UnitCopyValues v) {
        if (!self) {
            return;
        }
        UnitCreateDialogOptions create;
        create.initialName = kitTranslate(TR_KEY("admin_unit_copy_prefix")) + QLatin1Char(' ') + v.name;
        create.initialBaseName = v.baseName;
        create.initialBaseFullName = v.baseFullName;
        create.initialPrecision = v.precision;
        create.initialAdditional = v.additional;
        self->showCreateUnitDialog(std::move(create));
    };
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = showUnitEditDialog(this, unit, std::move(options),
                                    [controller, id](QWidget*, QString name, UnitData data) -> QCoro::Task<bool> {
                                        if (!controller) {
                                            co_return false;
                                        }
                                        co_return co_await controller->updateUnit(id, name, data);
                                    });
    co_await std::move(shown);
}

QCoro::Task<void> UnitListScreen::showDeleteUnitDialog(Unit unit)
{
    QPointer<UnitListScreen> self(this);
    QPointer<UnitListController> controller(_controller);
    const int id = unit.id;
    auto* dialog = createReactiveDeleteConfirmDialog(
        this, _controller, [controller, id] { return controller && controller->isUnitBusy(id); },
        [self, controller, unit](QDialog* d) -> QCoro::Task<void> {
            QPointer<QDialog> dialog(d);
            if (!controller || controller->isUnitBusy(unit.id)) {
                co_return;
            }
            const bool ok = co_await controller->deleteUnit(unit);
            if (ok && self && dialog) {
                dialog->accept();
            }
        },
        kitTranslate(TR_KEY("admin_delete_unit_title")),
        unit.name + QStringLiteral("\n\n") + kitTranslate(TR_KEY("admin_delete_unit_warning")), std::nullopt,
        QStringLiteral("unit_list_dialogs"));
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> UnitListScreen::showDeleteSelectedUnitsDialog()
{
    if (_controller->selectedUnitIds().isEmpty() || _controller->hasBusyUnits()) {
        co_return;
    }
    QPointer<UnitListScreen> self(this);
    QPointer<UnitListController> controller(_controller);
    auto* dialog = createReactiveDeleteConfirmDialog(
        this, _controller, [controller] { return controller && controller->hasBusyUnits(); },
        [self, controller](QDialog* d) -> QCoro::Task<void> {
            QPointer<QDialog> dialog(d);
            if (!controller || controller->selectedUnitIds().isEmpty() || controller->hasBusyUnits()) {
                co_return;
            }
            co_await controller->deleteSelectedUnits();
            if (self && dialog) {
                dialog->accept();
            }
        },
        kitTranslate(TR_KEY("admin_bulk_delete")), kitTranslate(TR_KEY("admin_delete_unit_warning")), std::nullopt,
        QStringLiteral("unit_list_dialogs"));
    co_await KitDialogRunner::run(dialog);
}

bool UnitListScreen::saveUnitToFile(const Unit& unit)
{
    return CatalogueFiles::saveBytes(this, UnitsFile::encodeUnit(unit), UnitsFile::fileNameFor(unit));
}

QCoro::Task<void> UnitListScreen::saveSelectedUnitsToFile()
{
    const QList<int> ids = _controller->selectedUnitIds();
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<UnitListScreen> self(this);
    try {
        const QList<Unit> units = co_await _controller->getUnitBatch(ids);
        if (!self) {
            co_return;
        }
        CatalogueFiles::saveBytes(this, UnitsFile::encodeUnits(units), UnitsFile::selectionFileName);
        // Saved or cancelled: the selection is done with.
        _controller->clearSelection();
        _controller->rowsChanged = true;
        _controller->update({QStringLiteral("unit_list_table")});
    } catch (...) {
        if (self) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("root.units_list.failed"));
        }
    }
}

QCoro::Task<void> UnitListScreen::importFromFile()
{
    QPointer<UnitListScreen> self(this);
    const std::optional<QByteArray> bytes = co_await CatalogueFiles::pickFileBytes(this, QStringLiteral("json"));
    if (!self || !bytes || bytes->isEmpty()) {
        co_return;
    }
    if (!UnitsFile::isUtf8Json(*bytes)) {
        CatalogueMessages::errorKey(TR_KEY("admin_unit_invalid_json"));
        co_return;
    }
    co_await _controller->importUnitsFromFile(*bytes);
}
