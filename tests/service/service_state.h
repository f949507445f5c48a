#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace testservice {

// The in-memory data of the test service, shared by every service object and
// by the tests that drive it. Each area keeps its data in a plain struct of
// its own (CheckState, LegalState, and whatever later services add, e.g. an
// accounts struct shared by the auth and user services); the struct is made
// on first use with its default constructor.
//
// All access goes through one mutex, since gRPC runs handlers on its own
// threads while the test thread reads and changes the same data:
//
//   state.with<LegalState>([&](LegalState& s) { s.bundle.set_version("2"); });
//   auto version = state.with<CheckState>([](CheckState& s) { return s.health.version(); });
//
// A handler that needs several areas at once locks once and takes them:
//
//   auto lock = state.lock();
//   auto& accounts = state.get<AccountsState>(lock);
//   auto& sessions = state.get<SessionsState>(lock);
class ServiceState {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    Lock lock() { return Lock(m_mutex); }

    // The area of type T; the caller holds lock(). The reference stays valid
    // for the life of the state object.
    template <typename T>
    T& get(const Lock& held)
    {
        (void)held;
        auto& slot = m_parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }

    // Runs f with the area of type T under the lock and returns its result.
    template <typename T, typename F>
    decltype(auto) with(F&& f)
    {
        Lock held = lock();
        return std::invoke(std::forward<F>(f), get<T>(held));
    }

    // Drops every area; the next access makes fresh defaults.
    void reset()
    {
        Lock held = lock();
        m_parts.clear();
    }

private:
    std::recursive_mutex m_mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_parts;
};

} // namespace testservice
