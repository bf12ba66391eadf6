#pragma once

#include <QCoroTask>
#include <QWidget>

class AuthNotifier;
class DashboardStatsNote;
class DashboardStatsNotifier;
class ProviderContainer;
class QVBoxLayout;
class QVariantAnimation;
struct CustomerModel;
template<class T>
class AsyncNotifier;

namespace more_detail {
class QuickStatCard;
} // namespace more_detail

// The back office's home, "Settings & More": who is signed in and for which
// shop, four quick figures, the menu of back-office areas the user's role
// and flags allow, and the sign-out.
class PremiumDesktopMoreScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumDesktopMoreScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~PremiumDesktopMoreScreen() override;

private:
    QWidget *_buildHeader();
    QWidget *_buildUserProfileCard();
    QWidget *_buildQuickStats();
    QWidget *_buildRoleGatedMenus();
    QWidget *_buildMenuSection(const QString &title, const QList<int> &entries);
    QWidget *_buildLogoutSection();
    void _onAuthChanged();
    void _updateQuickStats();
    // Asks again for the quick figures whose last load failed.
    void _onShownAgain();
    void _pushRoute(const QString &route);
    QCoro::Task<> _signOut();

    AuthNotifier &m_auth;
    DashboardStatsNotifier &m_stats;
    AsyncNotifier<QList<CustomerModel>> &m_creditors;
    QVBoxLayout *m_profileSlot = nullptr;
    QVBoxLayout *m_menuSlot = nullptr;
    QList<more_detail::QuickStatCard *> m_statCards;
    DashboardStatsNote *m_statsNote = nullptr;
};
