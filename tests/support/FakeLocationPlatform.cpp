/*
 * Scripted location facility: the simple queries bump a journal counter and return their scripted
 * field, while getCurrentPosition records each request and takes the oldest queued answer, or else
 * parks a PendingFix in m_pending and suspends until answerPending or failPending settles it.
 * Queued answers and waiting requests are both served first in, first out. An answer with no
 * position becomes an AppException carrying its failure text.
 */
#include "FakeLocationPlatform.h"

#include "core/utils/Exceptions.h"

#include <QCoroSignal>
#include <QObject>

// A request waiting for its scripted answer.
class PendingFix : public QObject
{
    Q_OBJECT
public:
    // The outcome is stored before settled() is emitted, so the resumed request reads final
    // values; a null position means the failure text applies.
    void settle(std::optional<GeoPosition> position, QString failure)
    {
        m_position = position;
        m_failure = std::move(failure);
        m_settled = true;
        Q_EMIT settled();
    }

    bool isSettled() const { return m_settled; }
    const std::optional<GeoPosition> &position() const { return m_position; }
    const QString &failure() const { return m_failure; }

Q_SIGNALS:
    void settled();

private:
    bool m_settled = false;
    std::optional<GeoPosition> m_position;
    QString m_failure;
};

FakeLocationPlatform::FakeLocationPlatform() = default;
FakeLocationPlatform::~FakeLocationPlatform() = default;

void FakeLocationPlatform::queuePosition(const GeoPosition &position)
{
    m_queued.push_back({position, {}});
}

void FakeLocationPlatform::queueFailure(const QString &text)
{
    m_queued.push_back({std::nullopt, text});
}

void FakeLocationPlatform::answerPending(const GeoPosition &position)
{
    // qFatal ends the test run, so answering with no request waiting fails loudly instead of being
    // lost.
    if (m_pending.empty())
        qFatal("FakeLocationPlatform::answerPending: no request is waiting");
    // Popped before settling, so pendingCount already excludes this request when it resumes.
    auto pending = m_pending.front();
    m_pending.pop_front();
    pending->settle(position, {});
}

void FakeLocationPlatform::failPending(const QString &text)
{
    if (m_pending.empty())
        qFatal("FakeLocationPlatform::failPending: no request is waiting");
    auto pending = m_pending.front();
    m_pending.pop_front();
    pending->settle(std::nullopt, text);
}

int FakeLocationPlatform::pendingCount() const
{
    return int(m_pending.size());
}

QCoro::Task<bool> FakeLocationPlatform::isLocationServiceEnabled()
{
    ++serviceChecks;
    co_return serviceEnabled;
}

QCoro::Task<LocationPermission> FakeLocationPlatform::checkPermission()
{
    ++permissionChecks;
    co_return permission;
}

QCoro::Task<LocationPermission> FakeLocationPlatform::requestPermission()
{
    ++permissionRequests;
    // The scripted answer becomes the lasting permission, so later checkPermission calls return it
    // too.
    permission = requestAnswer;
    co_return permission;
}

QCoro::Task<std::optional<GeoPosition>> FakeLocationPlatform::getLastKnownPosition()
{
    ++lastKnownReads;
    // A set failure wins over lastKnown; the read is still counted.
    if (lastKnownFailure)
        throw AppException(*lastKnownFailure);
    co_return lastKnown;
}

QCoro::Task<GeoPosition> FakeLocationPlatform::getCurrentPosition(LocationAccuracy accuracy,
                                                                  std::chrono::milliseconds timeLimit)
{
    // Recorded first, so a request that waits or fails still shows in requests.
    requests.append({accuracy, timeLimit});
    std::optional<GeoPosition> position;
    QString failure;
    // For example, queuePosition(p) then queueFailure("x"): the first call returns p, the second
    // throws AppException("x"), and the third waits for answerPending or failPending.
    if (!m_queued.empty()) {
        position = m_queued.front().position;
        failure = m_queued.front().failure;
        m_queued.pop_front();
    } else {
        auto pending = std::make_shared<PendingFix>();
        m_pending.push_back(pending);
        // The local shared_ptr keeps the PendingFix alive after answerPending or failPending pops
        // it from m_pending.
        co_await qCoro(pending.get(), &PendingFix::settled);
        position = pending->position();
        failure = pending->failure();
    }
    // Queued failures and failPending both arrive here with no position.
    if (!position)
        throw AppException(failure);
    co_return *position;
}

QCoro::Task<bool> FakeLocationPlatform::openAppSettings()
{
    ++settingsOpened;
    co_return settingsAvailable;
}

#include "FakeLocationPlatform.moc"
