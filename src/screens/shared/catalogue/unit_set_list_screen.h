#pragma once

#include "app/controller_registry.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/units/unit.h"
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/shared/catalogue/unit_set_list_controller.h"
#include "screens/shared/catalogue/unit_sets_table_box.h"
#include "screens/shared/catalogue/units_file.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/confirm_list_delete.h"
#include "ui/kit/list/list_screen.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>

// A page of unit sets: the header with its refresh button, the selection
// toolbar (the count, save the selection to a units file, delete it), the
// unit-set table, and the unit dialogs, delete confirmations and units
// files. `Sets` says whose unit sets these are; the controller's rights say
// what is offered (no add, edit or delete to a member who may only read).
// A screen derives from it, names its buttons (`Look`) and adds its
// floating add menu with finishPage().
template <typename Sets>
class UnitSetListScreen : public ListScreen
{
public:
    using Row = typename Sets::Row;
    using Controller = UnitSetListController<Sets>;
    using TableBox = UnitSetsTableBox<Sets>;

    // What tells the screens apart on the page.
    struct Look {
        QString refreshName;
        QString saveSelectedName;
        QString bulkDeleteName;
        // The enabled toolbar buttons are drawn amber (save) and red (delete).
        bool colouredToolbar = false;
    };

    ~UnitSetListScreen() override
    {
        if (ControllerRegistry::instance().template find<Controller>() == _controller) {
            ControllerRegistry::instance().template remove<Controller>();
        }
    }

    Controller* controller() const { return _controller; }
    TableBox* tableBox() const { return _table; }
    CatalogueFab* fab() const { return _fab; }
    QToolButton* refreshButton() const { return _refresh; }
    QToolButton* saveSelectedButton() const { return _saveSelected; }
    QToolButton* bulkDeleteButton() const { return _bulkDelete; }
    MyText* selectionText() const { return _selectedText; }
    // Whether the list's rights offer `action`.
    bool offers(ListRights::Action action) const { return _controller->rights().allows(action); }

    // The directory form of a row, as the dialogs and files take it.
    static Unit toUnit(const Row& unit) { return Sets::toUnit(unit); }

    QCoro::Task<void> showCreateUnitDialog(UnitCreateDialogOptions options = {})
    {
        QPointer<Controller> controller(_controller);
        // Awaited by name: GCC 12 destroys the captures of a lambda written
        // inside a co_await expression twice.
        auto shown = showUnitCreateDialog(this, std::move(options),
                                          [controller](QWidget*, QString name, UnitData data) {
                                              return [](QPointer<Controller> controller, QString name,
                                                        UnitData data) -> QCoro::Task<bool> {
                                                  if (!controller) {
                                                      co_return false;
                                                  }
                                                  co_return co_await controller->createUnit(name, data);
                                              }(controller, std::move(name), std::move(data));
                                          });
        co_await std::move(shown);
    }

    QCoro::Task<void> showEditUnitDialog(Row unit)
    {
        QPointer<UnitSetListScreen> self(this);
        QPointer<Controller> controller(_controller);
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
        // Awaited by name (see above).
        auto shown = showUnitEditDialog(this, toUnit(unit), std::move(options),
                                        [controller, id](QWidget*, QString name, UnitData data) {
                                            return [](QPointer<Controller> controller, int id, QString name,
                                                      UnitData data) -> QCoro::Task<bool> {
                                                if (!controller) {
                                                    co_return false;
                                                }
                                                co_return co_await controller->updateUnit(id, name, data);
                                            }(controller, id, std::move(name), std::move(data));
                                        });
        co_await std::move(shown);
    }

    QCoro::Task<void> showDeleteUnitDialog(Row unit)
    {
        Controller* c = _controller;
        const int id = unit.id;
        // Awaited by name (see above).
        auto shown = confirmListDelete(
            this, c, [c, id] { return c->isUnitBusy(id); }, [c, unit] { return c->deleteUnit(unit); },
            kitTranslate(TR_KEY("admin_delete_unit_title")),
            unit.name + QStringLiteral("\n\n") + kitTranslate(TR_KEY("admin_delete_unit_warning")),
            Controller::dialogsId);
        co_await std::move(shown);
    }

