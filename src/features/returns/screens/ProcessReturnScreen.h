#pragma once

#include "core/services/RetryKey.h"
#include "core/utils/Json.h"
#include "features/returns/screens/ReturnItemTile.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class ApiClient;
class CustomButton;
class CustomInput;
class ProviderContainer;
class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class BusySpinner;

// Finds the sale being returned by its invoice number ("/more/returns/add"),
// lets the user tick the lines that come back and how many of each, a reason
// and a refund method, and creates the return through the shared returns
// holder. A press after a failure whose outcome is unknown sends the same
// "Idempotency-Key", so a return is refunded once.
class ProcessReturnScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProcessReturnScreen(ProviderContainer &container, QWidget *parent = nullptr);

    CustomInput *searchInput() const { return m_search; }
    bool isSearching() const { return m_searching; }
    // The rows of the search results ("saleResult"), in the reply's order.
    QList<QWidget *> resultRows() const;
    const std::optional<Json> &chosenSale() const { return m_sale; }
    QFrame *banner() const { return m_banner; }
    QString bannerText() const;
    const QList<returns_detail::ReturnLine> &lines() const { return m_lines; }
    returns_detail::ReturnItemTile *tile(int index) const;
    QComboBox *reasonDropdown() const { return m_reason; }
    QComboBox *refundMethodDropdown() const { return m_refundMethod; }
    CustomInput *notesInput() const { return m_notes; }
    QString totalRefundText() const;
    CustomButton *processButton() const { return m_processButton; }
    bool isSubmitting() const { return m_submitting; }

    double _totalRefund() const;
    void _selectSale(const Json &sale);
    QCoro::Task<> _processReturn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> _searchSales(QString text);
    void _clearSale();
    void _toggleLine(int index, bool selected);
    void _setQuantity(int index, qint64 quantity);
    Json _buildRequest() const;
    void _showResults();
    void _showSale();
    void _showTotals();
    void _setSearching(bool searching);
    void _setSubmitting(bool submitting);
    QWidget *_buildSearchCard();
    QWidget *_buildBanner();
    QWidget *_buildItemsCard();
    QWidget *_buildDetailsCard();
    QWidget *_buildTotalBox();

    ProviderContainer &m_container;
    ApiClient &m_client;
    RetryKey m_retryKey;

    QList<Json> m_results;
    bool m_searching = false;
    quint64 m_searchGeneration = 0; // only the reply to the latest text counts
    bool m_fillingSearch = false;
    std::optional<Json> m_sale;
    QList<returns_detail::ReturnLine> m_lines;
    bool m_submitting = false;

    CustomInput *m_search = nullptr;
    BusySpinner *m_searchSpinner = nullptr;
    QScrollArea *m_resultsArea = nullptr;
    QVBoxLayout *m_resultsColumn = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerInvoice = nullptr;
    QLabel *m_bannerTotal = nullptr;
    QWidget *m_itemsCard = nullptr;
    QVBoxLayout *m_tilesColumn = nullptr;
    QList<returns_detail::ReturnItemTile *> m_tiles;
    QWidget *m_detailsCard = nullptr;
    QComboBox *m_reason = nullptr;
    QComboBox *m_refundMethod = nullptr;
    CustomInput *m_notes = nullptr;
    QWidget *m_totalBox = nullptr;
    QLabel *m_totalLabel = nullptr;
    CustomButton *m_processButton = nullptr;
};
