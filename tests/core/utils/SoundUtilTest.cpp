/*
 * Plays the two embedded sounds through SoundUtil's single shared QMediaPlayer and follows its
 * states to the end of media. The real player is enabled for the run, and a do-nothing recorder is
 * put back afterwards. The tests cover each sound playing to its end, a missing resource that
 * never starts, a new sound replacing one that is playing, and a sound started while another is
 * still loading taking its place.
 */
#include "core/utils/SoundUtil.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QMediaPlayer>
#include <QTest>

namespace {

const QUrl chaChing(QStringLiteral("qrc:/assets/sounds/cha_ching.mp3"));
const QUrl errorBeep(QStringLiteral("qrc:/assets/sounds/error_beep.mp3"));

// The player gets a file copy of the embedded sound.
bool holds(const QMediaPlayer *player, const QUrl &sound)
{
    // Only the end of the file name is compared, so any directory or prefix the copy gets does not
    // matter.
    return player->source().isLocalFile() && player->source().fileName().endsWith(sound.fileName());
}

} // namespace

// This machine has no audio device (no sound card, no sound server): the
// GStreamer player still decodes and plays the sounds through to their end.
class SoundUtilTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // cleanupTestCase installs a recorder that drops every URL.
    void initTestCase() { SoundUtil::setRecorder({}); } // the real player
    void cleanupTestCase() { SoundUtil::setRecorder([](const QUrl &) {}); }

    void eachSoundPlaysOnceToItsEnd_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::newRow("cha-ching") << chaChing;
        QTest::newRow("error beep") << errorBeep;
    }

    void eachSoundPlaysOnceToItsEnd()
    {
        QFETCH(QUrl, source);
        // The await returns once playback has started, not when it ends, as the PlayingState check
        // below shows.
        testing::await(source == chaChing ? SoundUtil::playChaChing() : SoundUtil::playErrorBeep());
        QMediaPlayer *player = SoundUtil::player();
        QVERIFY(player);
        QVERIFY(holds(player, source));
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        // Ten seconds leaves room to decode without an audio device; the player must then stop
        // with no error.
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::EndOfMedia, 10000);
        QCOMPARE(player->error(), QMediaPlayer::NoError);
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    }

    void aMissingSoundEndsQuietlyWithoutPlaying()
    {
        testing::await(SoundUtil::play(QUrl(QStringLiteral("qrc:/assets/sounds/missing.mp3"))));
        QMediaPlayer *player = SoundUtil::player();
        QVERIFY(player);
        QVERIFY(player->playbackState() != QMediaPlayer::PlayingState);
    }

    void aNewSoundReplacesTheOnePlaying()
    {
        testing::await(SoundUtil::playChaChing());
        QMediaPlayer *player = SoundUtil::player();
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);

        testing::await(SoundUtil::playErrorBeep());
        QCOMPARE(SoundUtil::player(), player); // one shared player
        QVERIFY(holds(player, errorBeep));
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::EndOfMedia, 10000);
    }

    void aSoundStartedWhileAnotherLoadsWins()
    {
        // The first task is left unawaited so the beep starts before it finishes; awaiting it
        // later must not switch the player back.
        auto first = SoundUtil::playChaChing(); // still loading when the beep starts
        testing::await(SoundUtil::playErrorBeep());
        testing::await(std::move(first));
        QMediaPlayer *player = SoundUtil::player();
        QVERIFY(holds(player, errorBeep));
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::EndOfMedia, 10000);
        // Checked again after the end, so a late switch to the first sound would be caught.
        QVERIFY(holds(player, errorBeep));
    }
};

TESOKA_TEST(SoundUtilTest);
#include "SoundUtilTest.moc"
