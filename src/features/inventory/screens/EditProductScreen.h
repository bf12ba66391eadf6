#pragma once

#include "core/utils/Json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class ProviderContainer;
class QStackedLayout;
class ToggleSwitch;
struct ProductModel;
template<class T>
class AsyncNotifier;

namespace add_product_detail {
class ChoiceBlock;
} // namespace add_product_detail

namespace product_form {
class ExpiryDateBox;
class ProductFlagsPanel;
} // namespace product_form

namespace edit_product_detail {
class ImageBox;
} // namespace edit_product_detail

// The form that changes a catalogue product: the fields of the add form with
// the code read-only, plus the product image. "Update Product" asks for a
// written reason when the stock quantity or the selling price changed, sends
// the whole product with ProductService::updateProduct, then uploads a newly
// picked image, replaces the product in the shared list and goes back.
//
// A field the user cleared is saved cleared: the description and notes as
// "", the barcode, low-stock alert and expiry date as null.
class EditProductScreen : public QWidget
{
    Q_OBJECT
public:
    EditProductScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);
    ~EditProductScreen() override;

    QString id() const { return m_id; }

    // The form's parts, for tests (null until the product has loaded).
    CustomInput *codeInput() const { return m_code; }
    CustomInput *nameInput() const { return m_name; }
    CustomInput *descriptionInput() const { return m_description; }
    CustomInput *barcodeInput() const { return m_barcode; }
    CustomInput *costPriceInput() const { return m_costPrice; }
    CustomInput *sellingPriceInput() const { return m_sellingPrice; }
    CustomInput *quantityInput() const { return m_quantity; }
    CustomInput *lowStockAlertInput() const { return m_lowStockAlert; }
    CustomInput *notesInput() const { return m_notes; }
    add_product_detail::ChoiceBlock *categoryBlock() const { return m_categoryBlock; }
    add_product_detail::ChoiceBlock *unitBlock() const { return m_unitBlock; }
    product_form::ExpiryDateBox *expiryBox() const { return m_expiryBox; }
    ToggleSwitch *activeSwitch() const;
    ToggleSwitch *featuredSwitch() const;
    edit_product_detail::ImageBox *imageBox() const { return m_imageBox; }
    CustomButton *submitButton() const { return m_submit; }
    bool isInitialized() const { return m_initialized; }
    bool isSubmitting() const { return m_isSubmitting; }
    bool isUploading() const { return m_isUploading; }
    bool hasPickedImage() const { return m_pickedImage.has_value(); }

private:
    void _render();
    QWidget *_buildForm();
    void _initializeForm(const ProductModel &product);
    void _buildCategoryDropdown();
    void _buildUnitDropdown();
    QWidget *_buildImagePicker();
    void _showImage();
    QCoro::Task<> _pickImage();
    QCoro::Task<bool> _uploadImage(QString productId);
    QCoro::Task<std::optional<QString>> _requestStockAdjustmentReason();
    QCoro::Task<std::optional<QString>> _requestPriceChangeReason();
    QCoro::Task<> _submitForm();
    Json _requestBody(const std::optional<QString> &stockReason, const std::optional<QString> &priceReason) const;
    std::optional<QString> _shownId(add_product_detail::ChoiceBlock *block, const std::optional<QString> &id) const;
    void _setSubmitting(bool submitting);

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<ProductModel> &m_product;
    QStackedLayout *m_pages = nullptr;
    QPointer<QWidget> m_statePage;
    QWidget *m_formPage = nullptr;

    CustomInput *m_code = nullptr;
    CustomInput *m_name = nullptr;
    CustomInput *m_description = nullptr;
    CustomInput *m_barcode = nullptr;
    CustomInput *m_costPrice = nullptr;
    CustomInput *m_sellingPrice = nullptr;
    CustomInput *m_quantity = nullptr;
    CustomInput *m_lowStockAlert = nullptr;
    CustomInput *m_notes = nullptr;
    add_product_detail::ChoiceBlock *m_categoryBlock = nullptr;
    add_product_detail::ChoiceBlock *m_unitBlock = nullptr;
    product_form::ExpiryDateBox *m_expiryBox = nullptr;
    product_form::ProductFlagsPanel *m_flags = nullptr;
    edit_product_detail::ImageBox *m_imageBox = nullptr;
    CustomButton *m_submit = nullptr;

    std::optional<QString> m_selectedCategoryId;
    std::optional<QString> m_selectedUnitId;
    bool m_isSubmitting = false;
    bool m_initialized = false;
    qint64 m_loadedQuantity = 0;
    double m_loadedSellingPrice = 0.0;
    struct PickedImage
    {
        QByteArray bytes;
        QString fileName = QStringLiteral("product-image.webp");
    };
    std::optional<PickedImage> m_pickedImage;
    std::optional<QString> m_currentImageUrl;
    bool m_isUploading = false;
};
