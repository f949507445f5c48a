#include "service_registry.h"

#include "auth_service.h"
#include "check_service.h"
#include "info_service.h"
#include "issues_service.h"
#include "legal_service.h"
#include "notifications_service.h"
#include "user_service.h"
#include "workspace_service.h"
#include "billing_service.h"
#include "vesper_service.h"
#include "ws_stocks_service.h"
#include "documents_service.h"
#include "ws_supply_plans_service.h"
#include "ws_reports_service.h"
#include "units_service.h"
#include "ws_units_service.h"
#include "orgs_service.h"
#include "products_service.h"
#include "ws_orgs_service.h"
#include "root_service.h"

namespace testservice {

std::vector<std::unique_ptr<grpc::Service>> createServices(ServiceHost& host)
{
    std::vector<std::unique_ptr<grpc::Service>> services;
    services.push_back(std::make_unique<CheckService>(host));
    services.push_back(std::make_unique<LegalService>(host));
    services.push_back(std::make_unique<UserService>(host));
    services.push_back(std::make_unique<AuthService>(host));
    services.push_back(std::make_unique<InfoService>(host));
    services.push_back(std::make_unique<WorkspaceService>(host));
    services.push_back(std::make_unique<BillingService>(host));
    services.push_back(std::make_unique<IssuesService>(host));
    services.push_back(std::make_unique<NotificationsService>(host));
    services.push_back(std::make_unique<VesperService>(host));
    services.push_back(std::make_unique<WsStocksService>(host));
    services.push_back(std::make_unique<DocumentsService>(host));
    services.push_back(std::make_unique<WsSupplyPlansService>(host));
    services.push_back(std::make_unique<WsReportsService>(host));
    services.push_back(std::make_unique<UnitsService>(host));
    services.push_back(std::make_unique<WsUnitsService>(host));
    services.push_back(std::make_unique<OrgsService>(host));
    services.push_back(std::make_unique<ProductsService>(host));
    services.push_back(std::make_unique<WsOrgsService>(host));
    services.push_back(std::make_unique<RootService>(host));
    return services;
}

} // namespace testservice
