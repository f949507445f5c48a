/*
 * Joins the twenty service interfaces into one abstract class and their operation lists into one
 * macro. The base list and the macro must name the same services. A base missing from the macro
 * leaves its pure virtual methods without overrides in a client that declares from the macro, so
 * that client stays abstract; a macro entry without its base fails to compile, because override
 * finds nothing to override. Two services cannot both list an operation with the same name and
 * parameters, since the joined list would declare it twice in one class.
 */
#pragma once

#include "data/client/auth_api_client.h"
#include "data/client/user_api_client.h"
#include "data/client/root_api_client.h"
#include "data/client/info_api_client.h"
#include "data/client/check_api_client.h"
#include "data/client/legal_api_client.h"
#include "data/client/billing_api_client.h"
#include "data/client/orgs_api_client.h"
#include "data/client/units_api_client.h"
#include "data/client/products_api_client.h"
#include "data/client/documents_api_client.h"
#include "data/client/issues_api_client.h"
#include "data/client/notifications_api_client.h"
#include "data/client/vesper_api_client.h"
#include "data/client/workspace_api_client.h"
#include "data/client/ws_orgs_api_client.h"
#include "data/client/ws_stocks_api_client.h"
#include "data/client/ws_supply_plans_api_client.h"
#include "data/client/ws_units_api_client.h"
#include "data/client/ws_reports_api_client.h"

// Every operation of every service, for the implementations of ApiClient.
#define MORLAN_API_CLIENT_OPERATIONS(OP) \
    MORLAN_AUTH_API_OPERATIONS(OP) \
    MORLAN_USER_API_OPERATIONS(OP) \
    MORLAN_ROOT_API_OPERATIONS(OP) \
    MORLAN_INFO_API_OPERATIONS(OP) \
    MORLAN_CHECK_API_OPERATIONS(OP) \
    MORLAN_LEGAL_API_OPERATIONS(OP) \
    MORLAN_BILLING_API_OPERATIONS(OP) \
    MORLAN_ORGS_API_OPERATIONS(OP) \
    MORLAN_UNITS_API_OPERATIONS(OP) \
    MORLAN_PRODUCTS_API_OPERATIONS(OP) \
    MORLAN_DOCUMENTS_API_OPERATIONS(OP) \
    MORLAN_ISSUES_API_OPERATIONS(OP) \
    MORLAN_NOTIFICATIONS_API_OPERATIONS(OP) \
    MORLAN_VESPER_API_OPERATIONS(OP) \
    MORLAN_WORKSPACE_API_OPERATIONS(OP) \
    MORLAN_WS_ORGS_API_OPERATIONS(OP) \
    MORLAN_WS_STOCKS_API_OPERATIONS(OP) \
    MORLAN_WS_SUPPLY_PLANS_API_OPERATIONS(OP) \
    MORLAN_WS_UNITS_API_OPERATIONS(OP) \
    MORLAN_WS_REPORTS_API_OPERATIONS(OP)

// The one interface through which the program reaches the service: one
// asynchronous operation per RPC. Implemented by GrpcApiClient and by
// RefreshingApiClient, a decorator around it.
class ApiClient : public AuthApiClient,
                  public UserApiClient,
                  public RootApiClient,
                  public InfoApiClient,
                  public CheckApiClient,
                  public LegalApiClient,
                  public BillingApiClient,
                  public OrgsApiClient,
                  public UnitsApiClient,
                  public ProductsApiClient,
                  public DocumentsApiClient,
                  public IssuesApiClient,
                  public NotificationsApiClient,
                  public VesperApiClient,
                  public WorkspaceApiClient,
                  public WsOrgsApiClient,
                  public WsStocksApiClient,
                  public WsSupplyPlansApiClient,
                  public WsUnitsApiClient,
                  public WsReportsApiClient {
public:
    // Overrides the virtual destructors of the bases, so deleting a client through a pointer to
    // ApiClient, AuthApiClient or BillingApiClient runs the destructor of the implementation,
    // which releases its connection and other members.
    ~ApiClient() override = default;
};
