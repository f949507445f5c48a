#include "screens/ws_directory/ws_unit_list_screen.h"

#include "app/controller_registry.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/units/units_use_cases.h"
#include "screens/catalogue/catalogue_fab.h"
#include "screens/catalogue/catalogue_files.h"
#include "screens/catalogue/catalogue_messages.h"
#include "screens/catalogue/units_file.h"
#include "screens/ws_directory/ws_copy_unit_dialog.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_units_table_box.h"
#include "screens/ws_directory/ws_write_rights.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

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

WsUnitListScreen::WsUnitListScreen(WsUnitListController* controller, QWidget* parent) : ListScreen(parent)
{
    setObjectName(QStringLiteral("WsUnitListScreen"));
    _controller = ControllerRegistry::instance().put(controller != nullptr ? controller : new WsUnitListController);
    _mayWrite = WsWriteRights::mayWrite();
    QPointer<WsUnitListScreen> self(this);

    _refresh = toolButton(QStyle::SP_BrowserReload, TR_KEY("refresh"), this);
    _refresh->setObjectName(QStringLiteral("wsUnitListRefresh"));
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
    _saveSelected->setObjectName(QStringLiteral("wsUnitSaveSelected"));
    _bulkDelete = toolButton(QStyle::SP_TrashIcon, TR_KEY("admin_bulk_delete"), this);
    _bulkDelete->setObjectName(QStringLiteral("wsUnitBulkDelete"));
    _bulkDelete->setVisible(_mayWrite);
    connect(_saveSelected, &QToolButton::clicked, this, [this] { saveSelectedUnitsToFile(); });
    connect(_bulkDelete, &QToolButton::clicked, this, [this] { showDeleteSelectedUnitsDialog(); });
    row->addWidget(_saveSelected);
    row->addWidget(_bulkDelete);
    row->addStretch();

    WsUnitsTableBox::Actions actions;
    actions.onEdit = [self](const WsUnit& u) {
        if (self && self->_mayWrite) {
            self->showEditUnitDialog(u);
        }
    };
    actions.onSaveToFile = [self](const WsUnit& u) {
        if (self) {
            self->saveUnitToFile(u);
        }
    };
    actions.onDelete = [self](const WsUnit& u) {
        if (self) {
            self->showDeleteUnitDialog(u);
        }
    };
    actions.mayWrite = [self] { return self && self->_mayWrite; };
    _table = new WsUnitsTableBox(_controller, actions);

    if (_mayWrite) {
        QList<CatalogueFab::Item> items;
        items << CatalogueFab::Item{TR_KEY("admin_unit_add_from_file"), QStringLiteral("ws_unit_fab_file"),
                                    [self] {
                                        if (self) {
                                            self->importFromFile();
                                        }
                                    },
                                    0.2, 1.0, QStyle::SP_DialogOpenButton};
        items << CatalogueFab::Item{TR_KEY("admin_unit_copy"), QStringLiteral("ws_unit_fab_copy"),
                                    [self] {
                                        if (self) {
                                            self->showCopyFromGlobalDialog();
                                        }
                                    },
                                    0.1, 0.8, QStyle::SP_FileDialogDetailedView};
        items << CatalogueFab::Item{TR_KEY("admin_unit_add_manual"), QStringLiteral("ws_unit_fab_manual"),
                                    [self] {
                                        if (self) {
                                            self->showCreateUnitDialog();
                                        }
                                    },
                                    0.0, 0.6, QStyle::SP_FileDialogNewFolder};
        _fab = new CatalogueFab(QStringLiteral("ws_create_unit_fab"), items, true);
    }

    _controller->addView(toolbar, [self] {
        if (self) {
            self->rebuildToolbar();
        }
    }, WsUnitListController::toolbarId);
    setUpPage(TR_KEY("admin_units"), _refresh, toolbar, _table, _fab);
    rebuildToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });
}

WsUnitListScreen::~WsUnitListScreen()
{
    if (ControllerRegistry::instance().find<WsUnitListController>() == _controller) {
        ControllerRegistry::instance().remove<WsUnitListController>();
    }
}

void WsUnitListScreen::rebuildToolbar()
{
    const bool busy = _controller->hasBusyUnits();
    const bool any = !_controller->selectedUnitIds().isEmpty();
    _refresh->setEnabled(!_controller->isLoading() && !busy);
    _saveSelected->setEnabled(any && !busy);
    _bulkDelete->setEnabled(any && !busy);
    _saveSelected->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #FFA000; }") : QString());
    _bulkDelete->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #E53935; }") : QString());
    _selectedText->setText(kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ")
                           + QString::number(_controller->selectedUnitIds().size()));
    if (_fab != nullptr) {
        _fab->setSubmitting(_controller->isCreateUnitSubmitting());
    }
}

