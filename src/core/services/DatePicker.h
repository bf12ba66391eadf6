#pragma once

#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

// The platform's date picker.
class DatePicker
{
public:
    struct Options
    {
        QDate initialDate;
        QDate firstDate;
        QDate lastDate;
    };

    virtual ~DatePicker() = default;

    // The chosen date, or nothing when the picker was dismissed.
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, Options options) = 0;

    // The process-wide picker (the app's calendar dialog unless a test replaced it).
    static DatePicker &instance();
    // Replaces the picker (tests); nullptr restores the calendar dialog.
    static void setInstance(DatePicker *picker);
};

// A calendar in the app's dialog, light with the orange primary colour.
class CalendarDatePicker : public DatePicker
{
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, Options options) override;
};
