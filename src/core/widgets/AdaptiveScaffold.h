#pragma once

#include <QPointer>
#include <QWidget>

// The page frame of a screen: the app bar with an optional tab bar under it,
// the body, and a floating action button at the bottom right over the body.
// Outside the desktop shell it is a plain page. Inside the shell (which
// already provides the page) the app bar and the tab bar sit on a white strip
// with a faint shadow; the floating action button shows there too, since the
// pages' main actions ("Add Expense", "Money In") live in it.
class AdaptiveScaffold : public QWidget
{
    Q_OBJECT
public:
    // Every part but the body may be null; the scaffold takes them all.
    struct Parts
    {
        QWidget *appBar = nullptr;
        QWidget *tabBar = nullptr; // under the app bar, e.g. a QTabBar switching the body's pages
        QWidget *body = nullptr;
        QWidget *floatingActionButton = nullptr; // a button, or a column of buttons
    };

    explicit AdaptiveScaffold(Parts parts, QWidget *parent = nullptr);
    AdaptiveScaffold(QWidget *appBar, QWidget *body, QWidget *floatingActionButton = nullptr,
                     QWidget *parent = nullptr);

    // True when a DesktopNavigationWrapper encloses the scaffold.
    bool isInsideShell() const;
    QWidget *tabBar() const { return m_tabBar; }
    QWidget *floatingActionButton() const { return m_floatingActionButton; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyForm();
    void _placeFloatingActionButton();

    QWidget *m_appBarStrip = nullptr;
    QPointer<QWidget> m_tabBar;
    QPointer<QWidget> m_floatingActionButton;
    bool m_insideShell = false;
};
