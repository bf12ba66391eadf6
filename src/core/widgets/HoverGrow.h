#pragma once

#include <QObject>

#include <functional>

class QVariantAnimation;
class QWidget;

// A card that grows a little while the pointer rests on it: the hover flag and
// the animated scale, raising the card over its neighbours. The card calls
// enter and leave from its own events and paints at scale().
class HoverGrow : public QObject
{
public:
    // onFrame runs at each step of the animation (after it the card repaints).
    HoverGrow(QWidget *card, std::function<void()> onFrame = {});

    void enter();
    void leave();
    bool isHovered() const { return m_isHovered; }
    qreal scale() const { return m_scale; }

    static constexpr qreal hoveredScale = 1.03;

private:
    void _animateTo(qreal scale);

    QWidget *m_card;
    std::function<void()> m_onFrame;
    QVariantAnimation *m_scaleController = nullptr;
    qreal m_scale = 1.0;
    bool m_isHovered = false;
};
