#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"

#include <QObject>
#include <QString>

#include <optional>

// A write our backend accepted.
struct AcceptedWrite
{
    QString method;           // upper case
    QString path;             // relative to the base address, without the query ("/sales/")
    std::optional<Json> body; // as sent
    bool isReplay = false;    // sent by the synchroniser from the offline queue
    std::optional<quint64> session; // the session it left in (SessionGate)
};

// Tells whoever keeps the shop's data which writes the backend accepted, so
// that what they show can be fetched again.
class WriteFeed : public QObject
{
    Q_OBJECT
public:
    void publish(const AcceptedWrite &write) { Q_EMIT accepted(write); }

Q_SIGNALS:
    void accepted(const AcceptedWrite &write);
};

extern const Provider<WriteFeed> writeFeedProvider;
