/*
 * Keeps string values in the platform keychain through QtKeychain, filed under the service name
 * chosen at construction. Every call builds a job with makeJob, starts it through run and waits
 * for the job's finished signal. It then reads the job's error: a missing entry gives nullopt on
 * read and is accepted on delete, and any other error throws an AppException carrying the
 * keychain's message. probe only tells an absent back end from a usable one.
 */
#include "core/services/PlatformSecureStorageImpl.h"

#include "core/utils/Exceptions.h"
#include "core/utils/OffThread.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QLibrary>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// The coroutine resumes from inside the job's finished signal, so the event loop deletes the job
// later instead of during that emission.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<class JobType>
using JobPtr = std::unique_ptr<JobType, DeleteLater>;

template<class JobType>
JobPtr<JobType> makeJob(const QString &service, const QString &key)
{
    JobPtr<JobType> job(new JobType(service));
    // The unique_ptr owns the job, so QtKeychain must not delete it after finished.
    job->setAutoDelete(false);
    // With no keychain available, the job fails instead of keeping the value unencrypted.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and resumes when it has finished.
QCoro::Task<> run(QKeychain::Job *job)
{
    // The awaiter is connected before start, so a job that finishes at once still resumes the
    // wait.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void fail(const QKeychain::Job &job)
{
    throw AppException(QStringLiteral("Secure storage failed: ") + job.errorString());
}

bool meansNoBackend(QKeychain::Error error)
{
    return error == QKeychain::OtherError || error == QKeychain::NoBackendAvailable;
}

} // namespace

PlatformSecureStorageImpl::PlatformSecureStorageImpl(QString service)
    : m_service(service.isEmpty() ? QCoreApplication::applicationName() : std::move(service))
{
}

QCoro::Task<std::optional<QString>> PlatformSecureStorageImpl::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> PlatformSecureStorageImpl::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> PlatformSecureStorageImpl::deleteKey(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Deleting a key that is absent counts as success, so deleteKey may be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}

void PlatformSecureStorageImpl::preloadBackend()
{
    // QLibrary does not unload on destruction, so the library stays loaded after this temporary is
    // gone; a failed load is ignored.
    OffThread::start([] { QLibrary(QStringLiteral("secret-1"), 0).load(); });
}

QCoro::Task<bool> PlatformSecureStorageImpl::probe()
{
    const QString key = QStringLiteral("storage_probe");
    auto write = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    write->setTextData(QStringLiteral("probe"));
    co_await run(write.get());
    // Other errors, such as refused access, do not end the probe; only a missing back end does.
    if (meansNoBackend(write->error()))
        co_return false;
    auto read = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(read.get());
    if (meansNoBackend(read->error()))
        co_return false;
    auto remove = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(remove.get());
    co_return !meansNoBackend(remove->error());
}
