#pragma once

#include <QWidget>

class ProviderContainer;

// The screen of "/login": the desktop sign-in screen and nothing else.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(ProviderContainer &container, QWidget *parent = nullptr);
};
