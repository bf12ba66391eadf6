/*
 * Supplies the calendar dialogs behind DatePicker, and the switch to a test replacement. Each pick
 * builds an AppDialog holding a QCalendarWidget styled by calendarFor, opens it, and suspends on
 * the dialog's answer, where OK gives 1 and CANCEL gives 0. For a range, one shared RangeSelection
 * holds the start and end. The calendar's click and activation signals feed its pick, and a show
 * step then refreshes the heading, the day highlights and whether OK is enabled. instance()
 * returns the picker set by setInstance when there is one, else a CalendarDatePicker created on
 * first use.
 */
#include "core/services/DatePicker.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AppDialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <memory>

namespace {

// The picker set by setInstance; nullptr means instance() falls back to the built-in calendar.
DatePicker *g_picker = nullptr;

constexpr QColor rangeFill = AppColors::orange50;

// Limits the choosable days to firstDate..lastDate and shows selected as chosen. In the
// stylesheet, %1 is the theme's primary colour for the selected cell and %2 the dark gray for the
// navigation buttons. The given parent owns the widget.
QCalendarWidget *calendarFor(const QDate &firstDate, const QDate &lastDate, const QDate &selected, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setMinimumDate(firstDate);
    calendar->setMaximumDate(lastDate);
    calendar->setSelectedDate(selected);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFont(AppTypography::bodyMedium().font());
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: %1;"
                                           " selection-color: white; background: white; }"
                                           "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
                                           "QCalendarWidget QToolButton { color: %2; background: white; }")
                                .arg(AppTheme::cssColor(AppTheme::primaryColor),
                                     AppTheme::cssColor(AppColors::coolGray800)));
    return calendar;
}

// The range being picked: the first pick is the start, the next one on or
// after it the end; a day before the start, or a pick after a whole range,
// starts again.
struct RangeSelection
{
    std::optional<QDate> start;
    std::optional<QDate> end;
    QDate lastPicked;

    // Trace: with start on day 5 and no end, picking day 9 sets the end to day 9. Picking day 2
    // instead restarts at day 2. With the whole range from day 5 to day 9, picking day 7 restarts
    // at day 7 with no end.
    void pick(const QDate &day)
    {
        if (!start || end || day < *start) {
            start = day;
            end.reset();
        } else {
            end = day;
        }
        // Recorded so the activation handler can tell a repeat of this same day from a new pick.
        lastPicked = day;
    }

    std::optional<DatePicker::Range> range() const
    {
        if (!start)
            return std::nullopt;
        // With only a start, the range is that single day.
        return DatePicker::Range{*start, end.value_or(*start)};
    }

    QString text() const
    {
        const auto day = [](const QDate &date) { return date.toString(QStringLiteral("MMM d, yyyy")); };
        // A missing end is shown by its placeholder, e.g. a start alone reads as its date, the en
        // dash, then "End date".
        return (start ? day(*start) : QObject::tr("Start date")) + QStringLiteral(" \u2013 ")
            + (end ? day(*end) : QObject::tr("End date"));
    }

    // Marks the days of the range on the calendar: its two ends in the primary colour, the days between pale.
    void paint(QCalendarWidget *calendar) const
    {
        // An invalid QDate clears the format of every day, so a previous range's highlight is gone
        // before the new one is drawn.
        calendar->setDateTextFormat(QDate(), QTextCharFormat());
        if (!start)
            return;
        QTextCharFormat inside;
        inside.setBackground(rangeFill);
        QTextCharFormat ends;
        ends.setBackground(AppTheme::primaryColor);
        ends.setForeground(Qt::white);
        // Without an end, last equals start and only that day is painted, in the end colour. For
        // days 5 to 9, days 5 and 9 get the primary colour with white text and days 6 to 8 the
        // pale fill.
        const QDate last = end.value_or(*start);
        for (QDate day = *start; day <= last; day = day.addDays(1))
            calendar->setDateTextFormat(day, day == *start || day == last ? ends : inside);
    }
};

} // namespace

DatePicker &DatePicker::instance()
{
    static CalendarDatePicker calendar;
    // g_picker is read on every call, so a test can set or clear it at any time.
    return g_picker ? *g_picker : calendar;
}

void DatePicker::setInstance(DatePicker *picker)
{
    g_picker = picker;
}

QCoro::Task<std::optional<QDate>> CalendarDatePicker::pickDate(QWidget *context, Options options)
{
    auto *dialog = new AppDialog(context, {.title = QObject::tr("Select date"), .icon = QStringLiteral("calendar_today"),
                                           .width = 360});
    QCalendarWidget *calendar = calendarFor(options.firstDate, options.lastDate, options.initialDate, dialog->panel());
    dialog->body()->addWidget(calendar);
    dialog->addAction(QStringLiteral("CANCEL"), 0);
    dialog->addAction(QStringLiteral("OK"), 1, ButtonVariant::primary);
    // Enter or a double click on a day closes the dialog as OK would.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog] { dialog->done(1); });
    dialog->open();
    QDate chosen;
    // The selected date is read when the dialog finishes; the answer alone does not carry it.
    QObject::connect(dialog, &ModalOverlay::finished, calendar, [&chosen, calendar] { chosen = calendar->selectedDate(); });
    const int answer = co_await dialog->answer();
    // CANCEL (0), or a finish that left no valid date, gives nothing.
    if (answer != 1 || !chosen.isValid())
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<DatePicker::Range>> CalendarDatePicker::pickDateRange(QWidget *context, RangeOptions options)
{
    auto *dialog = new AppDialog(context, {.title = QObject::tr("Select date range"),
                                           .icon = QStringLiteral("date_range"), .width = 360});
    // Shared between the two signal handlers, show, and the final read after the dialog closes.
    auto selection = std::make_shared<RangeSelection>();
    if (options.initialRange) {
        selection->start = options.initialRange->start;
        selection->end = options.initialRange->end;
    }
    // The calendar opens on the initial range's end, else on the last choosable day.
    const QDate shown = options.initialRange ? options.initialRange->end : options.lastDate;
    QCalendarWidget *calendar = calendarFor(options.firstDate, options.lastDate, shown, dialog->panel());
    auto *heading = new QLabel(dialog->panel());
    heading->setObjectName(QStringLiteral("rangeText"));
    heading->setFont(AppTypography::titleMedium().font());
    dialog->body()->addWidget(heading);
    dialog->body()->addWidget(calendar);
    dialog->addAction(QStringLiteral("CANCEL"), 0);
    CustomButton *ok = dialog->addAction(QStringLiteral("OK"), 1, ButtonVariant::primary);

    const auto show = [selection, heading, calendar, ok] {
        heading->setText(selection->text());
        selection->paint(calendar);
        // OK stays disabled until a start exists, so accepting always has a range to return.
        ok->setEnabled(selection->start.has_value());
    };
    // Paints the initial range before any click.
    show();
    QObject::connect(calendar, &QCalendarWidget::clicked, dialog, [selection, show](QDate day) {
        selection->pick(day);
        show();
    });
    // Enter on a day picks it; a double click's activation repeats the click's day and is no second pick.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [selection, show](QDate day) {
        // Trace: with start on day 5 and no end, double-clicking day 9 first sets the end to day
        // 9. Picking day 9 again here would restart the range at day 9. Enter on the day picked
        // last is skipped in the same way.
        if (day == selection->lastPicked)
            return;
        selection->pick(day);
        show();
    });
    dialog->open();
    const int answer = co_await dialog->answer();
    if (answer != 1)
        co_return std::nullopt;
    // An accepted selection with only a start comes back as a one-day range.
    co_return selection->range();
}
