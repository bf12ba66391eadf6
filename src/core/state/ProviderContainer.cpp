#include "core/state/ProviderContainer.h"

namespace {
ProviderContainer *&appOverride()
{
    static ProviderContainer *container = nullptr;
    return container;
}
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
