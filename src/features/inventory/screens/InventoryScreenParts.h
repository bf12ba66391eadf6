#pragma once

// The private parts of PremiumDesktopInventoryScreen, here so tests can
// reach them.

#include "core/utils/Json.h"
#include "core/widgets/HoverGrow.h"
#include "core/widgets/AppDialog.h"
#include "features/shared/models/ProductModel.h"
#include "features/shared/models/StockState.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QLabel;
class QVariantAnimation;
class SkeletonPulse;

namespace inventory_detail {

// Cards reach this far past their cell for the shadow and the hover growth.
constexpr int cardBleed = 10;

// Header badge: warning icon and "<count> Low Stock", in red.
class LowStockBadge : public QWidget
{
    Q_OBJECT
public:
    explicit LowStockBadge(QWidget *parent = nullptr);
    void setCount(qint64 count);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count = 0;
};

// Header action: primary is filled with its colour and white; otherwise white
// with a grey border and the icon and label in its colour.
class PremiumActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    PremiumActionButton(QString icon, const QString &label, QColor color, std::function<void()> onTap,
                        bool isPrimary, QWidget *parent = nullptr);
    bool isPrimary() const { return m_isPrimary; }
    bool isHovered() const { return m_isHovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
    std::function<void()> m_onTap;
    bool m_isPrimary;
    bool m_isHovered = false;
};

// The stock badge of a card: "Out of Stock", "Low: <q>" or "Stock: <q>".
class StockBadge : public QWidget
{
    Q_OBJECT
public:
    explicit StockBadge(QWidget *parent = nullptr);
    void setStock(bool isOutOfStock, bool isLowStock, qint64 quantity);
    void setProduct(const ProductModel &product);

    QString text() const { return m_text; }
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_foreground;
    QColor m_background;
};

// One product of the grid: an image area with the stock badge, the name, the
// selling price and the category. Grows a little while the pointer is over it.
class PremiumProductCard : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumProductCard(std::function<void(const ProductModel &)> onTap, QWidget *parent = nullptr);

    void setProduct(const ProductModel &product);
    const ProductModel &product() const { return m_product; }
    StockBadge *stockBadge() const { return m_badge; }
    QString nameText() const { return m_product.name; }
    QString priceText() const;
    QString categoryText() const;
    qreal scale() const { return m_hoverGrow->scale(); }
    bool isHovered() const { return m_hoverGrow->isHovered(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF _cardRect() const;
    QRectF _imageRect() const;
    void _placeBadge();

    std::function<void(const ProductModel &)> m_onTap;
    ProductModel m_product;
    StockBadge *m_badge = nullptr;
    HoverGrow *m_hoverGrow = nullptr;
    bool m_pressed = false;
};

// A placeholder card while products load; its grey blocks pulse.
class ProductSkeleton : public QWidget
{
    Q_OBJECT
public:
    explicit ProductSkeleton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SkeletonPulse *m_controller = nullptr;
    QList<QWidget *> m_blocks;
};

// What a spreadsheet import has done so far: the share uploaded and
// processed (0.0 to 1.0) and, once it ended, the service's result map or a
// failure text.
class ImportProgress : public QObject
{
    Q_OBJECT
public:
    using Result = std::variant<Json, QString>;

    double progress() const { return m_progress; }
    const std::optional<Result> &result() const { return m_result; }
    void setProgress(double progress);
    void setResult(Result result);

Q_SIGNALS:
    void changed();

private:
    double m_progress = 0.0;
    std::optional<Result> m_result;
};

// The import dialog: follows an ImportProgress until the import ends, then
// shows the outcome; only "Done" closes it.
class ImportExcelDialog : public AppDialog
{
    Q_OBJECT
public:
    ImportExcelDialog(QWidget *context, std::shared_ptr<ImportProgress> progress);

    QString titleText() const;
    QString statusText() const;
    QString percentText() const;
    QColor barColor() const;
    // The lines under the bar after the end, top to bottom.
    QStringList resultLines() const;
    CustomButton *doneButton() const { return m_done; }

private:
    enum class Phase { running, succeeded, failed };
    Phase _phase() const;
    void _update();
    void _showResult();

    std::shared_ptr<ImportProgress> m_progress;
    QWidget *m_bar = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_percent = nullptr;
    QWidget *m_resultBox = nullptr;
    QList<QLabel *> m_resultLabels;
    CustomButton *m_done = nullptr;
};

} // namespace inventory_detail