    QCoro::Task<void> showDeleteSelectedUnitsDialog()
    {
        if (_controller->bulkCount() == 0 || _controller->hasBusyUnits()) {
            co_return;
        }
        Controller* c = _controller;
        auto shown = confirmListDelete(
            this, c, [c] { return c->hasBusyUnits(); },
            deleteSelectedCall(c, &Controller::deleteSelectedUnits),
            kitTranslate(TR_KEY("admin_bulk_delete")),
            listBulkMessage(c->bulkCount(), TR_KEY("admin_delete_unit_warning")),
            Controller::dialogsId);
        co_await std::move(shown);
    }

    QCoro::Task<bool> saveUnitToFile(const Row& unit)
    {
        const Unit u = toUnit(unit);
        // A failed save says nothing of its own; the support log keeps why.
        return CatalogueFiles::saveBytesQuietly(this, UnitsFile::encodeUnit(u), UnitsFile::fileNameFor(u),
                                                TR_KEY("admin_unit_save_to_file"));
    }

    // The selected unit sets the search shows (what the count says), as the
    // service returns them; saved or cancelled, the selection is done with.
    // A failure keeps it.
    QCoro::Task<void> saveSelectedUnitsToFile()
    {
        const QList<int> ids = _controller->bulkIds();
        if (ids.isEmpty()) {
            co_return;
        }
        QPointer<UnitSetListScreen> self(this);
        // A failure is said to its user whatever becomes of the page; the
        // file is saved only while the page is there.
        const AppMessageScope said = outcomeScope();
        try {
            const QList<Row> units = co_await _controller->getUnitBatch(ids);
            if (!self) {
                co_return;
            }
            QList<Unit> out;
            for (const Row& u : units) {
                out << toUnit(u);
            }
            const QByteArray bytes = UnitsFile::encodeUnits(out);
            co_await CatalogueFiles::saveBytes(this, bytes, UnitsFile::selectionFileName,
                                               TR_KEY("admin_unit_save_selected_to_file"));
            // The save dialog is awaited; the page may be gone.
            if (!self) {
                co_return;
            }
            _controller->clearSelection();
            _controller->rowsChanged = true;
            _controller->update({Controller::tableId});
        } catch (...) {
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("root.units_list.failed"));
        }
    }

    QCoro::Task<void> importFromFile()
    {
        QPointer<UnitSetListScreen> self(this);
        // A file refused is said to its user whatever becomes of the page;
        // one taken is sent only while the page is there.
        const AppMessageScope said = outcomeScope();
        const std::optional<QByteArray> bytes =
            co_await CatalogueFiles::pickFileBytes(this, QStringLiteral("json"));
        if (!bytes || bytes->isEmpty()) {
            co_return;
        }
        if (!UnitsFile::isUtf8Json(*bytes)) {
            const AppMessageScopeGuard within(said);
            CatalogueMessages::errorKey(TR_KEY("admin_unit_invalid_json"));
            co_return;
        }
        if (!self) {
            co_return;
        }
        co_await _controller->importUnitsFromFile(*bytes);
    }

