/*
 * Answers location questions through Qt Positioning, creating a fresh default
 * QGeoPositionInfoSource for each call and dropping it when the call ends. getCurrentPosition asks
 * the source for one update and waits on a PositionReply, which turns the first positionUpdated or
 * errorOccurred into a stored result and a settled signal. Permission answers depend on the
 * platform: on Windows a source offering no positioning method counts as refused access, and
 * elsewhere permission is reported as undeterminable. openAppSettings opens the system location
 * page only where a settings URL is known.
 */
#include "core/services/QtLocationPlatform.h"

#include "core/utils/Exceptions.h"

#include <QCoroSignal>
#include <QDesktopServices>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QUrl>

#include <memory>

namespace {

using Source = std::unique_ptr<QGeoPositionInfoSource>;

// This is nullptr when the platform has no default source, so every caller checks before use.
Source createSource()
{
    return Source(QGeoPositionInfoSource::createDefaultSource(nullptr));
}

bool offersAnyMethod(const QGeoPositionInfoSource &source)
{
    return source.supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

// UnknownSourceError and NoError fall through to the generic text below.
QString failureText(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("Location access denied");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("Location source closed");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("Location request timed out");
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QStringLiteral("Location source failed");
}

// An update whose info or coordinate is invalid yields no position, and getCurrentPosition turns
// that into a failure.
std::optional<GeoPosition> positionOf(const QGeoPositionInfo &info)
{
    if (!info.isValid() || !info.coordinate().isValid())
        return std::nullopt;
    return GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()};
}

} // namespace

// The outcome of one requestUpdate: a fix or the source's error.
class PositionReply : public QObject
{
    Q_OBJECT
public:
    // The connections are made before requestUpdate, so an answer delivered during that call is
    // caught; with the reply as context, they end along with it.
    explicit PositionReply(QGeoPositionInfoSource &source)
    {
        connect(&source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            // An update without a valid coordinate settles as UnknownSourceError, which gives the
            // generic failure text.
            settle(positionOf(info), QGeoPositionInfoSource::UnknownSourceError);
        });
        connect(&source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error error) { settle(std::nullopt, error); });
    }

    bool isSettled() const { return m_settled; }
    const std::optional<GeoPosition> &position() const { return m_position; }
    QGeoPositionInfoSource::Error error() const { return m_error; }

Q_SIGNALS:
    void settled();

private:
    void settle(std::optional<GeoPosition> position, QGeoPositionInfoSource::Error error)
    {
        // Only the first outcome counts; any later update or error is ignored.
        if (m_settled)
            return;
        m_settled = true;
        m_position = position;
        m_error = error;
        Q_EMIT settled();
    }

    bool m_settled = false;
    std::optional<GeoPosition> m_position;
    QGeoPositionInfoSource::Error m_error = QGeoPositionInfoSource::NoError;
};

QCoro::Task<bool> QtLocationPlatform::isLocationServiceEnabled()
{
    const Source source = createSource();
    if (!source)
        co_return false;
#ifdef Q_OS_WIN
    co_return true; // refused access looks like "off" there; checkPermission reports it
#else
    co_return offersAnyMethod(*source);
#endif
}

QCoro::Task<LocationPermission> QtLocationPlatform::checkPermission()
{
#ifdef Q_OS_WIN
    const Source source = createSource();
    // When there is no source at all, the answer is still whileInUse; only a source that offers no
    // methods reads as refused.
    if (source && !offersAnyMethod(*source))
        co_return LocationPermission::deniedForever;
    co_return LocationPermission::whileInUse;
#else
    co_return LocationPermission::unableToDetermine;
#endif
}

QCoro::Task<LocationPermission> QtLocationPlatform::requestPermission()
{
    // No prompt is shown: a request returns the same answer as a check.
    co_return co_await checkPermission();
}

QCoro::Task<std::optional<GeoPosition>> QtLocationPlatform::getLastKnownPosition()
{
    const Source source = createSource();
    if (!source)
        co_return std::nullopt;
    // This reads the source's cached fix without starting positioning; an invalid fix gives
    // nullopt.
    co_return positionOf(source->lastKnownPosition());
}

QCoro::Task<GeoPosition> QtLocationPlatform::getCurrentPosition(LocationAccuracy accuracy,
                                                                std::chrono::milliseconds timeLimit)
{
    const Source source = createSource();
    if (!source)
        throw AppException(QStringLiteral("No position source"));
    // Low accuracy keeps to non-satellite methods; any other accuracy allows all methods.
    source->setPreferredPositioningMethods(accuracy == LocationAccuracy::low
                                               ? QGeoPositionInfoSource::NonSatellitePositioningMethods
                                               : QGeoPositionInfoSource::AllPositioningMethods);
    PositionReply reply(*source);
    // The source reports UpdateTimeoutError when the time limit passes without a fix.
    source->requestUpdate(int(timeLimit.count()));
    // The reply may already be settled if the source answered inside requestUpdate, and waiting
    // for settled then would never resume.
    if (!reply.isSettled())
        co_await qCoro(&reply, &PositionReply::settled);
    // Without a position, the stored error chooses the message.
    if (!reply.position())
        throw AppException(failureText(reply.error()));
    co_return *reply.position();
}

QCoro::Task<bool> QtLocationPlatform::openAppSettings()
{
#if defined(Q_OS_WIN)
    co_return QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:privacy-location")));
#elif defined(Q_OS_MACOS)
    co_return QDesktopServices::openUrl(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices")));
#else
    // Other platforms have no settings URL here, so false tells the caller nothing was opened.
    co_return false;
#endif
}

#include "QtLocationPlatform.moc"
