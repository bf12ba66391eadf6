#include "core/state/ProviderContainer.h"

#include <algorithm>

namespace {
ProviderContainer *&appOverride()
{
    static ProviderContainer *container = nullptr;
    return container;
}

// Keeps a dropped holder alive until the event loop turns again.
class DroppedObject : public QObject
{
public:
    explicit DroppedObject(std::shared_ptr<void> object) : m_object(std::move(object)) {}

private:
    std::shared_ptr<void> m_object;
};
} // namespace

ProviderContainer::~ProviderContainer()
{
    reset();
}

ProviderContainer &ProviderContainer::app()
{
    static ProviderContainer container;
    return appOverride() ? *appOverride() : container;
}

void ProviderContainer::setApp(ProviderContainer *container)
{
    appOverride() = container;
}

void ProviderContainer::reset()
{
    // Newest first: a holder may use holders created before it.
    while (!m_creationOrder.empty()) {
        m_slots.erase(m_creationOrder.back());
        m_creationOrder.pop_back();
    }
    m_slots.clear();
}

void ProviderContainer::invalidateSlot(const SlotKey &key)
{
    const auto it = m_slots.find(key);
    if (it != m_slots.end() && it->second.holder)
        it->second.holder->invalidate();
}

void ProviderContainer::invalidatePrefix(const void *provider)
{
    for (auto &[key, slot] : m_slots) {
        if (key.first == provider && slot.holder)
            slot.holder->invalidate();
    }
}

void ProviderContainer::dropSlot(const SlotKey &key)
{
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        return;
    (new DroppedObject(std::move(it->second.object)))->deleteLater();
    m_slots.erase(it);
    std::erase(m_creationOrder, key);
}

void ProviderContainer::dropShopData()
{
    std::erase_if(m_creationOrder, [this](const SlotKey &key) {
        const auto it = m_slots.find(key);
        if (it->second.scope != ProviderScope::ShopData)
            return false;
        // The pages that watch it leave with the session: told of a change
        // now, they would read the container again and build it anew.
        if (it->second.holder)
            QObject::disconnect(it->second.holder, &ProviderHolder::changed, nullptr, nullptr);
        // Pages leaving with the session are deleted later; so is their holder.
        (new DroppedObject(std::move(it->second.object)))->deleteLater();
        m_slots.erase(it);
        return true;
    });
}
