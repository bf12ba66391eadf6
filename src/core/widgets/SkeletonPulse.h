#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QVariantAnimation;
class SkeletonBlock;

// Pulses the shade of its blocks between 0.3 and 0.6, 1500 ms each way with
// an ease-in-out curve, for as long as it lives.
class SkeletonPulse : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal lowShade = 0.3;
    static constexpr qreal highShade = 0.6;
    static constexpr int durationMs = 1500;

    explicit SkeletonPulse(QObject *parent = nullptr);

    void add(SkeletonBlock *block);
    qreal shade() const { return m_shade; }

private:
    void _apply(qreal shade);

    QVariantAnimation *m_animation = nullptr;
    QList<QPointer<SkeletonBlock>> m_blocks;
    qreal m_shade = lowShade;
};
