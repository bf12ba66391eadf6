#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The page frame of a screen. Outside the desktop shell it is a plain page:
// app bar, body, floating action button at the bottom right. Inside the
// shell (which already provides the page) the app bar sits on a white strip
// with a faint shadow and the floating action button is not shown.
class AdaptiveScaffold : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the three widgets; appBar and floatingActionButton may be null.
    AdaptiveScaffold(QWidget *appBar, QWidget *body, QWidget *floatingActionButton = nullptr,
                     QWidget *parent = nullptr);

    // True when a DesktopNavigationWrapper encloses the scaffold.
    bool isInsideShell() const;
    QWidget *floatingActionButton() const { return m_floatingActionButton; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyForm();
    void _placeFloatingActionButton();

    QWidget *m_appBarStrip = nullptr;
    QPointer<QWidget> m_floatingActionButton;
    bool m_insideShell = false;
};
