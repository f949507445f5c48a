/*
 * Gives callers a narrower form of the repository: the list calls take just an id, and optional
 * arguments of the create and update calls may be left out. No results are kept between calls, so
 * after a change the caller has to list again to see the new state.
 */
#pragma once

#include "domain/supply_plans/ws_supply_plans_repository.h"

#include <memory>

// The supply-plan screen's operations. A stock's positions are read in one
// request of at most 1000, a position's substitutions (cancelled ones
// included) in one of at most 100; `total` tells when there are more.
class WsSupplyPlansUseCases {
public:
    // No second page is requested, so positions beyond this number do not reach the caller.
    static constexpr int kPlanLimit = 1000;
    // Cancelled substitutions use up this limit too: 60 active and 50 cancelled ones make 110,
    // more than one reading returns.
    static constexpr int kSubstitutionLimit = 100;

    explicit WsSupplyPlansUseCases(std::shared_ptr<WsSupplyPlansRepository> repository);

    QCoro::Task<PaginatedSupplyPlans> listSupplyPlansPaginated(QString targetId);
    QCoro::Task<QString> createSupplyPlan(QString providerId, QString targetId, QString productId, QString plannedQty,
                                          std::optional<QString> note = std::nullopt,
                                          std::optional<QStringList> documentIds = std::nullopt);
    QCoro::Task<BatchResult> createSupplyPlanCSV(QString providerId, QString targetId, QByteArray data,
                                                 std::optional<QStringList> documentIds = std::nullopt);
    // Has no documentIds, unlike createSupplyPlan().
    QCoro::Task<QString> updateSupplyPlan(QString id, QString providerId, QString targetId, QString productId,
                                          QString plannedQty, std::optional<QString> note = std::nullopt);
    QCoro::Task<BatchResult> deleteSupplyPlanBatch(QStringList ids);
    QCoro::Task<PaginatedSubstitutions> listSubstitutions(QString planId);
    QCoro::Task<SupplyPlanSubstitution> createSubstitution(QString planId, QString substituteProductId,
                                                           QString qtyPlanned, QString qtySubstitute,
                                                           std::optional<QString> reason = std::nullopt,
                                                           std::optional<QStringList> documentIds = std::nullopt);
    QCoro::Task<SupplyPlanSubstitution> cancelSubstitution(QString id);

private:
    // Shared ownership keeps the repository alive at least as long as this object.
    std::shared_ptr<WsSupplyPlansRepository> _repository;
};
