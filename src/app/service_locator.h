#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

// The process-wide registry of service-facing objects: each registration is
// a lazily built single instance, keyed by its registered type and an
// optional instance name. A factory runs on the first lookup; every later
// lookup returns the same object for the life of the registry. Nothing is
// ever replaced; registering a taken key again is ignored.
//
// Registration and lookup happen on the UI thread only.
class ServiceLocator {
public:
    class NotRegistered : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    template <typename T>
    using Factory = std::function<std::shared_ptr<T>()>;

    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    template <typename T>
    void registerLazySingleton(Factory<T> factory, const QString& instanceName = {})
    {
        const Key key{std::type_index(typeid(T)), instanceName};
        if (_entries.count(key) != 0) {
            return;
        }
        Entry entry;
        entry.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        entry.order = static_cast<int>(_entries.size());
        _entries.emplace(key, std::move(entry));
    }

    template <typename T>
    bool isRegistered(const QString& instanceName = {}) const
    {
        return _entries.count(Key{std::type_index(typeid(T)), instanceName}) != 0;
    }

    // True when the instance has already been built.
    template <typename T>
    bool isCreated(const QString& instanceName = {}) const
    {
        const auto it = _entries.find(Key{std::type_index(typeid(T)), instanceName});
        return it != _entries.end() && it->second.instance != nullptr;
    }

    // The single instance, built on first use. Throws NotRegistered for an
    // unknown key; a factory's failure passes through and leaves the entry
    // unbuilt.
    template <typename T>
    std::shared_ptr<T> getShared(const QString& instanceName = {})
    {
        const Key key{std::type_index(typeid(T)), instanceName};
        auto it = _entries.find(key);
        if (it == _entries.end()) {
            throw NotRegistered(std::string("not registered: ") + typeid(T).name()
                                + (instanceName.isEmpty() ? "" : " " + instanceName.toStdString()));
        }
        if (!it->second.instance) {
            if (it->second.building) {
                throw std::logic_error(std::string("registration depends on itself: ") + typeid(T).name());
            }
            it->second.building = true;
            try {
                auto made = it->second.factory();
                // The factory may have registered or built other entries;
                // look the entry up again before writing to it.
                it = _entries.find(key);
                it->second.instance = std::move(made);
                it->second.building = false;
            } catch (...) {
                _entries.find(key)->second.building = false;
                throw;
            }
        }
        return std::static_pointer_cast<T>(it->second.instance);
    }

    template <typename T>
    T& get(const QString& instanceName = {})
    {
        return *getShared<T>(instanceName);
    }

    int registrationCount() const { return static_cast<int>(_entries.size()); }
    int createdCount() const
    {
        int n = 0;
        for (const auto& [k, e] : _entries) {
            n += e.instance ? 1 : 0;
        }
        return n;
    }

private:
    struct Key {
        std::type_index type;
        QString name;
        bool operator<(const Key& o) const
        {
            if (type != o.type) {
                return type < o.type;
            }
            return name < o.name;
        }
    };
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
        int order = 0;
        bool building = false;
    };
    std::map<Key, Entry> _entries;
};

// The process-wide registry instance. The shell fills it at start-up; the
// layers above the data layer only look services up.
ServiceLocator& getIt();
