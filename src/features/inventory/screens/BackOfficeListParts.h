#pragma once

// Pieces shared by the back-office list screens (stock movements,
// categories, units), here so tests can reach them.

#include "core/utils/Json.h"

#include <QColor>
#include <QList>
#include <QStackedWidget>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

#include <functional>

class CustomButton;
class QLabel;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace backoffice_detail {

// A back-office page: an app bar (a back arrow while the router can go
// back, the title, actions at the end), a body, and an optional extended
// floating button at the bottom right.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    explicit ListPage(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // An icon button at the app bar's end.
    QToolButton *addAppBarAction(const QString &icon, const QString &toolTip, std::function<void()> onPressed);
    void setBody(QWidget *body);
    // A primary button with an icon floating at the bottom right.
    CustomButton *setFloatingButton(const QString &icon, const QString &label, std::function<void()> onPressed);
    CustomButton *floatingButton() const { return m_floatingButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _placeFloatingButton();

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    CustomButton *m_floatingButton = nullptr;
};

// An indeterminate spinner in the primary colour; it turns only while shown.
class CircularProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgress(int size = 40, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_angle = 0;
};

// The progress spinner centred in an otherwise empty page.
QWidget *centredProgress(QWidget *parent = nullptr);
// A grey text centred in an otherwise empty page.
QWidget *centredText(const QString &text, QWidget *parent = nullptr);

// A filled circle with an icon or a short text in its middle.
class CircleBadge : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        QString icon{};  // Material icon name; empty: the text
        QString text{};
        QColor foreground;
        QColor background;
    };
    explicit CircleBadge(Content content, int size = 40, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    void setContent(Content content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Content m_content;
};

// A white rounded card: a leading widget, a column of texts and a trailing
// widget.
class ListCard : public QWidget
{
    Q_OBJECT
public:
    ListCard(QWidget *leading, QWidget *trailing, QWidget *parent = nullptr);

    QVBoxLayout *texts() const { return m_texts; }
    // Adds a wrapped label to the text column.
    QLabel *addText(const QString &text, const QFont &font, const QColor &color, const QString &objectName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_texts = nullptr;
};

// A scrolling column of cards, with room at the end for a floating button.
class CardList : public QScrollArea
{
    Q_OBJECT
public:
    explicit CardList(QWidget *parent = nullptr);
    // Replaces the cards (taking them).
    void setCards(const QList<QWidget *> &cards);
    QList<QWidget *> cards() const;

private:
    QVBoxLayout *m_column = nullptr;
};

// The three-dot button at the end of a card, opening a menu of entries.
class RowMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RowMenuButton(QWidget *parent = nullptr);
    // An entry in colour with an optional icon; triggering its action runs onTriggered.
    QAction *addEntry(const QString &text, const QString &icon, const QColor &color, std::function<void()> onTriggered);
    // The entry of that text, or nullptr.
    QAction *entry(const QString &text);
    // Removes every entry (a card bound to another record).
    void clearEntries();
    // Replaces the entries by what addEntries adds (through addEntry), built
    // when first needed: the menu opening or an entry looked up. A card bound
    // to record after record as a list scrolls then builds only the menus
    // that are used.
    void setEntries(std::function<void()> addEntries);
    // The entries in their order, built if needed.
    QList<QAction *> entries();

private:
    void _ensureEntries();

    QMenu *m_menu = nullptr;
    std::function<void()> m_pendingEntries;
};

// The body of a screen that keeps its own fetched list: a spinner while it
// loads, the empty view when there is nothing, else one card per item.
class FetchedListBody : public QStackedWidget
{
    Q_OBJECT
public:
    FetchedListBody(const QString &emptyText, QWidget *parent = nullptr);
    void show(bool loading, const QList<Json> &items, const std::function<QWidget *(const Json &)> &card);

private:
    QWidget *m_progress = nullptr;
    QWidget *m_empty = nullptr;
    CardList *m_list = nullptr;
};

} // namespace backoffice_detail
