#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// One line of money in a report list: an icon in a tinted box, a title cut
// to one line over a grey subtitle, and at the right the amount in the
// line's colour over an optional badge. Rebound as the list scrolls.
class LedgerRow : public QFrame
{
    Q_OBJECT
public:
    struct Entry
    {
        QString icon{};
        QColor color{};
        QString title{};
        QString subtitle{};
        QString amount{};
        QString badge{}; // empty: none
    };

    explicit LedgerRow(QWidget *parent = nullptr);

    void setEntry(const Entry &entry);
    const Entry &entry() const { return m_entry; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    Entry m_entry;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_badge = nullptr;
};
