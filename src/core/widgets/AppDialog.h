#pragma once

#include "core/widgets/CustomButton.h"
#include "core/widgets/ModalOverlay.h"

#include <QColor>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

struct AppDialogOptions
{
    QString title{};
    QString icon{};                     // Material icon name before the title; empty: none
    QColor iconColor{};                 // invalid: the primary colour
    int width = 400;
    bool barrierDismissible = true;     // a click outside closes it without answer
    bool escapeDismissible = true;
};

// The app's dialog: a white rounded card with an icon and a title, a body
// the caller fills, and a row of actions at the bottom right.
//
//   auto *dialog = new AppDialog(this, {.title = "Add New Unit", .icon = "straighten"});
//   dialog->body()->addWidget(nameInput);
//   dialog->addAction("CANCEL", 0);
//   dialog->addAction("CREATE", 1, ButtonVariant::primary);
//   dialog->open();
class AppDialog : public ModalOverlay
{
    Q_OBJECT
public:
    AppDialog(QWidget *context, AppDialogOptions options);

    QVBoxLayout *body() const { return m_body; }
    QLabel *titleLabel() const { return m_title; }
    void setTitle(const QString &title);
    void setIcon(const QString &icon, const QColor &color);

    // A button that closes the dialog with result.
    CustomButton *addAction(const QString &text, int result, ButtonVariant variant = ButtonVariant::text);
    // A button that runs onPressed (which may close the dialog with done()).
    CustomButton *addAction(const QString &text, std::function<void()> onPressed,
                            ButtonVariant variant = ButtonVariant::text);
    // The action buttons, in the order added.
    QList<CustomButton *> actions() const { return m_actions; }
    CustomButton *action(const QString &text) const;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_actionRow = nullptr;
    QList<CustomButton *> m_actions;
};
