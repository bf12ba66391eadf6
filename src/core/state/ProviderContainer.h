#pragma once

#include "core/state/ProviderHolder.h"

#include <QString>

#include <functional>
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class ProviderContainer;

// How long the container keeps what a provider builds.
enum class ProviderScope {
    App,      // for the container's life
    ShopData, // a state holder of the signed-in shop's data: dropped by
              // dropShopData() at sign-out, built afresh on the next read
};

namespace state_detail {
template<class T>
constexpr bool canHoldShopData = std::is_base_of_v<ProviderHolder, T>;
} // namespace state_detail

// A named way to build one state holder (or service) of type T. Providers are
// global constants; the container creates the holder on first read and keeps
// it for its own life, or until sign-out for ProviderScope::ShopData.
template<class T>
class Provider
{
public:
    using Factory = std::function<std::unique_ptr<T>(ProviderContainer &)>;
    Provider(const char *name, Factory factory, ProviderScope scope = ProviderScope::App)
        : m_name(name), m_factory(std::move(factory)), m_scope(scope)
    {
        Q_ASSERT(scope == ProviderScope::App || state_detail::canHoldShopData<T>);
    }
    const char *name() const { return m_name; }
    const Factory &factory() const { return m_factory; }
    ProviderScope scope() const { return m_scope; }

private:
    const char *m_name;
    Factory m_factory;
    ProviderScope m_scope;
};

// A provider per argument (productProvider(id)): one holder per distinct key.
template<class T, class Arg>
class ProviderFamily
{
public:
    using Factory = std::function<std::unique_ptr<T>(ProviderContainer &, const Arg &)>;
    ProviderFamily(const char *name, Factory factory, ProviderScope scope = ProviderScope::App)
        : m_name(name), m_factory(std::move(factory)), m_scope(scope)
    {
        Q_ASSERT(scope == ProviderScope::App || state_detail::canHoldShopData<T>);
    }
    const char *name() const { return m_name; }
    const Factory &factory() const { return m_factory; }
    ProviderScope scope() const { return m_scope; }

private:
    const char *m_name;
    Factory m_factory;
    ProviderScope m_scope;
};

namespace state_detail {
inline std::string keyOf(const QString &arg) { return arg.toStdString(); }
inline std::string keyOf(const std::string &arg) { return arg; }
template<class N>
    requires std::is_arithmetic_v<N>
std::string keyOf(N arg) { return std::to_string(arg); }
// A key record gives its own text: equal keys must give equal texts.
template<class K>
    requires requires(const K &key) { { key.cacheKey() } -> std::convertible_to<std::string>; }
std::string keyOf(const K &arg) { return arg.cacheKey(); }
} // namespace state_detail

class ProviderContainer
{
public:
    ProviderContainer() = default;
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The application's container.
    static ProviderContainer &app();
    // Points app() at another container (tests); nullptr restores the default.
    static void setApp(ProviderContainer *container);

    template<class T>
    T &read(const Provider<T> &provider)
    {
        return readSlot<T>(slotKey(&provider, {}), provider.scope(), [&] { return makeFrom(provider); });
    }

    template<class T, class Arg>
    T &read(const ProviderFamily<T, Arg> &family, const Arg &arg)
    {
        return readSlot<T>(slotKey(&family, state_detail::keyOf(arg)), family.scope(), [&] {
            const auto it = m_familyOverrides.find(&family);
            if (it != m_familyOverrides.end())
                return std::unique_ptr<T>(static_cast<T *>(it->second(*this, &arg)));
            return family.factory()(*this, arg);
        });
    }

    // Reads a member, asking it again when it was built before: a record's
    // page opened again shows the record as it is now, not as first read.
    template<class T, class Arg>
    T &readAfresh(const ProviderFamily<T, Arg> &family, const Arg &arg)
    {
        const bool existed = exists(family, arg);
        T &holder = read(family, arg);
        if (existed)
            invalidate(family, arg);
        return holder;
    }

    // True when the holder has been created already.
    template<class T>
    bool exists(const Provider<T> &provider) const
    {
        return m_slots.count(slotKey(&provider, {})) > 0;
    }
    template<class T, class Arg>
    bool exists(const ProviderFamily<T, Arg> &family, const Arg &arg) const
    {
        return m_slots.count(slotKey(&family, state_detail::keyOf(arg))) > 0;
    }

    // The members of a family built so far, each with its key's text.
    template<class T, class Arg>
    std::vector<std::pair<std::string, T *>> members(const ProviderFamily<T, Arg> &family) const
    {
        std::vector<std::pair<std::string, T *>> found;
        for (const auto &[key, slot] : m_slots) {
            if (key.first == &family)
                found.emplace_back(key.second, static_cast<T *>(slot.object.get()));
        }
        return found;
    }

