#pragma once

#include "core/models/UserModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct ProductModel;
template<class T>
class AsyncNotifier;

// The signed-in user, or nothing when no one is signed in.
using CurrentUser = std::function<std::optional<UserModel>()>;

// The product sheet: image header, stock state, prices and margins,
// classification and notes, with the actions receive stock, QR label, edit
// and delete. It draws from productProvider(id) on every change.
class ProductDetailScreen : public QWidget
{
    Q_OBJECT
public:
    // Only a user who may use the inventory (canAccessInventory) is offered
    // the delete action; without currentUser the user is authProvider's.
    ProductDetailScreen(QString id, ProviderContainer &container, CurrentUser currentUser = {},
                        QWidget *parent = nullptr);

    QString id() const { return m_id; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _render();
    QWidget *_buildProductDetail(const ProductModel &product);
    QWidget *_buildHeader(const ProductModel &product);
    QWidget *_buildProductImage(const ProductModel &product);
    QWidget *_buildToolbar(const ProductModel &product);
    QWidget *_buildTitle(const ProductModel &product);
    QWidget *_buildTags(const ProductModel &product);
    QLabel *_buildSectionTitle(const QString &title);
    QWidget *_buildInfoCard(const QList<QWidget *> &rows);
    QWidget *_buildInfoRow(const QString &icon, const QString &label, const QString &value,
                           std::optional<QColor> valueColor = std::nullopt);
    QWidget *_buildStockCard(const ProductModel &product);
    QWidget *_buildPricingCard(const ProductModel &product);
    QWidget *_buildAdditionalInformation(const ProductModel &product);
    void _placeToolbar();

    QCoro::Task<> _showDeleteConfirmation(ProductModel product);
    QCoro::Task<> _deleteProduct(ProductModel product);
    QCoro::Task<> _showQrLabel(ProductModel product);
    void _printQrLabel(const ProductModel &product);

    QString m_id;
    ProviderContainer &m_container;
    CurrentUser m_currentUser;
    AsyncNotifier<ProductModel> &m_product;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_toolbar;
};
