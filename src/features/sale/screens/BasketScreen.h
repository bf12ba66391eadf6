#pragma once

#include <QWidget>

class AppBar;
class KeyedColumn;
class QLabel;
class QStackedWidget;

namespace pos {
class CartNotifier;
}

class ProviderContainer;

// The sale basket on a page of its own: its lines with quantity steppers and
// a delete button, a customer row and a payment choice that record nothing,
// the subtotal and total, and "Checkout". It shows the basket wherever it
// was changed and keeps no state of its own.
class BasketScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BasketScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~BasketScreen() override;

    // Parts, for tests.
    AppBar *appBar() const { return m_appBar; }
    bool showsEmptyView() const;
    // The line views in basket order (each named "basketLine").
    QList<QWidget *> lineViews() const;
    QString subtotalText() const;
    QString taxText() const;
    QString totalText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_buildEmptyView();
    QWidget *_buildBasketView();
    QWidget *_buildFooter();
    QWidget *_buildPriceRow(const QString &label, QLabel *&amount, bool isTotal);
    QWidget *_newLine(int index, QWidget *parent);
    void _onCartChanged();
    void _leave();
    void _checkout();

    pos::CartNotifier &m_cart;
    AppBar *m_appBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_emptyView = nullptr;
    QWidget *m_basketView = nullptr;
    KeyedColumn *m_lines = nullptr;
    QLabel *m_subtotal = nullptr;
    QLabel *m_tax = nullptr;
    QLabel *m_total = nullptr;
};
