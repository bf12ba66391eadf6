/*
 * Builds the home page as a margin-free vertical layout holding one dashboard, which the page
 * creates, parents and owns, so the dashboard fills the page.
 */
#include "features/home/screens/DesktopHomeScreen.h"

#include "features/home/screens/PremiumDesktopDashboard.h"

#include <QVBoxLayout>

DesktopHomeScreen::DesktopHomeScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_dashboard(new PremiumDesktopDashboard(container, this))
{
    setObjectName(QStringLiteral("desktopHomeScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dashboard);
}