protected:
    // Whom what the page's flows say concerns: the sign-in, and the
    // workspace connected for the workspace's unit sets.
    static AppMessageScope outcomeScope()
    {
        if constexpr (Sets::inWorkspace) {
            return SessionScope::workspaceMessages();
        } else {
            return SessionScope::signInMessages();
        }
    }

    // Without a controller the screen makes its own over the service
    // registry. The page is laid out by finishPage().
    UnitSetListScreen(Controller* controller, const Look& look, QWidget* parent)
        : ListScreen(parent)
        , _look(look)
        , _controller(ControllerRegistry::instance().put(controller != nullptr ? controller : new Controller))
    {
        QPointer<UnitSetListScreen> self(this);
        _refresh = toolButton(KitGlyphs::refresh, TR_KEY("refresh"), look.refreshName);
        QObject::connect(_refresh, &QToolButton::clicked, this, [this] { _table->restartPaging(); });

        _toolbar = new QWidget;
        auto* row = new QHBoxLayout(_toolbar);
        row->setContentsMargins(0, 0, 0, 0);
        _selectedText = new MyText(QString(), MyTextType::bodySmall);
        _selectedText->setTranslates(false);
        _selectedText->setFontWeight(600);
        row->addWidget(_selectedText);
        row->addSpacing(12);
        _saveSelected = toolButton(KitGlyphs::save, TR_KEY("admin_unit_save_selected_to_file"),
                                   look.saveSelectedName, CatalogueCells::kAmber);
        _bulkDelete = toolButton(KitGlyphs::trash, TR_KEY("admin_bulk_delete"), look.bulkDeleteName,
                                 CatalogueCells::kRed);
        QObject::connect(_saveSelected, &QToolButton::clicked, this, [this] { detachTask(saveSelectedUnitsToFile()); });
        QObject::connect(_bulkDelete, &QToolButton::clicked, this,
                         [this] { detachTask(showDeleteSelectedUnitsDialog()); });
        row->addWidget(_saveSelected);
        row->addWidget(_bulkDelete);
        row->addStretch();

        typename TableBox::Actions actions;
        actions.onEdit = [self](const Row& u) {
            if (self && self->offers(ListRights::Action::edit)) {
                self->showEditUnitDialog(u);
            }
        };
        actions.onSaveToFile = [self](const Row& u) {
            if (self) {
                detachTask(self->saveUnitToFile(u));
            }
        };
        actions.onDelete = [self](const Row& u) {
            if (self) {
                self->showDeleteUnitDialog(u);
            }
        };
        _table = new TableBox(_controller, actions);
    }

    // Lays the page out with the add menu `makeFab` builds, when the rights
    // offer adding.
    void finishPage(const std::function<CatalogueFab*()>& makeFab)
    {
        _fab = offers(ListRights::Action::create) ? makeFab() : nullptr;
        QPointer<UnitSetListScreen> self(this);
        _controller->addView(_toolbar, [self] {
            if (self) {
                self->rebuildToolbar();
            }
        }, Controller::toolbarId);
        setUpPage(TR_KEY("admin_units"), _refresh, _toolbar, _table, _fab);
        rebuildToolbar();
        // The selection count's words follow a change of language.
        new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });
    }

private:
    static QToolButton* toolButton(char32_t glyph, const QString& tooltipKey, const QString& name,
                                   std::optional<QColor> color = std::nullopt)
    {
        QToolButton* b = kitGlyphToolButton(glyph, tooltipKey, std::move(color));
        b->setObjectName(name);
        return b;
    }

    void rebuildToolbar()
    {
        const bool busy = _controller->hasBusyUnits();
        // The save and the delete take the selected unit sets the search
        // shows: what the count says.
        const bool any = _controller->bulkCount() > 0;
        _refresh->setEnabled(!_controller->isLoading() && !busy);
        _saveSelected->setEnabled(any && !busy);
        _bulkDelete->setEnabled(any && !busy);
        _bulkDelete->setVisible(offers(ListRights::Action::bulk));
        if (_look.colouredToolbar) {
            _saveSelected->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #FFA000; }") : QString());
            _bulkDelete->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #E53935; }") : QString());
        }
        _selectedText->setText(listSelectionCountText(*_controller));
        if (_fab != nullptr) {
            _fab->setSubmitting(_controller->isCreateUnitSubmitting());
        }
    }

    Look _look;
    Controller* _controller;
    TableBox* _table = nullptr;
    CatalogueFab* _fab = nullptr;
    QWidget* _toolbar = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _saveSelected = nullptr;
    QToolButton* _bulkDelete = nullptr;
    MyText* _selectedText = nullptr;
};
