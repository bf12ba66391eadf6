#pragma once

#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

// The platform's date picker.
class DatePicker
{
public:
    virtual ~DatePicker() = default;

    // Opens on `initial` and offers the dates from `first` to `last`; gives
    // the chosen date, or nothing when the picker was dismissed.
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first, QDate last) = 0;

    // The process-wide facility (the Qt calendar dialog unless a test replaced it).
    static DatePicker &instance();
    // Replaces the facility (tests); nullptr restores the Qt one.
    static void setInstance(DatePicker *picker);
};

// A calendar in a dialog, in the light theme with the orange primary colour.
class QtDatePicker : public DatePicker
{
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first, QDate last) override;
};
