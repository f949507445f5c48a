/*
 * Registers the program's services by type and connects the session singletons to them.
 * setServiceEndpoint comes first and prepares the channels; setupLocator then registers lazy
 * factories in layers, from token storage and clients through repositories to use cases, and each
 * object is built when it is first looked up. A call goes from a use case to its repository and on
 * to a client, where the authorized client wraps the base one and takes its tokens from the shared
 * token managers. The session services get callbacks that do their lookups when called, so
 * connecting them builds none of these objects.
 */
#include "shell/locator.h"
#include "shell/locator_directory.h"
#include "shell/locator_lookup.h"

#include "data/tokens/token_storage.h"
#include "app/navigation/navigation_service.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/client/grpc_api_client.h"
#include "data/account/token_pair_mappers.h"
#include "data/client/refreshing_api_client.h"
#include "data/account/auth_repository_impl.h"
#include "data/system/check_repository_impl.h"
#include "data/system/info_repository_impl.h"
#include "data/account/user_repository_impl.h"
#include "data/converter/vesper_repository_impl.h"
#include "data/issues/issues_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"
#include "domain/account/auth_use_cases.h"
#include "domain/system/check_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/account/user_use_cases.h"
#include "domain/converter/vesper_use_cases.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "data/documents/documents_repository_impl.h"
#include "data/stocks/ws_stocks_repository_impl.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "data/supply_plans/ws_supply_plans_repository_impl.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "data/reports/ws_reports_repository_impl.h"
#include "domain/reports/ws_reports_use_cases.h"
#include "app/session/auth_service.h"
#include "app/session/avatar_cache.h"
#include "app/session/session_check_service.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/frame/session_expired_dialog.h"
#include "ui/kit/kit_dialog_runner.h"
#include "screens/support/issue_list_controller.h"
#include "data/billing/billing_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// A static inside the function is made at its first use, so it does not depend on the order in
// which other files' globals are set up. The reference lets setServiceEndpoint write to it.
ServiceEndpoint& endpointSetting()
{
    static ServiceEndpoint e;
    return e;
}

// The channel maker of the service endpoint, or what stops it being made
// (an extra CA file that cannot be read), which the client's creation then
// reports.
struct BaseChannels {
    // Left null when `failure` is set, so `failure` has to be checked before the maker is used.
    GrpcChannelMaker maker;
    std::exception_ptr failure;
};

// An empty target selects the production maker and leaves the CA file unused. An exception is
// caught and kept as a value, so setting the endpoint does not throw for it; the base client's
// factory throws it again later.
BaseChannels makeBaseChannels(const ServiceEndpoint& e)
{
    try {
        return {e.target.isEmpty() ? GrpcChannelFactory::productionMaker()
                                   : GrpcChannelFactory::endpointMaker(e.target, e.caFile),
                nullptr};
    } catch (...) {
        return {nullptr, std::current_exception()};
    }
}

// Made when the endpoint is set, the first thing the program does, so the
// first channel is ready by the time the start-up asks for it.
struct PreparedChannels {
    // The endpoint these channels were made for, which takeBaseChannels compares with the current
    // setting.
    ServiceEndpoint endpoint;
    BaseChannels channels;
};

// Empty until setServiceEndpoint has run, and empty again once takeBaseChannels has taken the
// entry.
std::optional<PreparedChannels>& preparedChannels()
{
    static std::optional<PreparedChannels> prepared;
    return prepared;
}

// Hands out the prepared channels once. They are used only when target and CA file both match the
// current setting; with nothing prepared, or on a second call, new ones are made on the spot.
BaseChannels takeBaseChannels()
{
    const ServiceEndpoint& e = endpointSetting();
    std::optional<PreparedChannels> prepared = std::exchange(preparedChannels(), std::nullopt);
    if (prepared && prepared->endpoint.target == e.target && prepared->endpoint.caFile == e.caFile) {
        return std::move(prepared->channels);
    }
    return makeBaseChannels(e);
}

