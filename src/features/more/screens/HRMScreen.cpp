/*
 * Shows the signed-in employee's attendance: a header with name and role, four monthly counts, a
 * live clock with today's status chip, three step buttons (check in, break, check out) and a month
 * calendar of day statuses. loadAll fires the today, stats and calendar loads together and swaps a
 * spinner page for the content while they run; each load has its own run counter so only its
 * newest call applies its result, and any failure falls back to defaults. The step buttons post to
 * the backend, show a snack and reload everything. The calendar month is changed with ±1 steps and
 * reloads only the calendar.
 */
#include "features/more/screens/HRMScreen.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace attendance_detail {

// One step of the day: an icon, a label and a time line in a 2-pixel frame,
// green when done, orange when it may be pressed, else grey.
class ActionButton : public QWidget
{
public:
    // Fixed 112 pixels high, at least 150 wide; onTap runs only for a left-button release on an
    // available button.
    explicit ActionButton(const QString &objectName, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(objectName);
        setFixedHeight(112);
        setMinimumWidth(150);
    }

    // State lives in dynamic properties ("label", "time", "available", "done") that paintEvent and
    // color read back; only the icon name is a member.
    void set(const QString &icon, const QString &label, const QString &time, bool available, bool done)
    {
        m_icon = icon;
        setProperty("label", label);
        setProperty("time", time);
        setProperty("available", available);
        setProperty("done", done);
        setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

    // Done takes precedence over available: a step both done and available draws green.
    QColor color() const
    {
        if (property("done").toBool())
            return AppColors::systemGreen;
        return property("available").toBool() ? AppColors::systemOrange : AppColors::grey400;
    }

protected:
    // Release inside the rect is required, so a press dragged off the button does not trigger it.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && property("available").toBool())
            m_onTap();
    }

    // Fixed vertical layout: a 30-pixel icon centred at y 14, the label in a 24-pixel band at y 50
    // and the time line at y 76 in the frame colour at 70 % alpha.
    void paintEvent(QPaintEvent *) override
    {
        const QColor color = this->color();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        painter.drawPixmap(QPointF((width() - 30) / 2.0, 14),
                           AppIcons::pixmap(m_icon, color, 30, IconStyle::round, devicePixelRatioF()));
        painter.setFont(AppTypography::titleSmall().withWeight(600).font());
        painter.drawText(QRect(0, 50, width(), 24), Qt::AlignCenter, property("label").toString());
        painter.setPen(WidgetKit::withAlpha(color, 0.7));
        painter.setFont(AppTypography::bodySmall().font());
        painter.drawText(QRect(0, 76, width(), 20), Qt::AlignCenter, property("time").toString());
    }

private:
    std::function<void()> m_onTap;
    QString m_icon;
};

} // namespace attendance_detail

using attendance_detail::ActionButton;

namespace {

// Times and dates are formatted in US English whatever the system locale, e.g. "9:05 AM" and
// "Monday, 03 June 2024".
const QLocale english(QLocale::English, QLocale::UnitedStates);
// Shown wherever a step time is not known.
const QString noTime = QStringLiteral("--:--");

struct Legend
{
    const char *status;
    const char *label;
};
// The calendar legend in display order; each status also picks its dot colour through statusColor.
const Legend legend[] = {
    {"present", "Present"}, {"late", "Late"}, {"absent", "Absent"}, {"half_day", "Half Day"}, {"leave", "Leave"}};

// A status read as failed: the load ends without applying anything.
struct LoadFailed
{
};

// A GET of the attendance, with "year" and "month" when given.
ApiRequest getRequest(QString path, int year = 0, int month = 0)
{
    ApiRequest request;
    request.path = std::move(path);
    if (year > 0)
        request.query = {{QStringLiteral("year"), QString::number(year)}, {QStringLiteral("month"), QString::number(month)}};
    return request;
}

QLabel *label(const QString &text, const QFont &font, const QColor &color, const QString &objectName = {})
{
    auto *label = WidgetKit::textLabel(text, font, color);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// The selector uses the frame's object name, so the white card style applies to the frame only;
// the margins are set on the content layout passed in.
QWidget *card(QLayout *content, const QString &objectName = QStringLiteral("hrmCard"))
{
    auto *frame = new QWidget;
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 16px; }")
                             .arg(objectName, AppTheme::cssColor(AppColors::border)));
    content->setContentsMargins(20, 16, 20, 16);
    frame->setLayout(content);
    return frame;
}

