/*
 * Describes the workspace's unit sets to the generic unit-set list as a type with static members
 * only: row and service types, view ids and calls. The list template takes it as its parameter, so
 * names and signatures here are a contract checked when the template is compiled.
 */
#pragma once

#include "app/list/list_bulk_result.h"
#include "app/list/list_fetch.h"
#include "app/list/list_rights.h"
#include "domain/units/unit.h"
#include "domain/units/ws_unit.h"
#include "domain/units/ws_units_use_cases.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The connected workspace's unit sets, as a unit-set list reaches them.
struct WsUnitSets
{
    using Row = WsUnit;
    using UseCases = WsUnitsUseCases;
    static constexpr bool inWorkspace = true;

    // Views subscribe under these ids, so each must differ from those of another unit-set list.
    static inline const QString tableId = QStringLiteral("ws_unit_list_table");
    static inline const QString toolbarId = QStringLiteral("ws_unit_list_toolbar");
    static inline const QString tableBoxId = QStringLiteral("ws_units_table_v1");
    static inline const QString dialogsId = QStringLiteral("ws_unit_list_dialogs");

    // Arguments come by value: a coroutine keeps its own copies, and the shared pointer holds the
    // service alive until the call ends.
    static QCoro::Task<ListFetch<WsUnit>> list(std::shared_ptr<WsUnitsUseCases> cases, int limit, int page,
                                               std::optional<QString> search);
    static QCoro::Task<QList<int>> listIds(std::shared_ptr<WsUnitsUseCases> cases);
    static QCoro::Task<QList<WsUnit>> getBatch(std::shared_ptr<WsUnitsUseCases> cases, QList<int> ids);
    static QCoro::Task<void> create(std::shared_ptr<WsUnitsUseCases> cases, QString name, UnitData data);
    static QCoro::Task<void> importJson(std::shared_ptr<WsUnitsUseCases> cases, QByteArray bytes);
    static QCoro::Task<void> update(std::shared_ptr<WsUnitsUseCases> cases, int id, QString name, UnitData data);
    static QCoro::Task<void> remove(std::shared_ptr<WsUnitsUseCases> cases, int id);
    // Unlike remove(), it reports a result, since a batch may delete some units and return errors
    // for others.
    static QCoro::Task<ListBulkResult> removeBatch(std::shared_ptr<WsUnitsUseCases> cases, QList<int> ids);
    // Changes need the member's manager rights.
    static ListRights rights();
    // The directory form of a workspace unit set.
    static Unit toUnit(const WsUnit& unit);
};