// Builds the client that adds tokens and their renewal to the base client. The callbacks hold the
// token managers by shared pointer, so these live at least as long as the callbacks do.
std::shared_ptr<ApiClient> makeAuthorizedClient()
{
    auto inner = lookup<ApiClient>(LocatorNames::baseClient);
    auto tokens = lookup<AuthTokenManager>();
    auto wsTokens = lookup<WsTokenManager>();
    return std::make_shared<RefreshingApiClient>(
        inner,
        // readTokens: the global pair, from memory.
        [tokens]() -> std::optional<TokenPairModel> {
            // The cached pair belongs to the manager, so the client gets a converted copy of it;
            // no pair gives nullopt.
            const auto& pair = tokens->cached();
            return pair ? std::optional<TokenPairModel>(toModel(*pair)) : std::nullopt;
        },
        // saveTokens
        [tokens](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
        // clearTokens: both pairs.
        [tokens, wsTokens] {
            // The managers are passed to the inner coroutine as parameters and not captured.
            // Parameters are kept in the coroutine's own frame until it ends, while captures would
            // live in the lambda object, a temporary that is gone once the call expression has
            // ended, and the code after the co_await would read freed memory.
            return [](std::shared_ptr<AuthTokenManager> tokens,
                      std::shared_ptr<WsTokenManager> wsTokens) -> QCoro::Task<void> {
                co_await tokens->clear();
                wsTokens->clear();
            }(tokens, wsTokens);
        },
        // onSessionExpired
        [](bool silent) -> QCoro::Task<void> { co_await AuthService::instance().handleSessionExpired(silent); },
        // readWsTokens
        [wsTokens]() { return wsTokens->cachedModel(); },
        // saveWsTokens: memory only.
        [wsTokens](TokenPairModel pair) {
            // The pair is saved before the function returns; the empty coroutine after it only
            // supplies the task that the callback's type asks for.
            wsTokens->save(toDomain(pair));
            return []() -> QCoro::Task<void> { co_return; }();
        },
        // The sign-in and the workspace session a call is made in.
        &SessionScope::current);
}

// The session services reach the registry, the dialogs and the navigator
// through what is handed in here; nothing is built until first used.
void wireSessionServices()
{
    AuthService& auth = AuthService::instance();
    // ensureBuilt may be called as often as needed, since setupLocator returns at once when
    // AuthUseCases is registered. The other entries look their object up at each call, so the
    // service keeps no pointer of its own here.
    auth.setRegistry({
        .ensureBuilt = [] { setupLocator(); },
        .authUseCases = [] { return lookup<AuthUseCases>(); },
        .infoUseCases = [] { return lookup<InfoUseCases>(); },
        .userUseCases = [] { return lookup<UserUseCases>(); },
        .convertGrpcError = &apiExceptionFromGrpc,
    });
    // The user's own sign-out on the service; it clears the saved pair
    // whatever the service answers.
    auth.setEndSessionAction([]() -> QCoro::Task<void> {
        // Held in a local variable so that the object lives until the awaited call has ended. The
        // lambda captures nothing, so its coroutine does not depend on the lambda object either.
        const std::shared_ptr<AuthUseCases> useCases = lookup<AuthUseCases>();
        co_await useCases->logout();
    });
    auth.setSessionExpiredPresenter([]() -> QCoro::Task<void> { co_await showSessionExpiredDialog(); });
    auth.setSessionWindowsCloser([] { KitDialogRunner::closeAll(); });
    // The issue lists kept in the controller registry belong to the session:
    // sign-out and expiry discard them before the user's id goes.
    QObject::connect(&auth, &AuthService::sessionEnding, &auth, [] { IssueListController::disposeCachedInstances(); });
    // The navigator is asked for at each call because there may be none; the route change is then
    // dropped.
    auth.setNavigator([](const QString& route) {
        if (NavigationService* nav = NavigationService::instance()) {
            nav->replaceAllNamed(route);
        }
    });

    SessionCheckService::instance().setBackend({
        .readTokens = []() -> std::optional<TokenPair> { return lookup<AuthTokenManager>()->cached(); },
        .validAccessToken = [](QString accessToken) -> QCoro::Task<bool> {
            // The check goes through the authorized client, although the token to be checked is
            // passed in explicitly.
            const std::shared_ptr<ApiClient> client = lookup<ApiClient>(LocatorNames::authorizedClient);
            const bool valid = co_await client->validAccessToken(accessToken);
            co_return valid;
        },
        .convertGrpcError = &apiExceptionFromGrpc,
    });

    WorkspaceSessionService::instance().setBackend({
        .getAclWsInfo = []() -> QCoro::Task<QList<AclRole>> {
            const std::shared_ptr<InfoUseCases> info = lookup<InfoUseCases>();
            co_return co_await info->getAclWsInfo();
        },
        .currentUserId = []() -> QCoro::Task<QString> {
            const std::shared_ptr<UserUseCases> users = lookup<UserUseCases>();
            // The whole user is fetched, but only the id is passed on.
            const User user = co_await users->getCurrentUser();
            co_return user.id;
        },
        .listMembers = [](QString workspaceId, int page,
                          int limit) -> QCoro::Task<WorkspaceSessionService::MemberPage> {
            const std::shared_ptr<WorkspaceUseCases> workspaces = lookup<WorkspaceUseCases>();
            // The order of arguments differs between the two sides: the backend takes workspace,
            // page, limit and the use case takes limit, workspace, page. Page 2 with a limit of 50
            // becomes listMembers(50, workspaceId, 2). Both numbers are ints, so the compiler
            // would not notice a swap.
            const PaginatedMembers members = co_await workspaces->listMembers(limit, workspaceId, page);
            // Each member is cut down to user id and role mask. totalPages goes along so that the
            // caller can tell whether there are more pages to ask for.
            WorkspaceSessionService::MemberPage reply;
            reply.totalPages = members.totalPages;
            for (const WorkspaceMember& m : members.items) {
                reply.items.append({m.userId, m.acl});
            }
            co_return reply;
        },
        .disconnect = []() -> QCoro::Task<void> {
            const std::shared_ptr<WorkspaceUseCases> workspaces = lookup<WorkspaceUseCases>();
            co_await workspaces->disconnect();
        },
        .afterDisconnect = [] {
            // The notice comes first and does not depend on the navigator; without one, the notice
            // is all that happens.
            AppTooltipNotifier::instance().showResolved(
                {AppMessageStatus::info, Translator::translate(TR_KEY("ws_disconnect")), TR_KEY("ws_disconnect")});
            if (NavigationService* nav = NavigationService::instance()) {
                nav->replaceAllNamed(QStringLiteral("/app/workspace/list"));
            }
        },
    });

    // Without it a failed call reaches the message resolver without its
    // HTTP status.
    AppMessageResolver::instance().setGrpcErrorConverter(&apiExceptionFromGrpc);
}

} // namespace

