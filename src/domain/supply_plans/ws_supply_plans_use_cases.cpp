/*
 * Forwards each operation to the repository and returns the repository's task itself, without a
 * coroutine of its own, so whoever awaits it gets the result or the exception directly. The list
 * operations also fill in arguments: they fix the limit and leave paging, search and sorting
 * unset. The only state is the shared repository pointer, which every call dereferences, so it
 * must not be null.
 */
#include "domain/supply_plans/ws_supply_plans_use_cases.h"

WsSupplyPlansUseCases::WsSupplyPlansUseCases(std::shared_ptr<WsSupplyPlansRepository> repository)
    : _repository(std::move(repository)) {}

QCoro::Task<PaginatedSupplyPlans> WsSupplyPlansUseCases::listSupplyPlansPaginated(QString targetId) {
    // The four std::nullopt stand for page, search, sortBy and sortOrder. With kPlanLimit at 1000,
    // a reply of 1000 items and a total of 1200 makes isIncomplete() true.
    return _repository->listSupplyPlansPaginated(targetId, kPlanLimit, std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt);
}

QCoro::Task<QString> WsSupplyPlansUseCases::createSupplyPlan(QString providerId, QString targetId, QString productId,
                                                             QString plannedQty, std::optional<QString> note,
                                                             std::optional<QStringList> documentIds) {
    // An absent note or document list goes on as std::nullopt, not as an empty value, so the
    // repository can tell the two apart.
    return _repository->createSupplyPlan(providerId, targetId, productId, plannedQty, note, documentIds);
}

QCoro::Task<BatchResult> WsSupplyPlansUseCases::createSupplyPlanCSV(QString providerId, QString targetId,
                                                                    QByteArray data,
                                                                    std::optional<QStringList> documentIds) {
    // The bytes go on unparsed; whatever is wrong in them can only show up through the
    // repository's reply.
    return _repository->createSupplyPlanCSV(providerId, targetId, data, documentIds);
}

QCoro::Task<QString> WsSupplyPlansUseCases::updateSupplyPlan(QString id, QString providerId, QString targetId,
                                                             QString productId, QString plannedQty,
                                                             std::optional<QString> note) {
    return _repository->updateSupplyPlan(id, providerId, targetId, productId, plannedQty, note);
}

QCoro::Task<BatchResult> WsSupplyPlansUseCases::deleteSupplyPlanBatch(QStringList ids) {
    return _repository->deleteSupplyPlanBatch(ids);
}

QCoro::Task<PaginatedSubstitutions> WsSupplyPlansUseCases::listSubstitutions(QString planId) {
    // `true` is includeCancelled. The five std::nullopt stand for page, search, sortBy, sortOrder
    // and targetId, so the position is picked by planId alone.
    return _repository->listSubstitutions(planId, true, kSubstitutionLimit, std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt);
}

QCoro::Task<SupplyPlanSubstitution> WsSupplyPlansUseCases::createSubstitution(QString planId,
                                                                              QString substituteProductId,
                                                                              QString qtyPlanned,
                                                                              QString qtySubstitute,
                                                                              std::optional<QString> reason,
                                                                              std::optional<QStringList> documentIds) {
    return _repository->createSubstitution(planId, substituteProductId, qtyPlanned, qtySubstitute, reason,
                                           documentIds);
}

QCoro::Task<SupplyPlanSubstitution> WsSupplyPlansUseCases::cancelSubstitution(QString id) {
    return _repository->cancelSubstitution(id);
}
