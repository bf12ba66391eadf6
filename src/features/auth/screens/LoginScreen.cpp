#include "features/auth/screens/LoginScreen.h"

#include "core/state/ProviderContainer.h"

#include <QVBoxLayout>

// The sign-in screen is built on its own branch; until it is merged the
// route shows the temporary page.
#if __has_include("features/auth/screens/DesktopLoginScreen.h")
#include "features/auth/screens/DesktopLoginScreen.h"
#else
#include "core/widgets/PlaceholderScreen.h"
#endif

LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#if __has_include("features/auth/screens/DesktopLoginScreen.h")
    layout->addWidget(new DesktopLoginScreen(container, this));
#else
    Q_UNUSED(container);
    layout->addWidget(new PlaceholderScreen(QStringLiteral("login"), {}, this));
#endif
}
