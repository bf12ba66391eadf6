#pragma once

#include <QFrame>

#include <functional>

namespace returns_detail {

// A frame (a card, a row) that runs an action when clicked: pressed and
// released inside it with the left button.
class TappableFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TappableFrame(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace returns_detail
