#pragma once

#include "core/services/Connectivity.h"

// Scriptable connectivity: set the kinds, optionally make the query fail,
// and announce a change when the test says so.
class FakeConnectivity : public Connectivity
{
    Q_OBJECT
public:
    explicit FakeConnectivity(QStringList kinds = {QStringLiteral("wifi")}) : m_kinds(std::move(kinds)) {}

    QCoro::Task<QStringList> checkConnectivity() override
    {
        ++m_queries;
        if (m_failing)
            throw std::runtime_error("connectivity query failed");
        // A copy: QCoro's co_return of a member lvalue moves from it.
        co_return QStringList(m_kinds);
    }

    void setKinds(const QStringList &kinds) { m_kinds = kinds; }
    void change(const QStringList &kinds)
    {
        m_kinds = kinds;
        Q_EMIT connectivityChanged(kinds);
    }
    void setFailing(bool failing) { m_failing = failing; }
    int queries() const { return m_queries; }

private:
    QStringList m_kinds;
    bool m_failing = false;
    int m_queries = 0;
};

// Installs a FakeConnectivity as the process-wide source for a scope.
class ScopedFakeConnectivity
{
public:
    explicit ScopedFakeConnectivity(QStringList kinds = {QStringLiteral("wifi")}) : fake(std::move(kinds))
    {
        Connectivity::setInstance(&fake);
    }
    ~ScopedFakeConnectivity() { Connectivity::setInstance(nullptr); }
    FakeConnectivity fake;
};
