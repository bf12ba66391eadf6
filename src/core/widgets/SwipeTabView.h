#pragma once

#include <QPoint>
#include <QStackedWidget>

class QTabBar;

// The pages of a tab bar: a click on a tab shows its page, and so does a
// horizontal swipe of the body (the mouse dragged sideways, or a touchpad's
// sideways scroll), to the next page leftwards and the previous one rightwards.
class SwipeTabView : public QStackedWidget
{
    Q_OBJECT
public:
    // The drag that turns the page, in pixels; it must be mostly sideways.
    static constexpr int swipeDistance = 80;

    explicit SwipeTabView(QTabBar *tabBar, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabBar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _isMine(QObject *object) const;
    void _turn(int step);

    QTabBar *m_tabBar;
    QPoint m_pressAt;
    bool m_pressed = false;
    int m_wheelX = 0;
};
