/*
 * Fills the "/login" route with a DesktopLoginScreen placed in a zero-margin layout.
 */
#include "features/auth/screens/LoginScreen.h"

#include "features/auth/screens/DesktopLoginScreen.h"

#include <QVBoxLayout>

LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopLoginScreen(container, this));
}
