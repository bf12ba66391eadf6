#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;
class QVariantAnimation;

// The private pieces of the reports menu, here so tests can reach them.
namespace reports_menu_detail {

// One report card: icon, title, subtitle, accent colour and the route it pushes.
struct ReportItemData
{
    const char *icon;
    const char *title;
    const char *subtitle;
    QColor color;
    const char *route;
};

// A hoverable card of one report. Hovering grows it (1.02) while its border
// takes the accent at 40 %, 1.5 pixels, its shadow the accent at 12 % (offset
// 6, blur 16 instead of 3 and 8) and its arrow the accent colour; leaving runs
// it back. A tap gives the light haptic and pushes the card's route.
class PremiumReportCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal hoveredScale = 1.02;

    explicit PremiumReportCard(const ReportItemData &item, QWidget *parent = nullptr);

    const ReportItemData &item() const { return m_item; }
    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully hovered.
    qreal hoverProgress() const { return m_progress; }
    qreal scale() const { return 1.0 + (hoveredScale - 1.0) * m_progress; }
    QColor borderColor() const;
    qreal borderWidth() const;
    QColor arrowColor() const;
    QGraphicsDropShadowEffect *shadow() const { return m_shadow; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _animateTo(qreal target);
    void _applyProgress(qreal progress);

    ReportItemData m_item;
    bool m_hovered = false;
    qreal m_progress = 0.0;
    QVariantAnimation *m_hover = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

// The cards of a section in fixed columns by the section's width: one below
// 600 pixels (width : height 4.2), two below 1000 (1.65), else four (1.8),
// 12 pixels apart. It takes the height its rows need and never scrolls.
class ReportCardGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ReportCardGrid(QWidget *parent = nullptr);
    void addCard(PremiumReportCard *card);

    static int columnsFor(int width);
    static qreal aspectRatioFor(int width);
    int columns() const { return columnsFor(width()); }
    QList<PremiumReportCard *> cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<PremiumReportCard *> m_cards;
};

// One banner figure: icon, value and label.
class OverviewStat : public QWidget
{
    Q_OBJECT
public:
    OverviewStat(const QString &icon, const QString &label, QWidget *parent = nullptr);
    void setValue(const QString &value);
    QString value() const;
    QString label() const;

private:
    QLabel *m_value;
    QLabel *m_label;
};

// The banner tiles, wrapped two per row below 600 pixels, else three; each
// (width - (n - 1) x 12) / n wide.
class StatTileFlow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tileHeight = 96;

    explicit StatTileFlow(QWidget *parent = nullptr);
    void addTile(QWidget *tile);

    static int perRowFor(int width);
    static int tileWidthFor(int width);
    int perRow() const { return perRowFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_tiles;
};

} // namespace reports_menu_detail
