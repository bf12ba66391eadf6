#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <optional>

class QSettings;

// The "client_request_id" of the checkout's sale attempts. After an attempt
// whose outcome is unknown (no answer, a 5xx, an answer that did not read)
// the next attempt on the same basket sends the same id, so the backend
// records the sale once; a recorded sale, a refusal or another basket takes
// a fresh id.
//
// The id is saved with its basket's text under "sale_request_id" and flushed
// before the attempt is sent, so a restart that restores the basket sends
// the same id too. The saved entry is the only record: a copy of this object
// taken before an attempt settles that attempt even after its checkout holder
// is gone, and every holder sees what another settled.
class SaleRequestId
{
public:
    static constexpr const char *storageKey = "sale_request_id";

    // preferences: nullptr means the application's own.
    explicit SaleRequestId(std::shared_ptr<QSettings> preferences = nullptr);
    ~SaleRequestId();

    // The id of an attempt on this basket: the kept one when it was drawn for
    // the same basket text, else a fresh version 4 UUID. Saved and flushed.
    QString forAttempt(const QString &basket);
    // The attempt with this id was recorded: the next attempt is a new sale.
    void recorded(const QString &id);
    // Keeps the id while the failure may have left the sale recorded.
    void failed(const QString &id, const std::exception &error);

    std::optional<QString> kept() const;
    // Whether an id is kept for this basket text: an attempt on it may
    // already be recorded.
    bool isKeptFor(const QString &basket) const;

private:
    struct Saved
    {
        QString id;
        QString basket;
    };
    std::optional<Saved> _saved() const;
    // Drops the saved entry only while it holds this id: a later attempt's
    // id stays.
    void _drop(const QString &id);

    std::shared_ptr<QSettings> m_preferences;
};
