#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

// The eye at the end of a password field: an open eye while the password is
// shown, a crossed-out one while it is hidden, cross-faded. A pointer control
// only: it takes no keyboard focus.
class PasswordToggle : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordToggle(std::function<void()> onTap, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_hover = nullptr;
    bool m_shown = false;
};
