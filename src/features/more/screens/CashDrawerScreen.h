#pragma once

#include "core/services/RetryKey.h"
#include "core/utils/Json.h"
#include "features/more/models/CashDrawerDay.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

class ApiClient;
class CustomButton;
class CustomInput;
class LazyListView;
class ProviderContainer;
class QLabel;
class QToolButton;
struct ShopDataChange;

// The cash of one day: the opening balance the backend reports, the day's
// cash movements in two lists (cash sales and cash-book money in; cash-book
// money out and cash expenses), their totals, the net change and the closing
// balance, computed here. "Money In" and "Money Out" post a cash entry to the
// cash book for the day shown. It reads and posts through the shared client
// itself and keeps what it shows only while open. The same entry posted
// again after an unknown outcome goes under the same "Idempotency-Key".
// A change of the cash book (or of the sales and expenses) reloads the day
// while the page shows, or once it is shown again; so does a failed load.
class CashDrawerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashDrawerScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // What a finished load does: replaces both row lists at once and redraws.
    void showDay(CashDrawerDay day);

    // Parts and view state, for tests.
    QDateTime selectedDay() const { return m_selectedDay; }
    double openingBalance() const { return m_openingBalance; }
    const CashDrawerDay &day() const { return m_day; }
    QString dayText() const;
    QToolButton *dateButton() const { return m_dateButton; }
    QToolButton *cashBookButton() const { return m_cashBookButton; }
    CustomButton *moneyInButton() const { return m_moneyInButton; }
    CustomButton *moneyOutButton() const { return m_moneyOutButton; }
    LazyListView *list() const { return m_list; }
    // Loads started and not yet ended.
    int runningLoads() const { return m_runningLoads; }

    // The texts of the figures as shown.
    QString figureText(const QString &name) const;

private:
    enum Item { openingItem, moneyInHeading, moneyInRow, moneyOutHeading, moneyOutRow, netItem, closingItem };

    QCoro::Task<> _loadCashDrawerData();
    void _onShopDataChanged(const ShopDataChange &change);
    QCoro::Task<> _selectDate();
    QCoro::Task<> _showCashflowDialog(bool moneyIn);
    QCoro::Task<> _submitCashflow(bool moneyIn, QString description, double amount);
    QWidget *_buildAppBar();
    QWidget *_buildDayBand();
    QWidget *_buildFloatingButtons();
    void _redraw();
    Item _itemAt(int index, int *row) const;
    QWidget *_createItem(int kind, QWidget *parent);
    void _bindItem(QWidget *widget, int index);

    ApiClient &m_client;
    QDateTime m_selectedDay; // the moment of opening, until a day is picked
    double m_openingBalance = 0.0;
    CashDrawerDay m_day;
    quint64 m_loadNumber = 0;
    int m_runningLoads = 0;
    bool m_stale = false; // to load again when shown again
    RetryKey m_entryKey;
    Json m_keyedEntry; // the entry m_entryKey was drawn for

    QToolButton *m_dateButton = nullptr;
    QToolButton *m_cashBookButton = nullptr;
    QLabel *m_dayLabel = nullptr;
    LazyListView *m_list = nullptr;
    CustomButton *m_moneyInButton = nullptr;
    CustomButton *m_moneyOutButton = nullptr;
};
