#pragma once

#include "core/services/PrintDocument.h"
#include "core/state/AsyncNotifier.h"
#include "features/sale/models/ReceiptModel.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class AppBar;
class AppDialog;
class ProviderContainer;
class QToolButton;
class QVBoxLayout;

// The receipt of one sale ("/receipt/:id"): the card of the receipt held by
// receiptProvider, and from here the cashier copies, prints, saves or shares
// it, or starts the next sale.
class ReceiptScreen : public QWidget
{
    Q_OBJECT
public:
    ReceiptScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    QToolButton *copyButton() const { return m_copy; }
    // The view the receipt's state chose: the spinner, the error view or the receipt.
    QWidget *shownView() const { return m_body; }

    // The roll PDF of the receipt, always on the 80 mm page.
    static PrintDocument _generateReceiptPdf(const ReceiptModel &receipt);
    static QString _formatReceiptAsText(const ReceiptModel &receipt);

private:
    void _render();
    QWidget *_buildReceipt(const ReceiptModel &receipt);
    QWidget *_buildCard(const ReceiptModel &receipt);
    void _copyLoadedReceipt();
    void _copyToClipboard(const ReceiptModel &receipt);
    QCoro::Task<> _showPrintOptions(ReceiptModel receipt);
    QCoro::Task<> _printToThermalPrinter(ReceiptModel receipt);
    QCoro::Task<> _saveAsPdf(ReceiptModel receipt);
    QCoro::Task<> _shareAsText(ReceiptModel receipt);
    void _reportFailure(const QString &prefix, std::exception_ptr failure);
    void _goToSale();

    QString m_id;
    AsyncNotifier<ReceiptModel> &m_receipt;
    AppBar *m_appBar = nullptr;
    QToolButton *m_copy = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
};
