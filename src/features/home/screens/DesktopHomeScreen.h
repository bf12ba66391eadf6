/*
 * Declares the home page widget, which builds its dashboard from the provider container it is
 * given and exposes that dashboard to callers.
 */
#pragma once

#include <QWidget>

class PremiumDesktopDashboard;
class ProviderContainer;

// The page of "/home": the dashboard alone.
class DesktopHomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopHomeScreen(ProviderContainer &container, QWidget *parent = nullptr);

    PremiumDesktopDashboard *dashboard() const { return m_dashboard; }

private:
    PremiumDesktopDashboard *m_dashboard;
};
