#pragma once

#include "domain/orgs/org.h"
#include "domain/units/paginated_units.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

// Data access of the product form's manufacturer panels, supplied by the
// screen that opens the form (the product list, the stock and supply-plan
// screens).
struct ManufacturerCallbacks {
    std::function<QCoro::Task<std::optional<Org>>(QString inn)> fetchOrgData;
    std::function<QCoro::Task<bool>(Org org)> updateOrg;
    std::function<QCoro::Task<QList<Org>>(QString query)> searchOrgs;
    std::function<QCoro::Task<void>(QWidget* context, Org org)> openPhones;
    std::function<QCoro::Task<void>(QWidget* context, Org org)> openEmails;
    std::function<QCoro::Task<void>(QWidget* context, QString inn, int branchCount)> openBranches;
    std::function<QCoro::Task<void>(QWidget* context, QString inn, int bankAccountCount)> openBankAccounts;
};

// Data access of the product form's unit panels. fetchPage reports its own
// failures and then gives an empty page. saveUnitData stores the changed
// unit set of the product being edited; create-mode callers pass one that
// answers true at once.
struct UnitCallbacks {
    std::function<QCoro::Task<PaginatedUnits>(int page, int limit, std::optional<QString> search)> fetchPage;
    std::function<QCoro::Task<bool>(QWidget* context, QString name, UnitData data)> saveUnitData;
};
