/*
 * Provides the one service registry that the whole process shares.
 */
#include "di/locator.h"

ServiceLocator& getIt()
{
    // Built on the first call, so use from another static's constructor still finds it ready; the
    // language makes this first construction happen once even with several threads.
    static ServiceLocator registry;
    return registry;
}
