/*
 * Runs one looping animation and pushes each value to every block it was given; the QPointers let
 * deleted blocks be skipped.
 */
#include "core/widgets/SkeletonPulse.h"

#include "core/widgets/SkeletonBlock.h"

#include <QVariantAnimation>

SkeletonPulse::SkeletonPulse(QObject *parent) : QObject(parent)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(lowShade);
    // Low to high at the midpoint and back, so one loop lasts 2 × 1500 = 3000 ms.
    m_animation->setKeyValueAt(0.5, highShade);
    m_animation->setEndValue(lowShade);
    m_animation->setDuration(2 * durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutSine);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { _apply(value.toReal()); });
    m_animation->start();
}

void SkeletonPulse::add(SkeletonBlock *block)
{
    // A block joining mid-pulse takes the current shade at once rather than waiting for the next
    // tick.
    block->setShade(m_shade);
    m_blocks.append(block);
}

void SkeletonPulse::_apply(qreal shade)
{
    m_shade = shade;
    for (const auto &block : std::as_const(m_blocks)) {
        if (block)
            block->setShade(shade);
    }
}
