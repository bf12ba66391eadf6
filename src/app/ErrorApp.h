#pragma once

#include <QWidget>

namespace detail {

// Shown instead of the app when the start-up database cannot be opened.
class ErrorApp : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorApp(const QString &message, QWidget *parent = nullptr);

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace detail
