#pragma once

#include "RecordedRequest.h"

#include <QList>
#include <QString>

#include <optional>

// Every request the backend double received, in arrival order. Lookups take
// a method ("*" for any) and a path or ":name" pattern ("/products/:id/")
// below "/api"; requests outside "/api" are only in all().
class RequestJournal
{
public:
    void record(RecordedRequest request);
    void clear();

    const QList<RecordedRequest> &all() const { return m_requests; }
    QList<RecordedRequest> find(const QString &method, const QString &path) const;
    int count(const QString &method, const QString &path) const;
    std::optional<RecordedRequest> first(const QString &method, const QString &path) const;
    std::optional<RecordedRequest> last(const QString &method, const QString &path) const;

private:
    QList<RecordedRequest> m_requests;
    int m_nextIndex = 0;
};
