#include "core/services/DatePicker.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AppDialog.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

DatePicker *g_picker = nullptr;

QCalendarWidget *calendarFor(const DatePicker::Options &options, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setMinimumDate(options.firstDate);
    calendar->setMaximumDate(options.lastDate);
    calendar->setSelectedDate(options.initialDate);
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

} // namespace

DatePicker &DatePicker::instance()
{
    static CalendarDatePicker calendar;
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
    QCalendarWidget *calendar = calendarFor(options, dialog->panel());
    dialog->body()->addWidget(calendar);
    dialog->addAction(QStringLiteral("CANCEL"), 0);
    dialog->addAction(QStringLiteral("OK"), 1, ButtonVariant::primary);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog] { dialog->done(1); });
    dialog->open();
    QDate chosen;
    QObject::connect(dialog, &ModalOverlay::finished, calendar, [&chosen, calendar] { chosen = calendar->selectedDate(); });
    const int answer = co_await dialog->answer();
    if (answer != 1 || !chosen.isValid())
        co_return std::nullopt;
    co_return chosen;
}
