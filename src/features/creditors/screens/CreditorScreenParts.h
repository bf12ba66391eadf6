#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// Pieces the creditors list and the creditor page share.
namespace creditor_screens {

// A centred state of a page: an icon in a colour, a title, an optional
// smaller line under it and an optional "Retry" button.
struct StatusViewOptions
{
    QString icon;
    QColor iconColor;
    QString title;
    QColor titleColor;
    QString message{};
    std::function<void()> onRetry{};
};
QWidget *statusView(const StatusViewOptions &options, QWidget *parent);

// "/creditors/<id>".
QString creditorLocation(const QString &customerId);

} // namespace creditor_screens
