#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

struct AppBarOptions
{
    QString title{};                 // empty: no title
    std::function<void()> onBack{};  // empty: no back arrow
    bool transparent = false;        // no fill, for pages that carry their own background
    std::optional<QColor> fill{};    // a coloured bar (the reports' orange) with a white title and icons
};

// A page's title bar, 56 pixels high: an optional back arrow at the start,
// the title in the app-bar style and optional icon actions at the end.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AppBar(AppBarOptions options, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    // The back arrow ("backButton"), or nullptr without one.
    QToolButton *backButton() const { return m_back; }
    // Shows or hides the back arrow (pages that may be the first of their stack).
    void setBackVisible(bool visible);
    // The bar of a page that may be pushed: its back arrow shows once the
    // page sits in a router that can go back, and pops the page.
    static AppBar *forPage(QWidget *page, const QString &title);
    // An icon button at the bar's end, after those added before.
    QToolButton *addAction(const QString &icon, const QString &toolTip, std::function<void()> onPressed);
    // Any other widget at the bar's end (a labelled button, a menu button).
    void addWidget(QWidget *widget);

private:
    QColor m_foreground;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
};
