#pragma once

#include "features/sale/models/SaleModel.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QGraphicsDropShadowEffect;
class QLabel;
class QVariantAnimation;

// The dashboard's own controls. The quick-action and text buttons of other
// screens are different controls.
namespace home_detail {

// The header's refresh icon: grey and tappable while idle; orange, turning
// once a second and ignoring taps while the page loads.
class RefreshButton : public QWidget
{
    Q_OBJECT
public:
    RefreshButton(std::function<void()> onRefresh, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool isTurning() const;
    qreal angle() const { return m_angle; }
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onRefresh;
    QVariantAnimation *m_rotationController = nullptr;
    qreal m_angle = 0;
    bool m_loading = false;
};

// What one stat card shows.
struct StatCardData
{
    QString title;
    QString icon;
    QColor accentColor;
    QString badge;     // empty: no badge
    bool badgeIsPositive = true;
    QString subtitle;  // empty: none
};

// One figure of the stats row: icon, badge, value (a placeholder bar while
// loading), title and subtitle, drawn by hand so hovering can grow it.
class StatCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal hoveredScale = 1.02;
    static constexpr int halo = 6; // room around the card for its growth

    explicit StatCard(StatCardData data, QWidget *parent = nullptr);

    void setValue(const QString &value, bool isLoading);
    void setBadge(const QString &badge);

    const StatCardData &data() const { return m_data; }
    QString value() const { return m_value; }
    bool isLoading() const { return m_isLoading; }
    qreal scale() const;
    bool isHovered() const { return m_isHovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _onHover(qreal t);

    StatCardData m_data;
    QString m_value;
    bool m_isLoading = false;
    bool m_isHovered = false;
    QVariantAnimation *m_controller = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

// One shortcut of the quick-actions card. It shrinks while pressed and acts
// when the press is released over it.
class QuickActionButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.98;

    QuickActionButton(QString icon, QString label, QString subtitle, QColor accent, std::function<void()> action,
                      QWidget *parent = nullptr);

    QString label() const { return m_label; }
    bool isPressed() const { return m_isPressed; }
    bool isHovered() const { return m_isHovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_icon;
    QString m_label;
    QString m_subtitle;
    QColor m_accent;
    std::function<void()> m_action;
    bool m_isHovered = false;
    bool m_isPressed = false;
};

// One row of the recent sales: "Sale #" and the id, its time and its total.
class SaleListItem : public QWidget
{
    Q_OBJECT
public:
    explicit SaleListItem(const SaleModel &sale, QWidget *parent = nullptr);

    QString titleText() const;
    QString dateText() const;
    QString totalText() const;
    QColor totalColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_total = nullptr;
    bool m_isHovered = false;
};

// "View All": orange text with a forward arrow, darker orange under the pointer.
class ViewAllButton : public QWidget
{
    Q_OBJECT
public:
    ViewAllButton(std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_isHovered = false;
};

} // namespace home_detail
