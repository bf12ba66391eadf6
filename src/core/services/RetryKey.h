#pragma once

#include <QString>

#include <exception>
#include <optional>

// The "Idempotency-Key" of a write that the user may press again (a form or
// dialog that stays open after a failure). A failure whose outcome is unknown
// (no reply, a time-out, a 5xx, a 2xx reply that could not be read) keeps the
// key, so the next press is the same write and the backend applies it once;
// a success or a refusal (4xx) lets the next press take a fresh key.
//
//   options.idempotencyKey = m_createKey.key();
//   try {
//       co_await service.create(body, options);
//       m_createKey.succeeded();
//   } catch (const std::exception &error) {
//       m_createKey.failed(error);
//       ...
//   }
class RetryKey
{
public:
    // The key for this press: the kept one, else a fresh version 4 UUID.
    QString key();
    // Whether a key is kept for the next press.
    bool isHeld() const { return m_key.has_value(); }

    // The write was applied: the next press is a new write.
    void succeeded();
    // Keeps the key when the outcome is unknown, drops it when the write was
    // refused or kept by the offline queue.
    void failed(const std::exception &error);
    void failed(std::exception_ptr error);

    // True when a failure may have left the write applied on the backend.
    static bool outcomeUnknown(const std::exception &error);

private:
    std::optional<QString> m_key;
};
