#pragma once

#include <QWidget>

#include <functional>

class CustomButton;
class QLabel;

struct EmptyViewOptions
{
    QString icon{};                       // Material icon name
    QString title{};
    QString message{};
    QString actionLabel{};                // empty: no button
    QString actionIcon{};
    std::function<void()> onAction{};
};

// The centred view of an empty list: a large grey icon, a title, a line of
// explanation and an optional action button.
class EmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyView(EmptyViewOptions options, QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
    CustomButton *actionButton() const { return m_action; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    CustomButton *m_action = nullptr;
};
