#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// The coloured card at the top of a report list: a title with the range in a
// chip beside it, the amount in large white type and an optional line under
// it (a count, or whether the flow is positive).
class RangeTotalCard : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QString title{};
        QString rangeLabel{};
        QString amount{};
        QString footnote{}; // empty: none
        QColor color{};
    };

    explicit RangeTotalCard(Options options, QWidget *parent = nullptr);

    QString title() const;
    QString rangeLabel() const;
    QString amount() const;
    QString footnote() const;
    QColor color() const { return m_color; }

private:
    QColor m_color;
    QLabel *m_title = nullptr;
    QLabel *m_range = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_footnote = nullptr;
};
