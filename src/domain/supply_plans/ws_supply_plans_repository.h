/*
 * Sets the interface through which supply positions and their substitutions are read and changed,
 * so that callers depend on no particular source of the data. The calls hand back a QCoro::Task to
 * be awaited. Arguments are taken by value because a suspended coroutine keeps its own copies,
 * while a reference could dangle by the time it resumes.
 */
#pragma once

#include "domain/batch_result.h"
#include "domain/supply_plans/paginated_substitutions.h"
#include "domain/supply_plans/paginated_supply_plans.h"
#include "domain/supply_plans/supply_plan_substitution.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Supply plans of the workspace and their substitutions.
class WsSupplyPlansRepository {
public:
    virtual ~WsSupplyPlansRepository() = default;

    // `limit` can leave `items` shorter than `total`; PaginatedSupplyPlans::isIncomplete()
    // compares the two.
    virtual QCoro::Task<PaginatedSupplyPlans> listSupplyPlansPaginated(QString targetId, int limit,
                                                                       std::optional<int> page,
                                                                       std::optional<QString> search,
                                                                       std::optional<QString> sortBy,
                                                                       std::optional<QString> sortOrder) = 0;
    // The ids and the quantity are all QString, so swapped arguments still compile: providerId,
    // the supplying stock, comes before targetId, the receiving one.
    virtual QCoro::Task<QString> createSupplyPlan(QString providerId, QString targetId, QString productId,
                                                  QString plannedQty, std::optional<QString> note,
                                                  std::optional<QStringList> documentIds) = 0;
    // One provider and one target hold for the whole call; products and quantities can come only
    // from `data`, as no argument names them.
    virtual QCoro::Task<BatchResult> createSupplyPlanCSV(QString providerId, QString targetId, QByteArray data,
                                                         std::optional<QStringList> documentIds) = 0;
    // Takes the position's full set of values, not just the changed ones; documents are not among
    // them.
    virtual QCoro::Task<QString> updateSupplyPlan(QString id, QString providerId, QString targetId,
                                                  QString productId, QString plannedQty,
                                                  std::optional<QString> note) = 0;
    virtual QCoro::Task<BatchResult> deleteSupplyPlanBatch(QStringList ids) = 0;
    virtual QCoro::Task<PaginatedSubstitutions> listSubstitutions(QString planId, bool includeCancelled, int limit,
                                                                  std::optional<int> page,
                                                                  std::optional<QString> search,
                                                                  std::optional<QString> sortBy,
                                                                  std::optional<QString> sortOrder,
                                                                  std::optional<QString> targetId) = 0;
    // Returns the whole substitution, so the caller has its id at hand for cancelSubstitution().
    virtual QCoro::Task<SupplyPlanSubstitution> createSubstitution(QString planId, QString substituteProductId,
                                                                   QString qtyPlanned, QString qtySubstitute,
                                                                   std::optional<QString> reason,
                                                                   std::optional<QStringList> documentIds) = 0;
    // Needs only the substitution's own id, not that of its position.
    virtual QCoro::Task<SupplyPlanSubstitution> cancelSubstitution(QString id) = 0;
};
