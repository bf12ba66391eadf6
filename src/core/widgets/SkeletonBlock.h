#pragma once

#include <QWidget>

// A grey rounded placeholder drawn where content is still loading. Its shade
// (the grey's opacity) is set by a SkeletonPulse.
class SkeletonBlock : public QWidget
{
    Q_OBJECT
public:
    explicit SkeletonBlock(int radius = 8, QWidget *parent = nullptr);

    qreal shade() const { return m_shade; }
    void setShade(qreal shade);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    qreal m_shade = 0.3;
};
