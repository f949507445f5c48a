#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/units/unit_data.h"
#include "domain/units/unit_precision.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/catalogue/units_file.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// A list of unit sets: pages of 20 with a search, the selection, busy marks
// and every operation of the screen. `Sets` says whose unit sets these are:
// its row type and use cases, how each call reaches them, the view ids
// ("…_table", "…_toolbar", "…_dialogs") and the rights of the list
// (`rights()`), which every change checks before it is sent.
template <typename Sets>
class UnitSetListController : public MyController, public ListState<typename Sets::Row, int>
{
public:
    using Row = typename Sets::Row;
    using UseCases = typename Sets::UseCases;
    using State = ListState<Row, int>;

    // The busy mark of a create or an import (no unit set has this id).
    static constexpr int kCreateMark = -1;
    static constexpr int kPageSize = 20;
    static inline const QString tableId = Sets::tableId;
    static inline const QString toolbarId = Sets::toolbarId;
    static inline const QString dialogsId = Sets::dialogsId;

    explicit UnitSetListController(std::shared_ptr<UseCases> useCases = nullptr, QObject* parent = nullptr)
        : MyController(parent)
        , State(this, {tableId, toolbarId, dialogsId}, kPageSize, [](const Row& r) { return r.id; })
        , _useCases(std::move(useCases))
    {
        if constexpr (Sets::inWorkspace) {
            this->setWorkspaceList();
        }
        this->setRights(Sets::rights());
        this->setPageFetch(
            [this](int page, int limit, QString search) {
                return Sets::list(cases(), limit, page, search.isEmpty() ? std::nullopt : std::optional(search));
            },
            ERR_KEY("root.units_list.failed"));
        this->setSelectAllThroughService([this] { return Sets::listIds(cases()); }, 100,
                                         ERR_KEY("root.units_list.failed"));
    }

    void onInit() override
    {
        cases();
        MyController::onInit();
    }

    // Queries.
    bool isUnitBusy(int id) const { return this->isBusy(id); }
    bool isCreateUnitSubmitting() const { return this->isBusy(kCreateMark); }
    bool hasBusyUnits() const { return this->hasBusyRows(); }
    QList<int> selectedUnitIds() const { return this->selectedIds(); }
    std::optional<Row> getUnitById(int id) const { return this->findRow(id); }
    const QList<Row>& units() const { return this->rows(); }

    // Commands.
    QCoro::Task<void> loadUnits() { return this->reload(); }
    QCoro::Task<ListPage<Row>> fetchPageForScroll(bool reset) { return this->fetchPage(reset); }
    void setUnitSelected(int id, bool selected) { this->setSelected(id, selected); }
    QCoro::Task<void> selectAllFilteredAsync() { return this->selectAll(); }
    void beginUnitBusy(int id) { this->beginBusy(id); }
    void endUnitBusy(int id) { this->endBusy(id); }

    // Failures reach the caller.
    QCoro::Task<QList<Row>> getUnitBatch(QList<int> ids) { return Sets::getBatch(cases(), std::move(ids)); }

