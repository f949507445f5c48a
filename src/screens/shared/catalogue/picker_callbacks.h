#pragma once

#include "domain/orgs/org.h"
#include "domain/units/paginated_units.h"
#include "screens/shared/directory/manufacturer_contacts.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

// Data access of the product form's manufacturer panels, supplied by the
// screen that opens the form (the product list, the stock and supply-plan
// screens). fetchOrgData is the card's refresh from the outside registry
// and nothing else; the contact dialogs come from ManufacturerContacts.
struct ManufacturerCallbacks {
    std::function<QCoro::Task<std::optional<Org>>(QString inn)> fetchOrgData;
    std::function<QCoro::Task<bool>(Org org)> updateOrg;
    std::function<QCoro::Task<QList<Org>>(QString query)> searchOrgs;
    OrgContactOpeners contacts;
};

// Data access of the product form's unit panels. fetchPage reports its own
// failures and then gives an empty page. saveUnitData stores the changed
// unit set of the product being edited; create-mode callers pass one that
// answers true at once.
struct UnitCallbacks {
    std::function<QCoro::Task<PaginatedUnits>(int page, int limit, std::optional<QString> search)> fetchPage;
    std::function<QCoro::Task<bool>(QWidget* context, QString name, UnitData data)> saveUnitData;
};
