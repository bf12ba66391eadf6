#pragma once

#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

// The platform's date pickers: one day, or a range of days.
class DatePicker
{
public:
    struct Options
    {
        QDate initialDate;
        QDate firstDate;
        QDate lastDate;
    };
    // The first and the last day of a range, both included.
    struct Range
    {
        QDate start;
        QDate end;
        bool operator==(const Range &) const = default;
    };
    struct RangeOptions
    {
        std::optional<Range> initialRange{}; // shown chosen when the picker opens
        QDate firstDate{};                   // the first and last day that can be chosen
        QDate lastDate{};
    };

    virtual ~DatePicker() = default;

    // The chosen date, or nothing when the picker was dismissed.
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, Options options) = 0;
    // The chosen range (start and end the same day for a one-day range), or
    // nothing when the picker was dismissed.
    virtual QCoro::Task<std::optional<Range>> pickDateRange(QWidget *context, RangeOptions options) = 0;

    // The process-wide picker (the app's calendar dialog unless a test replaced it).
    static DatePicker &instance();
    // Replaces the picker (tests); nullptr restores the calendar dialog.
    static void setInstance(DatePicker *picker);
};

// A calendar in the app's dialog, light with the orange primary colour. For a
// range, the first day picked is the start and the next one the end; a day
// before the start, or a pick after a whole range, starts the range again.
class CalendarDatePicker : public DatePicker
{
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, Options options) override;
    QCoro::Task<std::optional<Range>> pickDateRange(QWidget *context, RangeOptions options) override;
};
