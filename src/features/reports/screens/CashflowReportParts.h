#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

class QLabel;

// The cash-flow report screen's own controls.
namespace cashflow_detail {

// A figure tile: the icon in its colour, the label in grey and the amount in
// bold in its colour; large for the net. Tapping it opens the timeline.
class SummaryCard : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QString label{};
        double amount = 0.0;
        QColor color{};
        QString icon{};
        bool large = false;
        std::function<void()> onTap{};
    };

    explicit SummaryCard(Options options, QWidget *parent = nullptr);

    QString label() const { return m_options.label; }
    QString amountText() const;
    QColor color() const { return m_options.color; }
    QString icon() const { return m_options.icon; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Options m_options;
    QLabel *m_amount = nullptr;
};

// A tappable section of lines of money in or out: its heading with an icon
// and a chevron, a divider, then "label / N transactions ... total" lines.
class FlowSection : public QFrame
{
    Q_OBJECT
public:
    struct Line
    {
        QString label;
        double total = 0.0;
        qint64 count = 0;
    };

    FlowSection(const QString &title, const QString &icon, const QColor &color, const QList<Line> &lines,
                std::function<void()> onTap, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // "label: total (count)" per line, for tests.
    QStringList lineTexts() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QList<Line> m_lines;
    std::function<void()> m_onTap;
};

} // namespace cashflow_detail