// Text in the given colour on the same colour at 10 % alpha, padded into a rounded pill.
QString chipStyle(const QColor &color)
{
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 6px 14px; }")
        .arg(AppTheme::cssColor(color), AppTheme::cssColor(WidgetKit::withAlpha(color, 0.1)));
}

// A count of the stats reply: 0 when missing or null; any value but a JSON
// integer stops the update.
std::optional<int> countOf(const Json &reply, const char *key)
{
    const Json &value = json::member(reply, key);
    if (value.is_null())
        return 0;
    if (!value.is_number_integer())
        return std::nullopt;
    return value.get<int>();
}

// One day of the calendar: its number on the status colour at 20 %, or on
// today's tint; today framed in orange.
class DayCell : public QWidget
{
public:
    // Day, status and today are also set as properties so the cell's state can be read from
    // outside without painting.
    DayCell(int day, QString status, bool today, QWidget *parent = nullptr)
        : QWidget(parent), m_day(day), m_status(std::move(status)), m_today(today)
    {
        setObjectName(QStringLiteral("dayCell"));
        setProperty("day", day);
        setProperty("status", m_status);
        setProperty("today", today);
        setFixedSize(44, 44);
    }

protected:
    // A status fills the cell with its colour at 20 % and bold coloured text; with no status,
    // today gets an orange tint; otherwise grey on light grey. The orange frame depends only on
    // today, so today with a status shows both.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppColors::grey100;
        QColor text = AppColors::systemGray;
        bool bold = false;
        if (!m_status.isEmpty()) {
            const QColor color = HRMScreen::statusColor(m_status);
            fill = WidgetKit::withAlpha(color, 0.2);
            text = color;
            bold = true;
        } else if (m_today) {
            fill = WidgetKit::withAlpha(AppColors::systemOrange, 0.15);
            text = AppColors::systemOrange;
            bold = true;
        }
        painter.setPen(m_today ? QPen(AppColors::systemOrange, 2) : Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        painter.setPen(text);
        painter.setFont(AppTypography::bodyMedium().withWeight(bold ? 700 : 400).font());
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_day));
    }

private:
    int m_day;
    QString m_status;
    bool m_today;
};

} // namespace

