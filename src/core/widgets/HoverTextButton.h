#pragma once

#include <QLabel>

#include <functional>

class QVariantAnimation;

// An orange text link: darker and underlined under the pointer; acts on a
// tap and takes no keyboard focus.
class HoverTextButton : public QLabel
{
    Q_OBJECT
public:
    HoverTextButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setUnderlined(bool underlined);

    std::function<void()> m_onTap;
    QVariantAnimation *m_hover = nullptr;
};
