#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BarcodeScannerController;
class CustomButton;
class CustomInput;
class ProviderContainer;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ToggleSwitch;
struct BarcodeCapture;

namespace add_product_detail {
class BarcodeScannerSheet;
class ChoiceBlock;
} // namespace add_product_detail

namespace product_form {
class ExpiryDateBox;
class ProductFlagsPanel;
} // namespace product_form

// The form for a new catalogue product: a proposed product code, a typed or
// scanned barcode, a category and a unit (each may be created on the spot),
// prices, opening stock, a low-stock alert level, an optional expiry date,
// notes and the active and featured flags. "Create Product" hands the values
// to ProductService::createProduct, puts the new product at the top of the
// shared list and goes back.
class AddProductScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddProductScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~AddProductScreen() override;

    // The form's parts, for tests.
    CustomInput *codeInput() const { return m_code; }
    CustomInput *nameInput() const { return m_name; }
    CustomInput *descriptionInput() const { return m_description; }
    CustomInput *barcodeInput() const { return m_barcode; }
    CustomInput *costPriceInput() const { return m_costPrice; }
    CustomInput *sellingPriceInput() const { return m_sellingPrice; }
    CustomInput *quantityInput() const { return m_quantity; }
    CustomInput *lowStockAlertInput() const { return m_lowStockAlert; }
    CustomInput *notesInput() const { return m_notes; }
    QToolButton *generateCodeButton() const { return m_generateCode; }
    QToolButton *scanButton() const { return m_scan; }
    QToolButton *helpButton() const { return m_help; }
    add_product_detail::ChoiceBlock *categoryBlock() const { return m_categoryBlock; }
    add_product_detail::ChoiceBlock *unitBlock() const { return m_unitBlock; }
    QWidget *expiryBox() const;
    QString expiryText() const;
    QToolButton *clearExpiryButton() const;
    ToggleSwitch *activeSwitch() const;
    ToggleSwitch *featuredSwitch() const;
    CustomButton *submitButton() const { return m_submit; }

    std::optional<QString> selectedCategoryId() const { return m_selectedCategoryId; }
    std::optional<QString> selectedUnitId() const { return m_selectedUnitId; }
    std::optional<QDate> expiryDate() const;
    bool isSubmitting() const { return m_isSubmitting; }
    // The scanner held while its sheet is open.
    BarcodeScannerController *scannerController() const { return m_scannerController.get(); }
    add_product_detail::BarcodeScannerSheet *scannerSheet() const;

private:
    QWidget *_buildAppBar();
    QWidget *_buildForm();
    void _buildCategoryDropdown();
    void _buildUnitDropdown();
    void _generateProductCode();
    void _showHelp();
    QCoro::Task<> _showAddCategoryDialog();
    QCoro::Task<> _showAddUnitDialog();
    void _showBarcodeScanner();
    QCoro::Task<> _onScannerCapture(BarcodeCapture capture);
    QCoro::Task<> _submitForm();
    Json _requestBody() const;
    void _setSubmitting(bool submitting);

    ProviderContainer &m_container;

    CustomInput *m_code = nullptr;
    CustomInput *m_name = nullptr;
    CustomInput *m_description = nullptr;
    CustomInput *m_barcode = nullptr;
    CustomInput *m_costPrice = nullptr;
    CustomInput *m_sellingPrice = nullptr;
    CustomInput *m_quantity = nullptr;
    CustomInput *m_lowStockAlert = nullptr;
    CustomInput *m_notes = nullptr;
    QToolButton *m_generateCode = nullptr;
    QToolButton *m_scan = nullptr;
    QToolButton *m_help = nullptr;
    add_product_detail::ChoiceBlock *m_categoryBlock = nullptr;
    add_product_detail::ChoiceBlock *m_unitBlock = nullptr;
    product_form::ExpiryDateBox *m_expiryBox = nullptr;
    product_form::ProductFlagsPanel *m_flags = nullptr;
    CustomButton *m_submit = nullptr;

    std::optional<QString> m_selectedCategoryId;
    std::optional<QString> m_selectedUnitId;
    bool m_isSubmitting = false;
    std::unique_ptr<BarcodeScannerController> m_scannerController;
    QPointer<add_product_detail::BarcodeScannerSheet> m_scannerSheet;
};
