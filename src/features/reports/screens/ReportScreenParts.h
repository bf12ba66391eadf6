#pragma once

#include "core/services/DatePicker.h"

#include <QColor>
#include <QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class LazyListView;
class FilterChip;
class ProviderHolder;
class QDate;
class QDateTime;

// The pieces every report screen shares.
namespace report_parts {

// Dates and times in Qt's pattern words ("MMM d, yyyy", "h:mm AP"), always in
// English (United States) as Formatters writes them.
QString formatDate(const QDate &date, const QString &pattern);
QString formatDateTime(const QDateTime &time, const QString &pattern);
// "yyyy-MM-dd", the form report dates travel in.
QString isoDay(const QDate &date);

// The date-range picker with the reports' bounds: 1 January 2020 to today
// (Clock), the held range as the initial one.
QCoro::Task<std::optional<DatePicker::Range>> pickReportRange(QWidget *context,
                                                             std::optional<DatePicker::Range> initial);

// A pull-to-refresh action that asks for the figures again and ends at once:
// the new figures replace the shown ones when they come.
std::function<QCoro::Task<>()> refreshAtOnce(std::function<void()> invalidate);

// Follows the holder a screen watches now: a new key's holder replaces the
// earlier one's connection.
class ReportWatch
{
public:
    // Calls onChange on every change of holder; true when holder is new.
    bool follow(ProviderHolder &holder, QObject *receiver, std::function<void()> onChange);

private:
    QPointer<ProviderHolder> m_holder;
    QMetaObject::Connection m_connection;
};

// A row of period chips in a horizontally scrolling strip; the selected one
// is filled in the given colour with a white bold label and a check mark.
// Tapping the selected chip does nothing.
class PeriodChips : public QWidget
{
    Q_OBJECT
public:
    struct Period
    {
        QString label;
        QString value;
    };

    PeriodChips(QList<Period> periods, QString selected, QColor selectedColor, std::function<void(QString)> onSelected,
                QWidget *parent = nullptr);

    FilterChip *chip(const QString &value) const;
    QString selected() const { return m_selected; }

private:
    QList<std::pair<QString, FilterChip *>> m_chips;
    QString m_selected;
};

// A rounded card painted without a style sheet (report lists build many):
// a fill, an optional border, or a diagonal gradient of the fill.
class CardFrame : public QFrame
{
    Q_OBJECT
public:
    struct Look
    {
        QColor fill = Qt::white;
        QColor border{};   // invalid: none
        int radius = 12;
        bool gradient = false; // from the fill to a darker shade of it
    };

    explicit CardFrame(Look look, QWidget *parent = nullptr);
    CardFrame() : CardFrame(Look{}) {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// A bordered white card, the look of most report cards.
CardFrame *whiteCard(QWidget *parent = nullptr);

// An icon on a circle (or rounded square) tinted with its colour.
class TintedIcon : public QWidget
{
    Q_OBJECT
public:
    TintedIcon(QString icon, QColor color, int diameter = 36, bool round = true, QWidget *parent = nullptr);
    void set(const QString &icon, const QColor &color);
    QString icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
    int m_diameter;
    bool m_round;
};

// Text scaled down to fit its width (never above its font's size).
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fit();
    QFont m_font;
};

// One line of text cut with an ellipsis at its width; text() keeps it whole.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    ElidedLabel(const QFont &font, const QColor &color, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A white card of one figure: an icon, the amount scaled to fit and under it
// the label, with a small chevron when the card can be tapped.
class SummaryCard : public CardFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QString icon{};
        QColor color{};
        QString value{};
        QString label{};
        std::function<void()> onTap{}; // empty: not tappable, no chevron
    };

    explicit SummaryCard(Options options, QWidget *parent = nullptr);
    QString value() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Options m_options;
    QLabel *m_value = nullptr;
};

// A section's title with its icon.
QWidget *sectionHeader(const QString &icon, const QString &title, QWidget *parent = nullptr);

// A thin bar filled to share ÷ 100: full above 100 %, empty for a share that
// is not a finite number.
class ShareBar : public QWidget
{
    Q_OBJECT
public:
    explicit ShareBar(double share, QColor color, QWidget *parent = nullptr);
    // The filled part, 0 to 1.
    double fraction() const { return m_fraction; }
    static double fractionOf(double share);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    QColor m_color;
};

// A whole percentage, "75%"; a share that is not a finite number reads "0%".
QString wholePercent(double share);

// One line of a share list: the title and under it the subtitle and the bar;
// at the right the amount over the share's text.
struct ShareRowOptions
{
    QString title{};
    QString subtitle{};
    QString amount{};
    QString shareText{};
    double share = 0.0;
    QColor barColor{};
};
QWidget *shareRow(const ShareRowOptions &options, QWidget *parent = nullptr);

// A bordered white list of rows with a divider between them.
QFrame *borderedList(const QList<QWidget *> &rows, QWidget *parent = nullptr);

// Lays out a full page of its own: the orange app bar with a white title and
// a back arrow that pops the page, over the body. Gives the bar.
AppBar *orangePage(QWidget *page, const QString &title, QWidget *body);

// The centred receipt icon and "No sales in this period".
QWidget *noSalesView(QWidget *parent = nullptr);

// One row of a report list. Rows of one kind share their widgets as they
// scroll: `create` makes a widget of the kind, `bind` shows this row in it
// (empty: the widget shows its row as created; give such rows a kind of their own).
struct ReportRow
{
    QString kind;
    std::function<QWidget *(QWidget *parent)> create;
    std::function<void(QWidget *widget)> bind{};
};
// A scrolling list of the rows that holds widgets only for the rows in view.
LazyListView *reportList(QList<ReportRow> rows, QWidget *parent = nullptr);

// The card of a result: a gradient of green above 0, else red, a white icon
// and word, the absolute amount in large white figures and a caption.
struct ResultCardOptions
{
    double figure = 0.0;
    QString positiveIcon{};
    QString positiveWord{};
    QString negativeIcon{};
    QString negativeWord{};
    QString caption{};
};
QWidget *resultCard(const ResultCardOptions &options, QWidget *parent = nullptr);

// A bordered white card: the icon in a tinted circle, the value in bold in
// the card's colour and the label in small grey type.
QWidget *infoCard(const QString &icon, const QColor &color, const QString &value, const QString &label,
                  QWidget *parent = nullptr);
// Two widgets side by side, 12 pixels apart, sharing the width.
QWidget *sideBySide(QWidget *left, QWidget *right, QWidget *parent = nullptr);

// A small rounded badge of text.
QLabel *badge(const QString &text, const QColor &fill, const QColor &textColor, QWidget *parent = nullptr);

} // namespace report_parts
