#pragma once

#include <QObject>

// Base of every state holder kept by the ProviderContainer: a QObject whose
// state is replaced as a whole and announced with changed().
class ProviderHolder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Asked by ProviderContainer::invalidate: fetch again while the old value
    // stays readable. Holders without a fetch of their own ignore it.
    virtual void invalidate() {}

Q_SIGNALS:
    void changed();
};

// A holder of one immutable state record, replaced by a modified copy on
// every change.
template<class State>
class StateNotifier : public ProviderHolder
{
public:
    explicit StateNotifier(State initial = State{}, QObject *parent = nullptr)
        : ProviderHolder(parent), m_state(std::move(initial))
    {
    }

    const State &state() const { return m_state; }

protected:
    void setState(State next)
    {
        m_state = std::move(next);
        Q_EMIT changed();
    }

private:
    State m_state;
};