// The viewed month starts at the month of Clock::now, and the stats always ask for that current
// month.
HRMScreen::HRMScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_client(container.read(apiClientProvider)), m_auth(container.read(authProvider))
{
    setObjectName(QStringLiteral("hrmScreen"));
    const QDate today = Clock::now().date();
    m_viewedYear = today.year();
    m_viewedMonth = today.month();

    // Page 0 is the spinner and page 1 the content; loadAll switches between them.
    m_body = new QStackedWidget;
    auto *progress = new QWidget;
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->addSpacing(80);
    progressColumn->addWidget(new BusySpinner(36, AppColors::primary), 0, Qt::AlignHCenter);
    progressColumn->addStretch();
    m_body->addWidget(progress);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 32);
    column->setSpacing(20);
    column->addWidget(_buildCounts());
    column->addWidget(_buildClockCard());
    column->addWidget(_buildActions());
    column->addWidget(_buildCalendar());
    column->addStretch();
    m_body->addWidget(content);
    // The content shows before the first load, with default values.
    m_body->setCurrentIndex(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("hrmScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_body);
    QPalette background = m_scroll->viewport()->palette();
    background.setColor(QPalette::Window, AppTheme::pageBackground);
    m_scroll->viewport()->setPalette(background);
    // A pull on the scroll area reruns loadAll, whose task PullToRefresh receives.
    m_pull = new PullToRefresh(m_scroll, [this] { return loadAll(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &HRMScreen::_onScrolled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildHeader());
    layout->addWidget(m_scroll, 1);

    // Keeps the name, role and avatar in step with the auth state.
    connect(&m_auth, &ProviderHolder::changed, this, &HRMScreen::_showHeader);
    _showHeader();
    _showToday();
    _showCounts();
    _showCalendar();

    // Sets the clock at once rather than waiting for the first tick.
    _updateClock();
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(AppDurations::current().attendanceClockTick);
    connect(m_clockTimer, &QTimer::timeout, this, &HRMScreen::_updateClock);
    m_clockTimer->start();
    loadAll();
}

// Starts at 120 pixels; _onScrolled shrinks it as the page scrolls.
QWidget *HRMScreen::_buildHeader()
{
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("hrmHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(QStringLiteral("#hrmHeader { background: %1; }").arg(AppTheme::cssColor(AppColors::grey900)));
    m_header->setFixedHeight(120);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(24, 8, 24, 8);
    row->setSpacing(16);
    m_avatar = label(QString(), AppTypography::titleMedium().withWeight(700).font(), Qt::white, QStringLiteral("avatar"));
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(48, 48);
    m_avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 24px; color: white; }")
                                .arg(AppTheme::cssColor(AppColors::systemOrange)));
    row->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch();
    m_name = label(QString(), AppTypography::titleLarge().withWeight(700).font(), Qt::white, QStringLiteral("userName"));
    m_role = label(QString(), AppTypography::labelMedium().withWeight(600).font(), AppColors::grey400,
                   QStringLiteral("userRole"));
    m_checkedInLine = label(QString(), AppTypography::bodySmall().withWeight(600).font(), AppColors::systemOrange,
                            QStringLiteral("checkedInLine"));
    texts->addWidget(m_name);
    texts->addWidget(m_role);
    texts->addWidget(m_checkedInLine);
    texts->addStretch();
    row->addLayout(texts, 1);
    return m_header;
}

// A 2×2 grid filled row by row: index 0 present at (0,0), 1 late at (0,1), 2 absent at (1,0), 3
// early leave at (1,1). Count labels are keyed by the stats reply keys for _showCounts.
QWidget *HRMScreen::_buildCounts()
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    const struct
    {
        const char *key;
        const char *title;
        QColor color;
    } cards[] = {{"present", "Present", AppColors::systemGreen},
                 {"late", "Late", AppColors::systemOrange},
                 {"absent", "Absent", AppColors::systemRed},
                 {"early_leaves", "Early Leave", AppColors::systemBlue}};
    int index = 0;
    for (const auto &entry : cards) {
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(label(tr(entry.title), AppTypography::bodyMedium().font(), AppColors::textSecondary));
        auto *count = label(QStringLiteral("0"), AppTypography::headlineMedium().withWeight(700).font(), entry.color,
                            QStringLiteral("count_") + QLatin1String(entry.key));
        column->addWidget(count);
        m_countLabels.insert(QLatin1String(entry.key), count);
        grid->addWidget(card(column, QStringLiteral("countCard")), index / 2, index % 2);
        ++index;
    }
    auto *box = new QWidget;
    box->setLayout(grid);
    return box;
}

QWidget *HRMScreen::_buildClockCard()
{
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    m_clock = label(QString(), AppTypography::displaySmall().withWeight(700).font(), AppColors::textPrimary,
                    QStringLiteral("clock"));
    m_date = label(QString(), AppTypography::bodyMedium().font(), AppColors::textSecondary, QStringLiteral("today"));
    m_chip = label(QString(), AppTypography::labelLarge().withWeight(600).font(), AppColors::systemRed,
                   QStringLiteral("statusChip"));
    column->addWidget(m_clock, 0, Qt::AlignHCenter);
    column->addWidget(m_date, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(m_chip, 0, Qt::AlignHCenter);
    return card(column, QStringLiteral("clockCard"));
}

// The break lambda reads m_today.onBreak at tap time, so the same button ends a running break or
// starts one.
QWidget *HRMScreen::_buildActions()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_checkInButton = new ActionButton(QStringLiteral("checkInButton"), [this] {
        _doAction(QStringLiteral("/attendance/check-in/"), tr("Checked in successfully"));
    });
    m_breakButton = new ActionButton(QStringLiteral("breakButton"), [this] {
        if (m_today.onBreak)
            _doAction(QStringLiteral("/attendance/break-end/"), tr("Break ended"));
        else
            _doAction(QStringLiteral("/attendance/break-start/"), tr("Break started"));
    });
    m_checkOutButton = new ActionButton(QStringLiteral("checkOutButton"), [this] {
        _doAction(QStringLiteral("/attendance/check-out/"), tr("Checked out successfully"));
    });
    for (ActionButton *button : {m_checkInButton, m_breakButton, m_checkOutButton})
        row->addWidget(button, 1);
    auto *box = new QWidget;
    box->setLayout(row);
    return box;
}

// The arrows call changeMonth with -1 and +1; the grid layout is kept in m_grid and rebuilt by
// _showCalendar.
QWidget *HRMScreen::_buildCalendar()
{
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    const auto monthButton = [this](const char *icon, const QString &name, const QString &tip, int step) {
        auto *button = new QToolButton;
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(AppIcons::icon(QLatin1String(icon), AppColors::grey800));
        button->setIconSize(QSize(24, 24));
        connect(button, &QToolButton::clicked, this, [this, step] { changeMonth(step); });
        return button;
    };
    head->addWidget(monthButton("chevron_left", QStringLiteral("previousMonth"), tr("Previous month"), -1));
    m_monthLabel = label(QString(), AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary,
                         QStringLiteral("monthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    head->addWidget(m_monthLabel, 1);
    head->addWidget(monthButton("chevron_right", QStringLiteral("nextMonth"), tr("Next month"), 1));
    column->addLayout(head);

    m_grid = new QGridLayout;
    m_grid->setSpacing(6);
    auto *grid = new QWidget;
    grid->setLayout(m_grid);
    column->addWidget(grid, 0, Qt::AlignHCenter);

    auto *legendRow = new QHBoxLayout;
    legendRow->setSpacing(16);
    legendRow->addStretch();
    for (const Legend &entry : legend) {
        auto *dot = new QLabel;
        dot->setFixedSize(10, 10);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;")
                               .arg(AppTheme::cssColor(statusColor(QLatin1String(entry.status)))));
        legendRow->addWidget(dot);
        legendRow->addWidget(label(tr(entry.label), AppTypography::bodySmall().font(), AppColors::textSecondary));
    }
    legendRow->addStretch();
    column->addLayout(legendRow);
    return card(column, QStringLiteral("calendarCard"));
}

// Any status not in the legend, including an empty one, gets light grey.
QColor HRMScreen::statusColor(const QString &status)
{
    if (status == QLatin1String("present"))
        return AppColors::systemGreen;
    if (status == QLatin1String("late"))
        return AppColors::systemOrange;
    if (status == QLatin1String("absent"))
        return AppColors::systemRed;
    if (status == QLatin1String("half_day"))
        return AppColors::amber500;
    if (status == QLatin1String("leave"))
        return AppColors::systemBlue;
    return AppColors::grey200;
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so the grid starts on Monday; a month starting
// on a Wednesday (3) gets 2 empty cells.
int HRMScreen::leadingCells(const QDate &firstOfMonth)
{
    return firstOfMonth.dayOfWeek() - 1;
}

// Parses the value's text form as an ISO date-time and formats it in local time, e.g. "2:07 PM";
// anything unparsable gives nullopt.
std::optional<QString> HRMScreen::timeOf(const Json &value)
{
    const std::optional<QDateTime> time = IsoDateTime::tryParse(json::textForm(value));
    if (!time)
        return std::nullopt;
    return english.toString(time->toLocalTime().time(), QStringLiteral("h:mm AP"));
}

QString HRMScreen::statusText() const
{
    return m_chip->text();
}

// Also refreshes the date line, so the date changes at the first tick after midnight.
void HRMScreen::_updateClock()
{
    m_clockText = english.toString(Clock::now().toLocalTime().time(), QStringLiteral("h:mm AP"));
    m_clock->setText(m_clockText);
    m_date->setText(english.toString(Clock::now().date(), QStringLiteral("dddd, dd MMMM yyyy")));
}

// The avatar shows the first two characters of the name in upper case, e.g. "Amina" gives "AM",
// and "?" for a name shorter than two; with no user the name is "Employee" and the role line is
// hidden.
void HRMScreen::_showHeader()
{
    const std::optional<UserModel> user = m_auth.state().user();
    const QString name = user ? user->fullName() : tr("Employee");
    m_avatar->setText(name.size() < 2 ? QStringLiteral("?") : name.left(2).toUpper());
    m_name->setText(name);
    const QString role = user ? user->role.toUpper() : QString();
    m_role->setText(role);
    m_role->setVisible(!role.isEmpty());
    // Depends on m_today, which is why _showToday calls this method too.
    m_checkedInLine->setText(tr("Checked in at ") + m_today.checkIn.value_or(noTime));
    m_checkedInLine->setVisible(m_today.checkedIn);
}

// The chip takes the first true state of: checked out, on break, checked in, else not checked in.
void HRMScreen::_showToday()
{
    const Today &t = m_today;
    QString chip;
    QColor color;
    if (t.checkedOut) {
        chip = tr("Checked out at ") + t.checkOut.value_or(QStringLiteral("--"));
        color = AppColors::grey600;
    } else if (t.onBreak) {
        chip = tr("On break since ") + t.breakStart.value_or(QStringLiteral("--"));
        color = AppColors::systemOrange;
    } else if (t.checkedIn) {
        chip = tr("Working \u2014 checked in at ") + t.checkIn.value_or(QStringLiteral("--"));
        color = AppColors::systemGreen;
    } else {
        chip = tr("Not checked in");
        color = AppColors::systemRed;
    }
    m_chip->setText(chip);
    m_chip->setStyleSheet(chipStyle(color));

    // Check in is offered only until checked in; once done it shows its time in green.
    m_checkInButton->set(QStringLiteral("login"), tr("Check In"), t.checkIn.value_or(noTime), !t.checkedIn, t.checkedIn);
    QString breakTime = noTime;
    if (t.onBreak)
        breakTime = t.breakStart.value_or(noTime);
    else if (t.breakEnded)
        breakTime = t.breakStart.value_or(QString()) + QStringLiteral(" - ") + t.breakEnd.value_or(QString());
    m_breakButton->set(t.onBreak ? QStringLiteral("play_arrow") : QStringLiteral("coffee"),
                       t.onBreak ? tr("End Break") : tr("Start Break"), breakTime,
                       t.checkedIn && !t.checkedOut && !t.breakEnded, t.breakEnded);
    m_checkOutButton->set(QStringLiteral("logout"), tr("Check Out"), t.checkOut.value_or(noTime),
                          t.checkedIn && !t.checkedOut, t.checkedOut);
    _showHeader();
}

// Each count label gets its value from m_counts.
void HRMScreen::_showCounts()
{
    m_countLabels.value(QStringLiteral("present"))->setText(QString::number(m_counts.present));
    m_countLabels.value(QStringLiteral("late"))->setText(QString::number(m_counts.late));
    m_countLabels.value(QStringLiteral("absent"))->setText(QString::number(m_counts.absent));
    m_countLabels.value(QStringLiteral("early_leaves"))->setText(QString::number(m_counts.earlyLeave));
}

// Rebuilds the grid from nothing: weekday heads in row 0, then empty leading cells and one DayCell
// per day from row 1.
void HRMScreen::_showCalendar()
{
    const QDate first(m_viewedYear, m_viewedMonth, 1);
    m_monthLabel->setText(english.toString(first, QStringLiteral("MMMM yyyy")));
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const char *const heads[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int c = 0; c < 7; ++c) {
        auto *head = label(tr(heads[c]), AppTypography::labelMedium().withWeight(600).font(), AppColors::textSecondary,
                           QStringLiteral("weekdayHead"));
        head->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(head, 0, c);
    }
    const int leading = leadingCells(first);
    for (int i = 0; i < leading; ++i) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("emptyCell"));
        empty->setFixedSize(44, 44);
        m_grid->addWidget(empty, 1, i);
    }
    const QDate today = Clock::now().date();
    // Cell index is leading + day - 1: with 2 leading cells, day 10 is cell 11, so row 1 + 11/7 =
    // 2 and column 11 % 7 = 4, a Friday. A day with no entry in m_days gets an empty status.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const int cell = leading + day - 1;
        auto *dayCell = new DayCell(day, m_days.value(day), first.addDays(day - 1) == today);
        m_grid->addWidget(dayCell, 1 + cell / 7, cell % 7);
    }
}

