#pragma once

// The checkout's arithmetic and the small parts of its page, here so tests
// can reach them.

#include "core/utils/Json.h"
#include "features/sale/models/PaymentSplit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace payment_detail {

// Whether `paid` reaches `total`, compared in hundredths; an amount past the
// money limit reaches nothing.
bool covers(double paid, double total);
// The amount rounded to a whole number, as typed into a field ("12345").
QString wholeNumber(double amount);
// A field's text as a number, or none when it does not read as one.
std::optional<double> readAmount(const QString &text);

// The suggested amounts received for a total, ascending and without repeats.
QList<double> quickAmounts(double total);

double paidInSplits(const QList<PaymentSplit> &splits);
// The total less what the splits pay, never below 0.
double remainingAmount(double total, const QList<PaymentSplit> &splits);

// "Cola: UGX 1,000 → UGX 1,200" ("Item" without a name).
QString priceChangeLine(const Json &change);
// Product id to new unit price, for the changes that name both.
QHash<QString, double> repricesOf(const QList<Json> &changes);

// A white rounded card with a thin border.
QWidget *card(const QString &name, QWidget *parent);
// A bold section heading.
QLabel *heading(const QString &text, QWidget *parent);

// The payments of split mode: the paid sum against the total, one row per
// split with its delete button, what remains and "Payment complete".
class PaymentsCard : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentsCard(std::function<void(int)> onRemove, QWidget *parent = nullptr);

    void setPayments(const QList<PaymentSplit> &splits, double total);

    QString paidText() const;
    QColor paidColor() const;
    // Empty when no "Remaining" row shows.
    QString remainingText() const;
    bool showsComplete() const;
    QString changeText() const;
    int rowCount() const;

private:
    QWidget *_row(const PaymentSplit &split, int index);

    std::function<void(int)> m_onRemove;
    QLabel *m_paid = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_remainingBox = nullptr;
    QLabel *m_remaining = nullptr;
    QWidget *m_completeBox = nullptr;
    QLabel *m_change = nullptr;
    QColor m_paidColor;
};

// A header that opens and closes the content under it; closed at start.
class ExpandableSection : public QWidget
{
    Q_OBJECT
public:
    ExpandableSection(const QString &title, QWidget *content, QWidget *parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QLabel *m_arrow = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace payment_detail