    // The trimmed name of a set to save, or nothing when it may not be sent:
    // an empty name is said so; a user without the rights for `action` is
    // refused.
    std::optional<QString> sendableName(const QString& name, ListRights::Action action) const
    {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            CatalogueMessages::errorKey(TR_KEY("admin_unit_name_required"));
            return std::nullopt;
        }
        if (!this->rights().check(action)) {
            return std::nullopt;
        }
        return trimmed;
    }

    QCoro::Task<bool> createUnit(QString name, UnitData data)
    {
        const std::optional<QString> sendable = sendableName(name, ListRights::Action::create);
        if (!sendable) {
            co_return false;
        }
        const QString trimmed = *sendable;
        auto useCases = this->cases();
        auto create = addOnService([useCases, trimmed, data] { return Sets::create(useCases, trimmed, data); },
                                   TR_KEY("admin_unit_created"), ERR_KEY("root.create_unit.failed"));
        co_return co_await std::move(create);
    }

    QCoro::Task<bool> importUnitsFromFile(QByteArray bytes)
    {
        if (!this->rights().check(ListRights::Action::create)) {
            co_return false;
        }
        // A precision no quantity can carry is refused, as the unit form
        // refuses it: the set is named and nothing of the file is sent.
        if (const std::optional<QString> set = UnitsFile::setWithUnfitPrecision(bytes)) {
            const QString name = *set;
            AppTooltipNotifier::instance().showMade(
                AppMessageStatus::error,
                [name] {
                    return Translator::translate(TR_KEY("admin_unit_import_precision_unfit"),
                                                 {{QStringLiteral("max"), UnitPrecision::kMax},
                                                  {QStringLiteral("name"), name}});
                },
                TR_KEY("admin_unit_import_precision_unfit"));
            co_return false;
        }
        auto useCases = this->cases();
        auto import = addOnService([useCases, bytes] { return Sets::importJson(useCases, bytes); },
                                   TR_KEY("admin_unit_imported"), ERR_KEY("root.import_units.failed"));
        co_return co_await std::move(import);
    }

    QCoro::Task<bool> updateUnit(int id, QString name, UnitData data)
    {
        const std::optional<QString> sendable = sendableName(name, ListRights::Action::edit);
        if (!sendable) {
            co_return false;
        }
        const QString trimmed = *sendable;
        auto useCases = this->cases();
        auto run = this->runRowCall(
            id, [useCases, id, trimmed, data] { return Sets::update(useCases, id, trimmed, data); },
            [this, id, trimmed, data] {
                if (const std::optional<Row> old = this->findRow(id)) {
                    Row updated = *old;
                    updated.name = trimmed;
                    updated.units = data;
                    updated.updatedAt = QDateTime::currentDateTime();
                    this->replaceRow(id, updated);
                }
            },
            [] { CatalogueMessages::info(TR_KEY("admin_unit_updated")); }, ERR_KEY("root.update_unit.failed"));
        co_return co_await std::move(run);
    }

    QCoro::Task<bool> deleteUnit(Row unit)
    {
        if (!this->rights().check(ListRights::Action::remove)) {
            co_return false;
        }
        auto useCases = this->cases();
        const int id = unit.id;
        auto run = this->runRowCall(
            id, [useCases, id] { return Sets::remove(useCases, id); },
            [this, id] { this->removeRow(id); }, [] { CatalogueMessages::info(TR_KEY("admin_unit_deleted")); },
            ERR_KEY("root.delete_unit.failed"));
        co_return co_await std::move(run);
    }

    // One batch over the selected unit sets the search shows; the count
    // shown is what the service deleted, not what was sent.
    QCoro::Task<void> deleteSelectedUnits()
    {
        if (this->bulkIds().isEmpty() || !this->rights().check(ListRights::Action::bulk)) {
            co_return;
        }
        auto run = this->runBulk(
            [this](QList<int> ids) { return Sets::removeBatch(cases(), std::move(ids)); },
            [](const ListBulkResult& result) {
                CatalogueMessages::info(TR_KEY("admin_unit_deleted"), result.count);
                CatalogueMessages::rowErrors(result.errors);
            },
            ERR_KEY("root.delete_unit.failed"), this->reloadAfterBulk());
        co_await std::move(run);
    }

private:
    std::shared_ptr<UseCases> cases()
    {
        if (!_useCases) {
            _useCases = getIt().template getShared<UseCases>();
        }
        return _useCases;
    }

    // A create or an import: the table pages again from the first page.
    QCoro::Task<bool> addOnService(std::function<QCoro::Task<void>()> call, QString doneKey, QString errorKey)
    {
        return this->runRowCall(
            kCreateMark, std::move(call), [this] { this->requestReload(); },
            [doneKey] { CatalogueMessages::info(doneKey); }, std::move(errorKey));
    }

    std::shared_ptr<UseCases> _useCases;
};
