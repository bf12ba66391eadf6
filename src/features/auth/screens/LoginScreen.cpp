#include "features/auth/screens/LoginScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/widgets/PlaceholderScreen.h"

#include <QVBoxLayout>

LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // TODO(merge auth): show DesktopLoginScreen here.
    layout->addWidget(new PlaceholderScreen(QStringLiteral("login"), {}, this));
}
