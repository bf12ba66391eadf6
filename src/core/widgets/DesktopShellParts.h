#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QPushButton;

// The parts of the desktop shell (DesktopNavigationWrapper), reachable by tests.
namespace detail {

// The title of the top bar for a branch index.
QString topBarTitle(int branchIndex);
// The role with its first letter upper-cased; "User" when empty.
QString roleLabel(const QString &role);

// One entry of the sidebar: icon and label; a selected highlighted entry
// (New Sale) is drawn on the orange-to-red gradient.
class SidebarItem : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarItem(const QString &icon, const QString &label, int branch, bool highlight, QWidget *parent = nullptr);

    int branch() const { return m_branch; }
    QString label() const { return text(); }
    bool isHighlight() const { return m_highlight; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_icon;
    int m_branch;
    bool m_highlight;
    bool m_selected = false;
    bool m_hovered = false;
};

// The fixed left column: header, the five areas, the signed-in user.
class DesktopSidebar : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopSidebar(std::function<void(int)> onTap, QWidget *parent = nullptr);

    void setValues(int currentIndex, bool showSuppliers, const QString &displayName, const QString &role);

    // The entries shown, top to bottom.
    QList<SidebarItem *> visibleItems() const;
    SidebarItem *item(const QString &label) const;
    QString displayName() const;
    QString roleText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<SidebarItem *> m_items;
    QLabel *m_name = nullptr;
    QLabel *m_role = nullptr;
};

// The bar above the page: the area's title and the quick actions.
class DesktopTopBar : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> newSale;
        std::function<void()> notifications;
        std::function<void()> quickNavigation;
    };

    explicit DesktopTopBar(Actions actions, QWidget *parent = nullptr);

    void setValues(int currentIndex, bool isSubPage);

    QString title() const;
    bool isNewSaleShown() const;
    QPushButton *newSaleButton() const { return m_newSale; }
    QToolButton *notificationsButton() const { return m_notifications; }
    QToolButton *quickNavigationButton() const { return m_quickNavigation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QPushButton *m_newSale = nullptr;
    QToolButton *m_notifications = nullptr;
    QToolButton *m_quickNavigation = nullptr;
};

// The sheet of jump targets, risen from the bottom over a dimmed window.
class QuickNavigationSheet : public QWidget
{
    Q_OBJECT
public:
    struct Target
    {
        QString label;
        QString icon;
        QString location;
    };
    static const QList<Target> &targets();

    // Covers `host` (the window); onChoose gets the chosen location.
    QuickNavigationSheet(QWidget *host, std::function<void(const QString &)> onChoose);

    // Closes the sheet, then goes to the row's location.
    void choose(const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _place();

    QWidget *m_panel = nullptr;
    std::function<void(const QString &)> m_onChoose;
};

} // namespace detail
