// The policy table against the schema's services and the rules by which
// each service's operations are authorised.

#include "data/client/refreshing_api_client_policy_table.h"

#include "auth.pb.h"
#include "billing.pb.h"
#include "check.pb.h"
#include "documents.pb.h"
#include "info.pb.h"
#include "issues.pb.h"
#include "legal.pb.h"
#include "notifications.pb.h"
#include "orgs.pb.h"
#include "root.pb.h"
#include "units.pb.h"
#include "user.pb.h"
#include "vesper.pb.h"
#include "workspaces.pb.h"
#include "ws_orgs.pb.h"
#include "ws_products.pb.h"
#include "ws_reports.pb.h"
#include "ws_stocks.pb.h"
#include "ws_supply_plans.pb.h"
#include "ws_units.pb.h"

#include <google/protobuf/descriptor.h>

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace {

using google::protobuf::Descriptor;

// One message of each file with a service; it keeps the file's descriptor
// linked in.
const Descriptor *(*const kServiceFiles[])() = {
    &morlan::LoginRequest::descriptor,        &morlan::BillingPlan::descriptor,
    &morlan::HealthRequest::descriptor,       &morlan::DocumentMessage::descriptor,
    &morlan::GetAclInfoRequest::descriptor,   &morlan::Issue::descriptor,
    &morlan::GetCurrentBundleRequest::descriptor, &morlan::BroadcastTemplate::descriptor,
    &morlan::Org::descriptor,                 &morlan::CreateUserRequest::descriptor,
    &morlan::UnitItem::descriptor,            &morlan::GetCurrentUserRequest::descriptor,
    &morlan::VesperConvertRequest::descriptor, &morlan::Workspace::descriptor,
    &morlan::WsOrg::descriptor,               &morlan::WsProduct::descriptor,
    &morlan::ReportManufacturer::descriptor,  &morlan::StockMessage::descriptor,
    &morlan::SupplyPlanFullMessage::descriptor, &morlan::WsUnit::descriptor,
};

// The policy of a service's method by the rules of the service client: the
// operations without a token are passed on; a few workspace methods deviate
// from their service's rule.
RetryPolicy expectedPolicy(const QString &service, const QString &method) {
    // The sets in this function do not overlap and each service matches one branch, so the order
    // of the checks does not matter. A service added to the schema has to be entered in one of
    // them, or it falls through to the failure at the end.
    static const QSet<QString> globalToken = {
        QStringLiteral("UserService"),  QStringLiteral("RootService"),   QStringLiteral("BillingService"),
        QStringLiteral("OrgsService"),  QStringLiteral("UnitsService"),  QStringLiteral("IssuesService"),
        QStringLiteral("NotificationsService"), QStringLiteral("VesperService")};
    static const QSet<QString> workspaceData = {
        QStringLiteral("WsOrgsService"), QStringLiteral("WsProductsService"), QStringLiteral("WsStocksService"),
        QStringLiteral("WsSupplyPlansService"), QStringLiteral("DocumentsService")};

    if (service == QLatin1String("AuthService")) {
        // These are the exceptions within the service: a method not listed here is expected to be
        // forwarded. A new AuthService method that needs a token therefore has to be added to this
        // set.
        static const QSet<QString> withToken = {QStringLiteral("Logout"), QStringLiteral("LogoutWs"),
                                                QStringLiteral("ValidAccessToken")};
        return withToken.contains(method) ? RetryPolicy::AuthRetry : RetryPolicy::Forward;
    }
    if (service == QLatin1String("InfoService") || service == QLatin1String("CheckService") ||
        service == QLatin1String("LegalService"))
        return RetryPolicy::Forward;
    if (globalToken.contains(service))
        return RetryPolicy::AuthRetry;
    // Retry runs with the workspace pair while one is held and falls back to the global pair
    // otherwise, whereas WsRetry fails before sending anything when there is no workspace pair.
    if (workspaceData.contains(service))
        return RetryPolicy::Retry;
    if (service == QLatin1String("WsReportsService"))
        return RetryPolicy::WsRetry;
    // The choice depends on the method here: "WsUnitsService.Delete" gives WsRetry, while any
    // other method of the service gives Retry.
    if (service == QLatin1String("WsUnitsService"))
        return method == QLatin1String("Delete") ? RetryPolicy::WsRetry : RetryPolicy::Retry;
    if (service == QLatin1String("WorkspaceService")) {
        if (method == QLatin1String("Disconnect"))
            return RetryPolicy::Retry;
        if (method == QLatin1String("AddMemberByEmail"))
            return RetryPolicy::WsRetry;
        // Methods not named above work with the global pair, so a new WorkspaceService method is
        // expected to be AuthRetry unless it gets its own line.
        return RetryPolicy::AuthRetry;
    }
    // The failure is recorded without leaving the function, which still has to return a value. The
    // test fails even if the row's policy happens to equal the Forward returned below.
    ADD_FAILURE() << "service without a rule: " << service.toStdString();
    return RetryPolicy::Forward;
}

} // namespace

