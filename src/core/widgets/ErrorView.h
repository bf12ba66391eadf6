#pragma once

#include "core/widgets/CustomButton.h"

#include <QWidget>

#include <functional>

class QLabel;

struct ErrorViewOptions
{
    QString title{};                       // "Failed to load products"
    QString message{};                     // the failure's text
    std::function<void()> onRetry{};        // empty: no button
    QString retryLabel = QStringLiteral("Retry");
    ButtonVariant retryVariant = ButtonVariant::primary;
    QString retryIcon = QStringLiteral("refresh"); // empty: none
};

// The centred view of a load that failed: a red error icon, a title, the
// failure's text and a retry button.
class ErrorView : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorView(ErrorViewOptions options, QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
    void setMessage(const QString &message);
    CustomButton *retryButton() const { return m_retry; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    CustomButton *m_retry = nullptr;
};
