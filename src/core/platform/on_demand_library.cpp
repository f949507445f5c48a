#include "core/platform/on_demand_library.h"

#include <QtGlobal>

#include <cstring>

#include <dlfcn.h>

void *OnDemandLibrary::handle()
{
    if (void *h = _handle.load(std::memory_order_acquire))
        return h;
    std::lock_guard lock(_opening);
    if (void *h = _handle.load(std::memory_order_relaxed))
        return h;
    // A bare soname is looked for where the loader looks for the libraries
    // linked at start; a path would be taken as it stands.
    if (std::strchr(_soname, '/'))
        qFatal("%s is not a library name", _soname);
    void *h = dlopen(_soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h)
        qFatal("%s cannot be loaded: %s", _soname, dlerror());
    _handle.store(h, std::memory_order_release);
    return h;
}

void *OnDemandLibrary::function(const char *name)
{
    void *f = dlsym(handle(), name);
    if (!f)
        qFatal("%s has no function %s: %s", _soname, name, dlerror());
    return f;
}