TEST(RefreshingApiClientPolicyTable, CoversEveryRpcOfTheSchemaOnceOrTwice) {
    // Counting rows per RPC, rather than collecting names in a set, is what lets the last check
    // tell a duplicate row from a single one.
    QMap<QString, int> rowsPerRpc;
    for (const auto &row : RefreshingApiClientPolicyTable::rows())
        ++rowsPerRpc[row.rpc];

    QSet<QString> schemaRpcs;
    for (auto anchor : kServiceFiles) {
        const auto *file = anchor()->file();
        // The loop reads only service 0, so a second service in a file would go unchecked, and a
        // file without one would make the access below invalid. The assertion stops the test in
        // both cases.
        ASSERT_EQ(file->service_count(), 1) << file->name();
        const auto *service = file->service(0);
        // The service's short name is used, without its package, because the table writes its RPCs
        // as "WsProductsService.SetActive".
        for (int i = 0; i < service->method_count(); ++i)
            schemaRpcs.insert(QString::fromStdString(service->name() + "." + service->method(i)->name()));
    }
    // A fixed total catches a service missing from kServiceFiles, which the comparisons below
    // could not notice if the table lacked its rows too.
    ASSERT_EQ(schemaRpcs.size(), 260);

    for (const QString &rpc : schemaRpcs)
        EXPECT_TRUE(rowsPerRpc.contains(rpc)) << "no operation for " << rpc.toStdString();
    // The loop above finds RPCs without a row; this one finds rows whose RPC is misspelled or gone
    // from the schema.
    for (auto it = rowsPerRpc.cbegin(); it != rowsPerRpc.cend(); ++it) {
        EXPECT_TRUE(schemaRpcs.contains(it.key())) << "not an RPC of the schema: " << it.key().toStdString();
        // Activation and deactivation of products share their RPCs.
        const bool shared = it.key() == QLatin1String("WsProductsService.SetActive") ||
                            it.key() == QLatin1String("WsProductsService.SetActiveBatch");
        EXPECT_EQ(it.value(), shared ? 2 : 1) << it.key().toStdString();
    }
}

TEST(RefreshingApiClientPolicyTable, EveryOperationHasItsServicesPolicy) {
    const auto &rows = RefreshingApiClientPolicyTable::rows();
    // The 260 RPCs give 262 rows: 258 have one row each and the two shared ones have two each.
    ASSERT_EQ(rows.size(), 262);

    QSet<QString> names;
    QMap<RetryPolicy, int> perPolicy;
    for (const auto &row : rows) {
        EXPECT_TRUE(!names.contains(row.operation)) << "twice: " << row.operation.toStdString();
        names.insert(row.operation);
        const QStringList parts = row.rpc.split(QLatin1Char('.'));
        // Both parts are indexed below, so a name without exactly one dot has to end the test
        // here.
        ASSERT_EQ(parts.size(), 2) << row.rpc.toStdString();
        EXPECT_EQ(row.policy, expectedPolicy(parts[0], parts[1]))
            << row.operation.toStdString() << " (" << row.rpc.toStdString() << ") has "
            << RefreshingApiClientPolicyTable::policyName(row.policy).toStdString();
        // The lookup by name must agree with the row itself; an operation it does not find yields
        // an empty optional, which equals no policy.
        EXPECT_EQ(RefreshingApiClientPolicyTable::policyOf(row.operation), row.policy);
        ++perPolicy[row.policy];
    }
    // The four totals add up to the 262 rows: 145 + 84 + 21 + 12. A new operation changes one of
    // them as well as the row count.
    EXPECT_EQ(perPolicy[RetryPolicy::AuthRetry], 145);
    EXPECT_EQ(perPolicy[RetryPolicy::Retry], 84);
    EXPECT_EQ(perPolicy[RetryPolicy::WsRetry], 21);
    EXPECT_EQ(perPolicy[RetryPolicy::Forward], 12);
}

TEST(RefreshingApiClientPolicyTable, TheTwelveOperationsWithoutTokenAreForwarded) {
    const QStringList forwarded = {
        QStringLiteral("login"),        QStringLiteral("register"),     QStringLiteral("refreshToken"),
        QStringLiteral("verifyEmail"),  QStringLiteral("resendVerificationEmail"),
        QStringLiteral("requestPasswordReset"), QStringLiteral("oauthStart"), QStringLiteral("oauthComplete"),
        QStringLiteral("getAclInfo"),   QStringLiteral("getAclWsInfo"), QStringLiteral("health"),
        QStringLiteral("getCurrentLegalBundle")};
    QStringList inTable;
    for (const auto &row : RefreshingApiClientPolicyTable::rows()) {
        if (row.policy == RetryPolicy::Forward)
            inTable.append(row.operation);
    }
    // Compared as sets, since the order of rows does not matter. An operation forwarded by mistake
    // fails this just as a missing one does.
    EXPECT_EQ(QSet<QString>(inTable.begin(), inTable.end()), QSet<QString>(forwarded.begin(), forwarded.end()));
    // An unknown name yields no policy at all, not a default one.
    EXPECT_EQ(RefreshingApiClientPolicyTable::policyOf(QStringLiteral("noSuchOperation")), std::nullopt);
}