    // Fetch again while the old value stays readable.
    template<class T>
    void invalidate(const Provider<T> &provider)
    {
        invalidateSlot(slotKey(&provider, {}));
    }
    template<class T, class Arg>
    void invalidate(const ProviderFamily<T, Arg> &family, const Arg &arg)
    {
        invalidateSlot(slotKey(&family, state_detail::keyOf(arg)));
    }
    // Every member of a family.
    template<class T, class Arg>
    void invalidateAll(const ProviderFamily<T, Arg> &family)
    {
        invalidatePrefix(&family);
    }

    // Invalidates and returns the holder.
    template<class T>
    T &refresh(const Provider<T> &provider)
    {
        const bool existed = exists(provider);
        T &holder = read(provider);
        if (existed)
            invalidate(provider);
        return holder;
    }

    // Drops the holder and builds a new one, which starts afresh (a screen's
    // "Retry"). The old holder is deleted on the next turn of the event loop;
    // whoever watched it must watch the returned one.
    template<class T>
    T &recreate(const Provider<T> &provider)
    {
        dropSlot(slotKey(&provider, {}));
        return read(provider);
    }

    // Replaces what a provider builds (tests); set before the first read.
    template<class T>
    void overrideWith(const Provider<T> &provider, std::type_identity_t<typename Provider<T>::Factory> factory)
    {
        m_overrides[&provider] = [factory](ProviderContainer &c) -> void * { return factory(c).release(); };
    }
    template<class T, class Arg>
    void overrideWith(const ProviderFamily<T, Arg> &family,
                      std::type_identity_t<typename ProviderFamily<T, Arg>::Factory> factory)
    {
        m_familyOverrides[&family] = [factory](ProviderContainer &c, const void *arg) -> void * {
            return factory(c, *static_cast<const Arg *>(arg)).release();
        };
    }

    // Drops a holder (a screen's refresh that starts over with a new one): the
    // next read builds it afresh. The old holder is deleted on the next turn of
    // the event loop, after the pages that still watch it.
    template<class T>
    void drop(const Provider<T> &provider)
    {
        dropSlot(slotKey(&provider, {}));
    }

    // Drops one member of a family (a screen that watched it has closed): the
    // next read builds it afresh. The holder is deleted on the next turn of
    // the event loop, after the page that still watches it.
    template<class T, class Arg>
    void drop(const ProviderFamily<T, Arg> &family, const Arg &arg)
    {
        dropSlot(slotKey(&family, state_detail::keyOf(arg)));
    }

    // Drops every holder (they are rebuilt on the next read).
    void reset();

    // The sign-out hook: drops every holder of ProviderScope::ShopData, so the
    // next user, perhaps of another shop, reads holders built afresh. A dropped
    // holder is deleted on the next turn of the event loop, after the pages
    // that still watch it; it tells them of no change meanwhile. A holder of
    // the App scope must not keep a reference to one of ShopData.
    void dropShopData();

private:
    struct Slot
    {
        std::shared_ptr<void> object;
        ProviderHolder *holder = nullptr; // when the object is a state holder
        ProviderScope scope = ProviderScope::App;
    };
    using SlotKey = std::pair<const void *, std::string>;

    static SlotKey slotKey(const void *provider, std::string arg) { return {provider, std::move(arg)}; }

    template<class T>
    std::unique_ptr<T> makeFrom(const Provider<T> &provider)
    {
        const auto it = m_overrides.find(&provider);
        if (it != m_overrides.end())
            return std::unique_ptr<T>(static_cast<T *>(it->second(*this)));
        return provider.factory()(*this);
    }

    template<class T, class Make>
    T &readSlot(const SlotKey &key, ProviderScope scope, Make make)
    {
        auto it = m_slots.find(key);
        if (it == m_slots.end()) {
            std::unique_ptr<T> created = make();
            Slot slot;
            slot.scope = scope;
            if constexpr (std::is_base_of_v<ProviderHolder, T>)
                slot.holder = created.get();
            slot.object = std::shared_ptr<T>(std::move(created));
            it = m_slots.emplace(key, std::move(slot)).first;
            m_creationOrder.push_back(key);
        }
        return *static_cast<T *>(it->second.object.get());
    }

    void invalidateSlot(const SlotKey &key);
    void dropSlot(const SlotKey &key);
    void invalidatePrefix(const void *provider);

    std::map<SlotKey, Slot> m_slots;
    std::vector<SlotKey> m_creationOrder;
    std::map<const void *, std::function<void *(ProviderContainer &)>> m_overrides;
    std::map<const void *, std::function<void *(ProviderContainer &, const void *)>> m_familyOverrides;
};