// Height follows the scroll offset down to 56: offset 30 gives 90, offset 64 or more gives 56.
void HRMScreen::_onScrolled(int offset)
{
    // The header shrinks to a title bar's height as the page scrolls.
    m_header->setFixedHeight(std::max(56, 120 - offset));
}

// All three loads are started before the first await; only the newest loadAll run restores the
// content page, so an older run finishing after a newer one started does nothing.
QCoro::Task<> HRMScreen::loadAll()
{
    QPointer self(this);
    const quint64 run = ++m_loadAllRun;
    m_loading = true;
    m_body->setCurrentIndex(0);
    auto today = _loadToday();
    auto stats = _loadStats();
    auto calendar = _loadCalendar();
    co_await today;
    co_await stats;
    co_await calendar;
    if (!self || run != m_loadAllRun)
        co_return;
    m_loading = false;
    m_body->setCurrentIndex(1);
}

// A step counts as done when its key is present and not null; on break means a break start with no
// break end.
QCoro::Task<> HRMScreen::_loadToday()
{
    QPointer self(this);
    const quint64 run = ++m_todayRun;
    Today today;
    try {
        ApiRequest request = getRequest(QStringLiteral("/attendance/my-today/"));
        const ApiResponse response = co_await m_client.send(std::move(request));
        const Json &record = response.data;
        if (!record.is_object())
            throw LoadFailed{};
        const auto present = [&record](const char *key) { return !json::isNullOrMissing(record, key); };
        today.checkedIn = present("check_in");
        today.checkedOut = present("check_out");
        today.onBreak = present("break_start") && !present("break_end");
        today.breakEnded = present("break_end");
        const auto time = [&](const char *key) { return present(key) ? timeOf(record.at(key)) : std::nullopt; };
        today.checkIn = time("check_in");
        today.checkOut = time("check_out");
        today.breakStart = time("break_start");
        today.breakEnd = time("break_end");
    } catch (...) {
        // Covers both send errors and a record that is not an object.
        today = Today{}; // a record that fails reads as not checked in
    }
    // An older _loadToday call finishing after a newer one discards its result.
    if (!self || run != m_todayRun)
        co_return;
    m_today = today;
    _showToday();
}