// Has to run before setupLocator, which takes the prepared channels while registering the base
// client. A later call changes what serviceEndpoint() returns, but not the channels that client
// was registered with. When called twice before that, the second endpoint replaces the first.
void setServiceEndpoint(const ServiceEndpoint& endpoint)
{
    endpointSetting() = endpoint;
    preparedChannels() = PreparedChannels{endpoint, makeBaseChannels(endpoint)};
}

// Returns a default-made endpoint as long as none has been set.
const ServiceEndpoint& serviceEndpoint()
{
    return endpointSetting();
}

void setupLocator()
{
    ServiceLocator& r = getIt();
    // A second call stops here, so the factories are registered once and the session services are
    // wired once.
    if (r.isRegistered<AuthUseCases>()) {
        return;
    }
    // 1-5: token storage, token managers, the two service clients.
    r.registerLazySingleton<TokenStorage>([] { return std::shared_ptr<TokenStorage>(createTokenStorage()); });
    // One manager is shared by the authorized client and the repositories, so a pair saved by one
    // of them is seen by the others.
    r.registerLazySingleton<AuthTokenManager>(
        [] { return std::make_shared<AuthTokenManager>(lookup<TokenStorage>()); });
    r.registerLazySingleton<WsTokenManager>([] {
        // The workspace manager is a view on the global one, which the
        // registry keeps for the life of the process.
        auto owner = lookup<AuthTokenManager>();
        // WsTokenManager is given the global manager by reference, which does not keep it alive.
        // The deleter's captured `owner` does, so the global manager cannot go before the
        // workspace one.
        return std::shared_ptr<WsTokenManager>(new WsTokenManager(*owner), [owner](WsTokenManager* p) { delete p; });
    });
    // The maker's first channel is being made, and starts to connect, on a
    // thread of its own while the start-up goes on.
    r.registerLazySingleton<ApiClient>(
        [channels = takeBaseChannels()]() -> std::shared_ptr<ApiClient> {
            // The channels were taken when this factory was registered, but a failure in making
            // them surfaces only here, when the base client is first looked up. Looking up the
            // authorized client meets it too, since that one is built on the base client.
            if (channels.failure) {
                std::rethrow_exception(channels.failure);
            }
            return std::make_shared<GrpcApiClient>(channels.maker);
        },
        LocatorNames::baseClient);
    // Both clients are registered under the type ApiClient and told apart by name alone, so a
    // lookup has to name the one it means.
    r.registerLazySingleton<ApiClient>(makeAuthorizedClient, LocatorNames::authorizedClient);

    // 6-25: repositories.
    r.registerLazySingleton<AuthRepository>([] {
        // Works on the base client, outside the token renewal of the authorized one, and so gets
        // its own callback to the same session-expired handler.
        return std::make_shared<AuthRepositoryImpl>(
            lookup<ApiClient>(LocatorNames::baseClient), lookup<AuthTokenManager>(),
            [](bool silent) -> QCoro::Task<void> { co_await AuthService::instance().handleSessionExpired(silent); });
    });
    r.registerLazySingleton<AvatarCache>([] { return std::make_shared<AvatarCache>(); });
    r.registerLazySingleton<UserRepository>([] {
        return std::make_shared<UserRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                    lookup<AuthTokenManager>(), lookup<AvatarCache>());
    });
    // This repository and the next one need no token manager and use the base client.
    r.registerLazySingleton<InfoRepository>(
        [] { return std::make_shared<InfoRepositoryImpl>(lookup<ApiClient>(LocatorNames::baseClient)); });
    r.registerLazySingleton<CheckRepository>(
        [] { return std::make_shared<CheckRepositoryImpl>(lookup<ApiClient>(LocatorNames::baseClient)); });
    r.registerLazySingleton<BillingRepository>([] {
        return std::make_shared<BillingRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                       lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<WorkspaceRepository>([] {
        // The one repository here that gets both clients and both token managers.
        // SessionScope::current is passed as a function, so the scope can be asked for at the time
        // of a call and is not fixed at construction.
        return std::make_shared<WorkspaceRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                         lookup<ApiClient>(LocatorNames::baseClient),
                                                         lookup<AuthTokenManager>(), lookup<WsTokenManager>(),
                                                         &SessionScope::current);
    });
    // From here to the reports repository the pattern is the same: the authorized client for the
    // calls and the global token manager beside it.
    r.registerLazySingleton<IssuesRepository>([] {
        return std::make_shared<IssuesRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                      lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<NotificationsRepository>([] {
        return std::make_shared<NotificationsRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                             lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<VesperRepository>([] {
        return std::make_shared<VesperRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                      lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<DocumentsRepository>([] {
        return std::make_shared<DocumentsRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                         lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<WsStocksRepository>([] {
        return std::make_shared<WsStocksRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                        lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<WsSupplyPlansRepository>([] {
        return std::make_shared<WsSupplyPlansRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                             lookup<AuthTokenManager>());
    });
    r.registerLazySingleton<WsReportsRepository>([] {
        return std::make_shared<WsReportsRepositoryImpl>(lookup<ApiClient>(LocatorNames::authorizedClient),
                                                         lookup<AuthTokenManager>());
    });

    // 26-44: use cases, each over its one repository. AuthUseCases comes
    // last here: it marks the registry as complete.
    r.registerLazySingleton<UserUseCases>([] { return std::make_shared<UserUseCases>(lookup<UserRepository>()); });
    r.registerLazySingleton<InfoUseCases>([] { return std::make_shared<InfoUseCases>(lookup<InfoRepository>()); });
    r.registerLazySingleton<CheckUseCases>(
        [] { return std::make_shared<CheckUseCases>(lookup<CheckRepository>()); });
    r.registerLazySingleton<BillingUseCases>(
        [] { return std::make_shared<BillingUseCases>(lookup<BillingRepository>()); });
    r.registerLazySingleton<WorkspaceUseCases>(
        [] { return std::make_shared<WorkspaceUseCases>(lookup<WorkspaceRepository>()); });
    r.registerLazySingleton<IssuesUseCases>(
        [] { return std::make_shared<IssuesUseCases>(lookup<IssuesRepository>()); });
    r.registerLazySingleton<NotificationsUseCases>(
        [] { return std::make_shared<NotificationsUseCases>(lookup<NotificationsRepository>()); });
    r.registerLazySingleton<VesperUseCases>(
        [] { return std::make_shared<VesperUseCases>(lookup<VesperRepository>()); });
    r.registerLazySingleton<DocumentsUseCases>(
        [] { return std::make_shared<DocumentsUseCases>(lookup<DocumentsRepository>()); });
    // Looking up one use case builds the whole chain below it on first use: here the stocks
    // repository, then the authorized client, then the base client and the token managers. The
    // factories do their lookups when they run, so the order of registration does not matter to
    // them.
    r.registerLazySingleton<WsStocksUseCases>(
        [] { return std::make_shared<WsStocksUseCases>(lookup<WsStocksRepository>()); });
    r.registerLazySingleton<WsSupplyPlansUseCases>(
        [] { return std::make_shared<WsSupplyPlansUseCases>(lookup<WsSupplyPlansRepository>()); });
    r.registerLazySingleton<WsReportsUseCases>(
        [] { return std::make_shared<WsReportsUseCases>(lookup<WsReportsRepository>()); });
    // TODO(use cases): Root, Orgs, Units, Products, Billing, Workspace,
    // WsOrgs, WsStocks, WsSupplyPlans, WsUnits, WsReports, Vesper,
    // Documents, Notifications, Issues.
    registerDirectoryServices(r);
    // The check at the top of setupLocator looks for this type, so it stays the last registration:
    // once it is there, the ones before it are there too.
    r.registerLazySingleton<AuthUseCases>([] {
        // The sign-in use cases look the user repository up first, so it
        // exists before the session is restored.
        lookup<UserRepository>();
        return std::make_shared<AuthUseCases>(lookup<AuthRepository>());
    });

    // Comes after AuthUseCases is registered, so an ensureBuilt call made from here on returns at
    // once and does not start the set-up again.
    wireSessionServices();
}
