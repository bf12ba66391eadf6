#pragma once

#include "core/theme/TextStyle.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

class QTimer;

enum class ButtonVariant { primary, secondary, success, danger, text };
enum class ButtonSize { small, medium, large };

// "ButtonVariant.primary", "ButtonSize.large".
QString toString(ButtonVariant variant);
QString toString(ButtonSize size);

struct CustomButtonOptions
{
    QString text{};
    std::function<void()> onPressed{}; // empty: the button is disabled
    ButtonVariant variant = ButtonVariant::primary;
    ButtonSize size = ButtonSize::medium;
    QString icon{};                    // Material icon name shown before the label; empty: none
    bool isLoading = false;          // spinner instead of the content; presses ignored
    bool isFullWidth = false;        // takes all the width it is given (not for text buttons)
};

// The shared button: five styles, three heights (36, 48, 56), an optional
// leading icon and a busy spinner. A press gives light haptic feedback, then
// runs onPressed.
//
//   auto *save = new CustomButton({.text = "Create Product", .onPressed = [this] { _submit(); },
//                                  .variant = ButtonVariant::primary, .size = ButtonSize::large,
//                                  .icon = "add", .isFullWidth = true}, this);
class CustomButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CustomButton(CustomButtonOptions options, QWidget *parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);
    void setIconName(const QString &icon);

    bool isLoading() const { return m_options.isLoading; }
    bool isFullWidth() const { return m_options.isFullWidth; }
    ButtonVariant variant() const { return m_options.variant; }
    ButtonSize buttonSize() const { return m_options.size; }
    QString iconName() const { return m_options.icon; }

    // What the current state draws: the label's style, the content colour
    // (label, icon and spinner) and the fill (invalid when unfilled).
    TextStyle labelStyle() const;
    QColor foregroundColor() const;
    QColor backgroundColor() const;

    static int heightFor(ButtonSize size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _handlePress();
    void _updateState();
    bool _isFilled() const;
    QColor _variantColor() const;
    int _horizontalPadding() const;
    void _paintContent(QPainter &painter, const QRect &area);
    void _paintSpinner(QPainter &painter, const QRect &area);

    CustomButtonOptions m_options;
    QTimer *m_spinnerTimer = nullptr;
    int m_spinnerAngle = 0;
    bool m_keyboardFocus = false;
};
