#include "core/media/module/SoundPlayback.h"

#include "core/utils/AppResources.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>

#include <chrono>

namespace {

QPointer<QMediaPlayer> sharedPlayer;
int latestRequest = 0;

// A source that never finishes loading must not keep the task alive forever.
constexpr std::chrono::milliseconds loadTimeout{5000};
constexpr std::chrono::milliseconds loadPoll{10};

QMediaPlayer *ensurePlayer()
{
    if (!sharedPlayer && QCoreApplication::instance()) {
        sharedPlayer = new QMediaPlayer(QCoreApplication::instance());
        sharedPlayer->setAudioOutput(new QAudioOutput(sharedPlayer));
    }
    return sharedPlayer;
}

// GStreamer reads embedded (qrc) sounds through a stream that breaks when a
// source replaces another mid-play ("No valid frames found"); a file does not.
// So each embedded sound is copied once into a folder that lives as long as
// the process. Other URLs are played as given.
QUrl playableUrl(const QUrl &source)
{
    if (source.scheme() != QLatin1String("qrc"))
        return source;
    static QTemporaryDir folder;
    static QHash<QString, QUrl> copies;
    const QString resource = QLatin1Char(':') + source.path();
    if (const auto known = copies.constFind(resource); known != copies.cend())
        return *known;
    const QString target = folder.filePath(QString::number(copies.size()) + QLatin1Char('_') + source.fileName());
    if (!folder.isValid() || !QFile::copy(resource, target))
        return QUrl();
    return copies[resource] = QUrl::fromLocalFile(target);
}

bool isLoaded(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
           || status == QMediaPlayer::BufferedMedia;
}

// Waits while the player loads a source. False when that takes longer than
// loadTimeout, the player is gone, or a newer sound was asked for meanwhile.
// Polled: awaiting mediaStatusChanged with this QCoro version crashes when the
// status changes twice before the coroutine resumes.
QCoro::Task<bool> loadEnded(QPointer<QMediaPlayer> player, int request)
{
    QElapsedTimer loading;
    loading.start();
    while (player && player->mediaStatus() == QMediaPlayer::LoadingMedia) {
        if (loading.elapsed() > loadTimeout.count())
            co_return false;
        co_await QCoro::sleepFor(loadPoll);
        if (request != latestRequest)
            co_return false;
    }
    co_return player && request == latestRequest;
}

} // namespace

namespace SoundPlayback {

QCoro::Task<> play(QUrl source)
{
    try {
        AppResources::init();
        QPointer<QMediaPlayer> player = ensurePlayer();
        if (!player)
            co_return;
        const int request = ++latestRequest;
        const QUrl playable = playableUrl(source);
        // Replacing a source the player is still loading can deadlock Qt's
        // GStreamer backend, so a new sound first waits for that load to end.
        auto previousLoad = loadEnded(player, request);
        if (!co_await previousLoad)
            co_return;
        if (playable.isEmpty()) {
            player->stop();
            co_return;
        }
        player->setSource(playable);
        auto load = loadEnded(player, request);
        // error() still reports a failure of an earlier source, so the status decides.
        if (co_await load && isLoaded(player->mediaStatus()))
            player->play();
    } catch (...) {
        // Sounds are a nicety; nothing to report.
    }
}

QMediaPlayer *player()
{
    return sharedPlayer;
}

} // namespace SoundPlayback
