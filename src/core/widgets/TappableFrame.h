#pragma once

#include <QFrame>

#include <functional>

class QMouseEvent;

// A frame that is pressed as a whole, like a card that opens its record: a
// left click released inside it emits tapped().
class TappableFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TappableFrame(QWidget *parent = nullptr);
    // Runs onTap on each tap.
    explicit TappableFrame(std::function<void()> onTap, QWidget *parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