Unit WsUnitListScreen::toUnit(const WsUnit& unit)
{
    return Unit{unit.id, unit.name, unit.units, unit.createdAt, unit.updatedAt};
}

UnitCreateDialogOptions WsUnitListScreen::copyOptions(const Unit& unit)
{
    UnitCreateDialogOptions create;
    create.initialName = kitTranslate(TR_KEY("admin_unit_copy_prefix")) + QLatin1Char(' ') + unit.name;
    create.initialBaseName = unit.units.base.name;
    create.initialBaseFullName = unit.units.base.fullName;
    create.initialPrecision = QString::number(unit.units.precision);
    for (const auto& [key, item] : unit.units.additional) {
        Q_UNUSED(key)
        create.initialAdditional << AdditionalUnitEntry::fromValues(item.name, item.fullName, item.toBase);
    }
    return create;
}

QCoro::Task<void> WsUnitListScreen::showCreateUnitDialog(UnitCreateDialogOptions options)
{
    QPointer<WsUnitListController> controller(_controller);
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

QCoro::Task<void> WsUnitListScreen::showEditUnitDialog(WsUnit unit)
{
    QPointer<WsUnitListScreen> self(this);
    QPointer<WsUnitListController> controller(_controller);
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
    auto shown = showUnitEditDialog(this, toUnit(unit), std::move(options),
                                    [controller, id](QWidget*, QString name, UnitData data) -> QCoro::Task<bool> {
                                        if (!controller) {
                                            co_return false;
                                        }
                                        co_return co_await controller->updateUnit(id, name, data);
                                    });
    co_await std::move(shown);
}

QCoro::Task<void> WsUnitListScreen::showDeleteUnitDialog(WsUnit unit)
{
    QPointer<WsUnitListScreen> self(this);
    QPointer<WsUnitListController> controller(_controller);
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
        WsUnitListController::dialogsId);
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> WsUnitListScreen::showDeleteSelectedUnitsDialog()
{
    if (_controller->selectedUnitIds().isEmpty() || _controller->hasBusyUnits()) {
        co_return;
    }
    QPointer<WsUnitListScreen> self(this);
    QPointer<WsUnitListController> controller(_controller);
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
        WsUnitListController::dialogsId);
    co_await KitDialogRunner::run(dialog);
}

bool WsUnitListScreen::saveUnitToFile(const WsUnit& unit)
{
    const Unit u = toUnit(unit);
    return CatalogueFiles::saveBytes(this, UnitsFile::encodeUnit(u), UnitsFile::fileNameFor(u));
}

QCoro::Task<void> WsUnitListScreen::saveSelectedUnitsToFile()
{
    const QList<int> ids = _controller->selectedUnitIds();
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<WsUnitListScreen> self(this);
    try {
        const QList<WsUnit> units = co_await _controller->getUnitBatch(ids);
        if (!self) {
            co_return;
        }
        QList<Unit> out;
        for (const WsUnit& u : units) {
            out << toUnit(u);
        }
        CatalogueFiles::saveBytes(this, UnitsFile::encodeUnits(out), UnitsFile::selectionFileName);
        // Saved or cancelled: the selection is done with.
        _controller->clearSelection();
        _controller->rowsChanged = true;
        _controller->update({WsUnitListController::tableId});
    } catch (...) {
        if (self) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("root.units_list.failed"));
        }
    }
}

QCoro::Task<void> WsUnitListScreen::importFromFile()
{
    QPointer<WsUnitListScreen> self(this);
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

QCoro::Task<void> WsUnitListScreen::showCopyFromGlobalDialog()
{
    QPointer<WsUnitListScreen> self(this);
    std::shared_ptr<UnitsUseCases> units = getIt().getShared<UnitsUseCases>();
    WsCopyUnitPageSource source = [units](int page, int limit,
                                          std::optional<QString> search) -> QCoro::Task<PaginatedUnits> {
        co_return co_await units->listUnits(limit, page, search);
    };
    WsCopyUnitSelected selected = [self](QDialog* dialog, const Unit& unit) {
        if (dialog != nullptr) {
            dialog->accept();
        }
        if (self) {
            self->showCreateUnitDialog(copyOptions(unit));
        }
    };
    co_await showWsCopyUnitDialog(this, std::move(source), std::move(selected),
                                  kitTranslate(TR_KEY("admin_unit_copy")));
}