// Asks for the current month's stats whatever month the calendar shows; a failure or a non-object
// reply leaves every count unchanged.
QCoro::Task<> HRMScreen::_loadStats()
{
    QPointer self(this);
    const quint64 run = ++m_statsRun;
    const QDate today = Clock::now().date();
    Json reply;
    try {
        ApiRequest request = getRequest(QStringLiteral("/attendance/stats/"), today.year(), today.month());
        const ApiResponse response = co_await m_client.send(std::move(request));
        reply = response.data;
    } catch (...) {
        co_return; // the counts keep their values
    }
    if (!reply.is_object())
        co_return; // a reply of another shape is a failure too
    if (!self || run != m_statsRun)
        co_return;
    // Read in order; a count that is no whole number stops the update there.
    const std::pair<const char *, int *> members[] = {{"present", &m_counts.present},
                                                      {"absent", &m_counts.absent},
                                                      {"late", &m_counts.late},
                                                      {"early_leaves", &m_counts.earlyLeave}};
    // In this order, a bad "late" value keeps the new present and absent counts but the old late
    // and early-leave counts.
    for (const auto &[key, count] : members) {
        const std::optional<int> value = countOf(reply, key);
        if (!value)
            break;
        *count = *value;
    }
    _showCounts();
}

// Year and month are copied before the request, so a month change during the await does not mix
// months.
QCoro::Task<> HRMScreen::_loadCalendar()
{
    QPointer self(this);
    const quint64 run = ++m_calendarRun;
    const int year = m_viewedYear;
    const int month = m_viewedMonth;
    QMap<int, QString> days;
    try {
        ApiRequest request = getRequest(QStringLiteral("/attendance/calendar/"), year, month);
        const ApiResponse response = co_await m_client.send(std::move(request));
        const Json &members = json::member(response.data, "days");
        // A missing or null "days" gives an empty month; any other non-object fails the load.
        if (!members.is_null() && !members.is_object())
            throw LoadFailed{};
        if (members.is_object()) {
            for (const auto &[key, value] : members.items()) {
                bool ok = false;
                // Keys must be day numbers; a single non-numeric key fails the whole month.
                const int day = json::toQString(key).toInt(&ok);
                if (!ok)
                    throw LoadFailed{};
                // An object entry with a null or missing status counts as present; a non-object
                // entry is taken as the status text itself.
                if (value.is_object())
                    days.insert(day, json::isNullOrMissing(value, "status") ? QStringLiteral("present")
                                                                            : json::textForm(value.at("status")));
                else
                    days.insert(day, json::textForm(value));
            }
        }
    } catch (...) {
        days.clear(); // a failed calendar shows no statuses
    }
    // Only the newest load, which is always of the month now viewed, is shown.
    if (!self || run != m_calendarRun)
        co_return;
    m_days = days;
    _showCalendar();
}

