#pragma once

// A check shared by the forms that look an organisation up by its INN
// (product, stock and supply-plan forms).

#include "support/coro.h"

#include "orgs_state.h"

#include <QString>

#include <gtest/gtest.h>

#include <utility>

// The form closed while the organisation was being refreshed from the
// registry: the lookup stops there, answering nothing, instead of reading
// the record on behalf of a controller that is gone.
template <typename Controller, typename Services, typename Service>
void expectOrgLookupStopsWithItsController(Service &service, const Services &services)
{
    service.state().template with<testservice::OrgsState>([](testservice::OrgsState &o) {
        morlan::Org known;
        known.set_inn("7701234567"); // also in the registry
        o.directory["7701234567"] = known;
    });
    auto *c = new Controller(services);
    service.recorder().clear();
    auto lookup = c->fetchOrgData(QStringLiteral("7701234567"));
    delete c;
    EXPECT_FALSE(morlan::test::runSync(std::move(lookup)).has_value());
    EXPECT_EQ(service.recorder().count("/morlan.OrgsService/FetchUpdate"), 1u);
    EXPECT_EQ(service.recorder().count("/morlan.OrgsService/Get"), 0u);
}
