#pragma once

#include "core/services/LocationPlatform.h"

#include <QList>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class PendingFix;

// A location facility that answers as scripted and records what it was
// asked. Fresh-position requests take the queued answers in order; with none
// queued a request waits until answerPending() or failPending().
class FakeLocationPlatform : public LocationPlatform
{
public:
    struct Request
    {
        LocationAccuracy accuracy;
        std::chrono::milliseconds timeLimit;
    };

    FakeLocationPlatform();
    ~FakeLocationPlatform() override;

    // --- script
    bool serviceEnabled = true;
    LocationPermission permission = LocationPermission::whileInUse;
    // What the user answers when asked; the permission becomes it.
    LocationPermission requestAnswer = LocationPermission::whileInUse;
    std::optional<GeoPosition> lastKnown;
    std::optional<QString> lastKnownFailure; // getLastKnownPosition throws this text
    bool settingsAvailable = true;
    void queuePosition(const GeoPosition &position);
    void queueFailure(const QString &text);
    // Answers the oldest waiting request.
    void answerPending(const GeoPosition &position);
    void failPending(const QString &text);
    int pendingCount() const;

    // --- journal
    int serviceChecks = 0;
    int permissionChecks = 0;
    int permissionRequests = 0;
    int lastKnownReads = 0;
    int settingsOpened = 0;
    QList<Request> requests;

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<std::optional<GeoPosition>> getLastKnownPosition() override;
    QCoro::Task<GeoPosition> getCurrentPosition(LocationAccuracy accuracy,
                                                std::chrono::milliseconds timeLimit) override;
    QCoro::Task<bool> openAppSettings() override;

private:
    struct Answer
    {
        std::optional<GeoPosition> position;
        QString failure;
    };
    std::deque<Answer> m_queued;
    std::deque<std::shared_ptr<PendingFix>> m_pending;
};
