#pragma once

#include <atomic>
#include <mutex>

// A system library opened the first time one of its functions is called,
// instead of by the loader at every start. It is looked for by its soname
// along the system's library path, as the loader would, and never unloaded.
// A library or function that cannot be found ends the program with the
// loader's reason, as a missing library would have at start.
//
// Forwarding functions are defined with MORLAN_ON_DEMAND_FUNCTION, one per
// function the program calls, with the library's own declaration in scope:
// the compiler then refuses a forwarding function whose signature differs.
class OnDemandLibrary {
public:
    explicit constexpr OnDemandLibrary(const char *soname) : _soname(soname) {}
    OnDemandLibrary(const OnDemandLibrary &) = delete;
    OnDemandLibrary &operator=(const OnDemandLibrary &) = delete;

    void *function(const char *name);
    bool isLoaded() const { return _handle.load(std::memory_order_acquire) != nullptr; }

private:
    void *handle();

    const char *_soname;
    std::atomic<void *> _handle = nullptr;
    std::mutex _opening;
};

// extern "C" ret name params { forwarded to the library's own name }
#define MORLAN_ON_DEMAND_FUNCTION(library, ret, name, params, args)                                                \
    extern "C" ret name params                                                                                     \
    {                                                                                                              \
        static const auto target = reinterpret_cast<decltype(&::name)>((library).function(#name));                \
        return target args;                                                                                        \
    }
