#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsDropShadowEffect;
class QLabel;
class QLineEdit;
class QVariantAnimation;

struct DesktopTextFieldOptions
{
    QString objectName{};   // the field's name; its editor is objectName + "Input",
                            // its message line objectName + "Error", its counter objectName + "Counter"
    QString label{};
    QString hint{};
    QString icon{};         // Material icon name at the start
    bool obscure = false;
    QWidget *trailing = nullptr;          // shown at the end of the box (e.g. a PasswordToggle); taken over
    std::optional<int> maxLength{};       // stops taking characters there and shows "count/limit" under the box
    Qt::InputMethodHints inputHints = Qt::ImhNone;
    std::function<void()> onSubmitted{};  // Enter in the field
    std::function<void()> onChanged{};    // every change of the text
    std::function<std::optional<QString>(const QString &)> validator{};
};

// The desktop forms' labelled field: a caption, a rounded box with a leading
// icon drawn after its focus, hover and error, and its own red message line
// under the box. Focus, hover and the message line animate over 150 ms.
class DesktopTextField : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopTextField(DesktopTextFieldOptions options, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;

    // Runs the rule; the message stays until the next validation.
    bool validate();
    std::optional<QString> errorText() const { return m_errorText; }
    void setErrorText(const std::optional<QString> &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBox();
    QWidget *buildFooter();
    void updateCounter();
    qreal errorT() const;
    void restyle();
    void paintBox();

    DesktopTextFieldOptions m_options;
    QLabel *m_label = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_icon = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_errorLine = nullptr;
    QLabel *m_counter = nullptr;
    QVariantAnimation *m_focus = nullptr;
    QVariantAnimation *m_hover = nullptr;
    QVariantAnimation *m_errorReveal = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    std::optional<QString> m_errorText;
};
