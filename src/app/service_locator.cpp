/*
 * Creates the empty registry on the first call and shares it.
 */
#include "app/service_locator.h"

ServiceLocator& getIt()
{
    static ServiceLocator registry;
    return registry;
}
