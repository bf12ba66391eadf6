#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

struct FilterChipOptions
{
    QString label{};
    QString icon{};                      // Material icon name; empty: none
    QString selectedIcon{};              // shown instead while selected; empty: icon
    bool isSelected = false;
    std::function<void()> onTap{};
    std::optional<QColor> color{};       // icon colour while not selected; grey when none
    std::optional<QColor> selectedColor{}; // fill while selected, with a bold label; dark grey when none
};

// A rounded filter choice: selected it is dark with a white icon and label,
// otherwise white with a grey border and the icon in its colour. Tints while
// the pointer is over it. Without an icon the label fills the chip.
class FilterChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FilterChip(FilterChipOptions options, QWidget *parent = nullptr);

    bool isSelected() const { return m_options.isSelected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_isHovered; }

    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QColor iconColor() const;

    // The icon drawn now, empty for none.
    QString shownIcon() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    FilterChipOptions m_options;
    bool m_isHovered = false;
};
