#include "core/services/DatePicker.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/DialogResult.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

DatePicker *replacement = nullptr;

} // namespace

DatePicker &DatePicker::instance()
{
    static QtDatePicker qtPicker;
    return replacement ? *replacement : qtPicker;
}

void DatePicker::setInstance(DatePicker *picker)
{
    replacement = picker;
}

QCoro::Task<std::optional<QDate>> QtDatePicker::pickDate(QWidget *parent, QDate initial, QDate first, QDate last)
{
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Select date"));
    auto *layout = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: %1;"
                                           " selection-color: white; }")
                                .arg(AppTheme::cssColor(AppTheme::primaryColor)));
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->open();
    const int result = co_await dialogResult(dialog);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return calendar->selectedDate();
}
