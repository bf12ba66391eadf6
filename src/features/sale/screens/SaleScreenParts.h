#pragma once

// The private parts of PremiumDesktopSaleScreen's product side, here so
// tests can reach them.

#include "features/shared/models/ProductModel.h"

#include "core/widgets/HoverGrow.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class SkeletonBlock;
class SkeletonPulse;

namespace sale_detail {

// Cards reach this far past their cell for the shadow and the hover growth.
constexpr int cardBleed = 8;

// The stock badge of a till card, by the fixed threshold of 5 units: "Out of
// Stock" at 0 or less, "Low Stock" up to 5, none above.
struct TillStockBadge
{
    QString text; // empty: no badge
    QColor foreground;
    QColor background;

    static TillStockBadge of(qint64 stock);
};

// One product of the till's grid: a placeholder icon, the stock badge, the
// basket count badge and border while the product is in the basket, the
// name and the selling price. A tap adds the product (not yet in the basket)
// or one more of it; out of stock it ignores taps. Grows a little while the
// pointer is over it.
class PremiumProductCard : public QWidget
{
    Q_OBJECT
public:
    PremiumProductCard(std::function<void(const ProductModel &)> onAdd,
                       std::function<void(const QString &productId)> onIncrement, QWidget *parent = nullptr);

    void setProduct(const ProductModel &product, qint64 cartQuantity);
    const ProductModel &product() const { return m_product; }
    qint64 cartQuantity() const { return m_cartQuantity; }
    TillStockBadge stockBadge() const { return TillStockBadge::of(m_product.quantity); }
    bool hasCartBorder() const { return m_cartQuantity > 0; }
    QString priceText() const;
    qreal scale() const { return m_hoverGrow->scale(); }

    void _onTap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF _cardRect() const;

    std::function<void(const ProductModel &)> m_onAdd;
    std::function<void(const QString &)> m_onIncrement;
    ProductModel m_product;
    qint64 m_cartQuantity = 0;
    HoverGrow *m_hoverGrow = nullptr;
    bool m_pressed = false;
};

// A placeholder tile while the products load; its fill pulses with the
// screen's shared pulse.
class ProductSkeleton : public QWidget
{
    Q_OBJECT
public:
    ProductSkeleton(SkeletonPulse &pulse, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SkeletonBlock *m_block = nullptr;
};

// A category choice of the till: filled with the accent colour and white
// text while selected, white with a grey border otherwise.
class PremiumCategoryChip : public QAbstractButton
{
    Q_OBJECT
public:
    PremiumCategoryChip(const QString &label, bool isSelected, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isSelected;
    bool m_isHovered = false;
};

// A header shortcut: an icon and a label on a light tile; the icon alone
// (the label as its tooltip) when the header is too narrow for the label.
class QuickActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    QuickActionButton(QString icon, const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_icon;
    bool m_isHovered = false;
};

} // namespace sale_detail
