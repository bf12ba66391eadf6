/*
 * Animates a card's scale between 1.0 and hoveredScale as enter and leave are called, and stores
 * the current value for the card's painting to read.
 */
#include "core/widgets/HoverGrow.h"

#include "core/widgets/WidgetKit.h"

#include <QVariantAnimation>
#include <QWidget>

HoverGrow::HoverGrow(QWidget *card, std::function<void()> onFrame)
    : QObject(card), m_card(card), m_onFrame(std::move(onFrame))
{
}

void HoverGrow::enter()
{
    m_isHovered = true;
    m_card->raise(); // the grown card and its shadow lie over its neighbours
    _animateTo(hoveredScale);
}

void HoverGrow::leave()
{
    m_isHovered = false;
    _animateTo(1.0);
}

void HoverGrow::_animateTo(qreal scale)
{
    // The animation is created on first use and reused for every later change.
    if (!m_scaleController) {
        m_scaleController = new QVariantAnimation(this);
        m_scaleController->setDuration(WidgetKit::controlAnimationMs);
        m_scaleController->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_scaleController, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_scale = value.toReal();
            if (m_onFrame)
                m_onFrame();
            m_card->update();
        });
    }
    m_scaleController->stop();
    // Stopping and restarting from the present scale lets a leave during the grow shrink back from
    // wherever the card is, without a jump.
    m_scaleController->setStartValue(m_scale);
    m_scaleController->setEndValue(scale);
    m_scaleController->start();
}
