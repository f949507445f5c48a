/*
 * Registers factories in two layers, use cases above repositories, and builds nothing itself. The
 * first lookup of a use case runs its factory, which looks up the repository, whose factory in
 * turn looks up the client and a token manager. The factories reach these through lookup(), which
 * goes to getIt() and not to the parameter, so the registry passed in has to be that same one.
 */
#include "shell/locator_directory.h"

#include "shell/locator.h"
#include "shell/locator_lookup.h"

#include "app/session/avatar_cache.h"
#include "data/admin/root_repository_impl.h"
#include "data/client/api_client.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/admin/root_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"

namespace {

// ApiClient is registered under several names, so the type alone does not pick an instance; all
// six repositories below share this one.
std::shared_ptr<ApiClient> authorizedClient()
{
    return lookup<ApiClient>(LocatorNames::authorizedClient);
}

} // namespace

// The order of the registrations is free, since a dependency only has to be registered by the time
// a factory first runs.
void registerDirectoryServices(ServiceLocator& r)
{
    // Repositories.
    r.registerLazySingleton<OrgsRepository>(
        [] { return std::make_shared<OrgsRepositoryImpl>(authorizedClient(), lookup<AuthTokenManager>()); });
    r.registerLazySingleton<UnitsRepository>(
        [] { return std::make_shared<UnitsRepositoryImpl>(authorizedClient(), lookup<AuthTokenManager>()); });
    // The token manager differs by repository: workspace units and products take WsTokenManager,
    // the other four AuthTokenManager, including WsOrgsRepository in spite of its prefix.
    r.registerLazySingleton<WsUnitsRepository>(
        [] { return std::make_shared<WsUnitsRepositoryImpl>(authorizedClient(), lookup<WsTokenManager>()); });
    r.registerLazySingleton<ProductsRepository>(
        [] { return std::make_shared<ProductsRepositoryImpl>(authorizedClient(), lookup<WsTokenManager>()); });
    r.registerLazySingleton<WsOrgsRepository>(
        [] { return std::make_shared<WsOrgsRepositoryImpl>(authorizedClient(), lookup<AuthTokenManager>()); });
    r.registerLazySingleton<RootRepository>([] {
        return std::make_shared<RootRepositoryImpl>(authorizedClient(), lookup<AuthTokenManager>(),
                                                    lookup<AvatarCache>());
    });

    // Use cases.
    r.registerLazySingleton<OrgsUseCases>([] { return std::make_shared<OrgsUseCases>(lookup<OrgsRepository>()); });
    r.registerLazySingleton<UnitsUseCases>(
        [] { return std::make_shared<UnitsUseCases>(lookup<UnitsRepository>()); });
    r.registerLazySingleton<WsUnitsUseCases>(
        [] { return std::make_shared<WsUnitsUseCases>(lookup<WsUnitsRepository>()); });
    r.registerLazySingleton<ProductsUseCases>(
        [] { return std::make_shared<ProductsUseCases>(lookup<ProductsRepository>()); });
    r.registerLazySingleton<WsOrgsUseCases>(
        [] { return std::make_shared<WsOrgsUseCases>(lookup<WsOrgsRepository>()); });
    r.registerLazySingleton<RootUseCases>([] { return std::make_shared<RootUseCases>(lookup<RootRepository>()); });
}
