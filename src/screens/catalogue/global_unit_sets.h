#pragma once

#include "app/list/list_bulk_result.h"
#include "app/list/list_fetch.h"
#include "app/list/list_rights.h"
#include "domain/units/unit.h"
#include "domain/units/units_use_cases.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The service's global unit sets, as a unit-set list reaches them.
struct GlobalUnitSets
{
    using Row = Unit;
    using UseCases = UnitsUseCases;
    static constexpr bool inWorkspace = false;

    static inline const QString tableId = QStringLiteral("unit_list_table");
    static inline const QString toolbarId = QStringLiteral("unit_list_toolbar");
    static inline const QString tableBoxId = QStringLiteral("admin_units_table_v1");
    static inline const QString dialogsId = QStringLiteral("unit_list_dialogs");

    static QCoro::Task<ListFetch<Unit>> list(std::shared_ptr<UnitsUseCases> cases, int limit, int page,
                                               std::optional<QString> search);
    static QCoro::Task<QList<int>> listIds(std::shared_ptr<UnitsUseCases> cases);
    static QCoro::Task<QList<Unit>> getBatch(std::shared_ptr<UnitsUseCases> cases, QList<int> ids);
    static QCoro::Task<void> create(std::shared_ptr<UnitsUseCases> cases, QString name, UnitData data);
    static QCoro::Task<void> importJson(std::shared_ptr<UnitsUseCases> cases, QByteArray bytes);
    static QCoro::Task<void> update(std::shared_ptr<UnitsUseCases> cases, int id, QString name, UnitData data);
    static QCoro::Task<void> remove(std::shared_ptr<UnitsUseCases> cases, int id);
    static QCoro::Task<ListBulkResult> removeBatch(std::shared_ptr<UnitsUseCases> cases, QList<int> ids);
    // Privileged users only reach the screen: every action is theirs.
    static ListRights rights() { return {}; }
    static Unit toUnit(const Unit& unit) { return unit; }
};
