#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// The day's figures for the dashboard, the inventory header and the back
// office, with the state of their fetch.
struct DashboardStats
{
    double todayRevenue = 0.0;
    qint64 todaySalesCount = 0;
    qint64 totalProducts = 0;
    qint64 lowStockCount = 0;
    qint64 totalCustomers = 0;
    qint64 activeCustomers = 0;
    bool isLoading = false;
    std::optional<QString> error;
    bool hasFigures = false;   // read from a reply of the backend
    bool unavailable = false;  // the last fetch had no figures: those held are older, if any

    // Absent or null members read 0; the revenue may be an integer or a real,
    // each count must be an integer. Throws FormatException otherwise.
    static DashboardStats fromJson(const Json &json);
    // The figures kept, the loading flag and the error replaced.
    DashboardStats copyWith(std::optional<QString> error, bool isLoading) const;
    // The figures held, marked as not current.
    DashboardStats asUnavailable() const;
    // False when no figures could be had at all: screens then show a dash,
    // never zeros that would pass for a day without sales.
    bool figuresKnown() const { return hasFigures || !unavailable; }

    bool operator==(const DashboardStats &) const = default;
};
