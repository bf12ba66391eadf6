#pragma once

#include <QColor>
#include <QString>

#include <optional>

// How a stock order's status is shown: colour, Material icon, label and an
// optional description. Statuses match exactly (case matters); any other
// value shows itself in grey with a question mark.
struct StatusInfo
{
    QColor color;
    QString icon;
    QString label;
    std::optional<QString> description;

    static StatusInfo forStatus(const QString &status);

    bool operator==(const StatusInfo &) const = default;
};