// Wraps the month across years: January with step -1 becomes December of the year before.
void HRMScreen::changeMonth(int step)
{
    m_viewedMonth += step;
    if (m_viewedMonth < 1) {
        m_viewedMonth = 12;
        --m_viewedYear;
    } else if (m_viewedMonth > 12) {
        m_viewedMonth = 1;
        ++m_viewedYear;
    }
    // No status of the month left is shown under the new one's name.
    m_days.clear();
    _showCalendar();
    // Not awaited; its run counter makes the newest calendar load win if months are changed
    // quickly.
    _loadCalendar();
}

// Posts the step with no body; a failure shows the error message as a snack, a success shows the
// success message and reloads all three parts.
QCoro::Task<> HRMScreen::_doAction(QString path, QString successMessage)
{
    QPointer self(this);
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = std::move(path);
    // The backend stamps the moment it receives a step: a replay would record another time.
    request.skipOfflineQueue = true;
    try {
        co_await m_client.send(std::move(request));
    } catch (...) {
        // The screen may be gone by the time the request fails, so the snack is shown only while
        // it exists.
        if (self)
            _showSnack(getErrorMessage(std::current_exception()), true);
        co_return;
    }
    if (!self)
        co_return;
    _showSnack(successMessage);
    co_await loadAll();
}

// Error and success messages use different snack styles, chosen by isError.
void HRMScreen::_showSnack(const QString &message, bool isError)
{
    if (isError)
        SnackBar::error(this, message);
    else
        SnackBar::success(this, message);
}
