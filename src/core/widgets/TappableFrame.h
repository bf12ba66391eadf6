#pragma once

#include <QFrame>

class QMouseEvent;

// A frame that is pressed as a whole, like a card that opens its record: a
// left click released inside it emits tapped().
class TappableFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TappableFrame(QWidget *parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
