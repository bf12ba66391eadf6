#pragma once

#include <QWidget>

#include <functional>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

// The desktop forms' main button, 52 pixels high: an orange gradient that
// darkens under the pointer, shrinks a little while pressed and shows a
// white spinner instead of its label while loading. It acts on release,
// never while loading, and takes no keyboard focus.
class DesktopPrimaryButton : public QWidget
{
    Q_OBJECT
public:
    DesktopPrimaryButton(QString label, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QString label() const { return m_label; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setPressed(bool pressed);
    void restyle();
    void paintSpinner(QPainter &painter);

    QString m_label;
    std::function<void()> m_onPressed;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QVariantAnimation *m_hover = nullptr;
    QVariantAnimation *m_press = nullptr;
    QVariantAnimation *m_spinner = nullptr;
    bool m_loading = false;
    bool m_pressed = false;
};
