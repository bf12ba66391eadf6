/*
 * Builds the shared widgets of the back-office list screens: a page with an app bar, a body and a
 * floating button, a spinner, circular badges, rounded cards, a scrolling column of cards, a
 * three-dot row menu and a stacked body. FetchedListBody::show drives the usual path: while
 * loading it shows the spinner, with no items it shows the empty text, and otherwise it turns each
 * item into a card through the caller's function and hands the cards to CardList::setCards, which
 * takes them and deletes the previous ones. ListPage keeps its floating button in the bottom-right
 * corner by placing it again on every resize and show, and raising it whenever the body changes.
 * RowMenuButton stores a function that builds its entries and runs it only when the menu is about
 * to open or its entries are asked for.
 */
#include "features/inventory/screens/BackOfficeListParts.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace backoffice_detail {

namespace {

constexpr QColor titleColor = AppColors::coolGray900;
constexpr QColor mutedText = AppColors::coolGray500;
constexpr QColor cardBorder = AppColors::coolGray200;
constexpr QColor hoverFill = AppColors::coolGray100;
// Gap in pixels between the floating button and the page's right and bottom edges.
constexpr int fabMargin = 24;

// A flat 40×40 tool button with a 22-pixel icon in the title colour, used for the back arrow and
// the app bar actions.
QToolButton *iconButton(const QString &icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(icon, titleColor));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(40, 40);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// One row of a card menu: icon and text in the entry's colour, tinted on hover.
class MenuEntry : public QWidget
{
public:
    // The row holds an optional 20-pixel filled icon and a label that stretches to the end, both
    // in the entry's colour; with an empty icon name only the label is added. The action is kept
    // but not owned; it is the QWidgetAction that shows this row.
    MenuEntry(QAction *action, const QString &icon, const QColor &color) : m_action(action)
    {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(140);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 24, 10);
        row->setSpacing(12);
        if (!icon.isEmpty()) {
            auto *glyph = new QLabel(this);
            glyph->setPixmap(AppIcons::pixmap(icon, color, 20, IconStyle::filled, devicePixelRatioF()));
            row->addWidget(glyph);
        }
        auto *label = WidgetKit::plainLabel(action->text(), this);
        label->setFont(AppTypography::bodyMedium().font());
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(color)));
        row->addWidget(label, 1);
    }

protected:
    // The hover flag only drives the fill in paintEvent; setHovered repaints on each change.
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    // Only a left-button release inside the row counts, so a press that is dragged out of the
    // entry does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // Walks up the parents to the nearest QMenu and closes it before the action fires, so the
        // menu is gone by the time the entry's handler runs.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            if (auto *menu = qobject_cast<QMenu *>(up)) {
                menu->close();
                break;
            }
        }
        m_action->trigger();
    }
    // Only the hover tint is painted here; the icon and the label draw themselves on top of it.
    void paintEvent(QPaintEvent *) override
    {
        if (m_hovered)
            QPainter(this).fillRect(rect(), hoverFill);
    }

private:
    void setHovered(bool hovered)
    {
        m_hovered = hovered;
        update();
    }

    QAction *m_action;
    bool m_hovered = false;
};

} // namespace

// Fills the page background through the palette, which needs autoFillBackground. It then stacks a
// 64-pixel white app bar at the top of m_column, to which setBody later appends the body.
ListPage::ListPage(const QString &title, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("listPageAppBar"));
    // Without this attribute the id-selector style sheet would not paint the plain QWidget's
    // background and bottom border.
    appBar->setAttribute(Qt::WA_StyledBackground);
    appBar->setStyleSheet(QStringLiteral("#listPageAppBar { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppTheme::cssColor(cardBorder)));
    appBar->setFixedHeight(64);
    auto *row = new QHBoxLayout(appBar);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);
    // The back arrow starts hidden; showEvent sets its visibility each time the page is shown.
    m_back = iconButton(QStringLiteral("arrow_back"), tr("Back"), appBar);
    m_back->setVisible(false);
    // The router is looked up at click time, and pop runs only when there is something to pop, so
    // a click with no router found does nothing.
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (AppRouter *router = AppRouter::of(this); router && router->canPop())
            router->pop();
    });
    row->addWidget(m_back);
    row->addSpacing(4);
    m_title = WidgetKit::plainLabel(title, appBar);
    m_title->setFont(AppTypography::titleSmall().withWeight(600).font());
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(titleColor)));
    row->addWidget(m_title, 1);
    // A nested row after the stretching title, so the buttons added by addAppBarAction line up at
    // the app bar's end in the order they are added.
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    row->addLayout(m_actions);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(appBar);
}

QToolButton *ListPage::addAppBarAction(const QString &icon, const QString &toolTip, std::function<void()> onPressed)
{
    auto *button = iconButton(icon, toolTip, this);
    connect(button, &QToolButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
    m_actions->addWidget(button);
    return button;
}

// The previous body is deleted later rather than at once. The new body takes stretch 1 so it fills
// everything below the app bar. As a newer sibling the body would stack above the floating button,
// so the button is raised again.
void ListPage::setBody(QWidget *body)
{
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    m_column->addWidget(body, 1);
    if (m_floatingButton)
        m_floatingButton->raise();
}

// The button is a direct child placed by hand, outside the column layout, so it floats over the
// body instead of taking a row of its own.
CustomButton *ListPage::setFloatingButton(const QString &icon, const QString &label, std::function<void()> onPressed)
{
    m_floatingButton = new CustomButton({.text = label, .onPressed = std::move(onPressed),
                                         .variant = ButtonVariant::primary, .size = ButtonSize::large, .icon = icon},
                                        this);
    m_floatingButton->raise();
    _placeFloatingButton();
    return m_floatingButton;
}

void ListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _placeFloatingButton();
}

void ListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const AppRouter *router = AppRouter::of(this);
    m_back->setVisible(router && router->canPop());
    _placeFloatingButton();
}

void ListPage::_placeFloatingButton()
{
    if (!m_floatingButton)
        return;
    const QSize size = m_floatingButton->sizeHint();
    // The button keeps its size hint and sits fabMargin from the bottom-right corner; for example,
    // a 160×56 button on an 800×600 page lands at (616, 520).
    m_floatingButton->setGeometry(width() - size.width() - fabMargin, height() - size.height() - fabMargin,
                                  size.width(), size.height());
}

// Each 16 ms tick moves the arc's start by 8 degrees, so a full turn takes 45 ticks, about 0.72 s.
// showEvent and hideEvent start and stop the timer.
CircularProgress::CircularProgress(int size, QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a tenth of the width, and the arc's rect is inset by a whole stroke so the round
    // caps stay inside. A 40-pixel spinner gets a 4-pixel pen on a 32×32 rect.
    const qreal stroke = width() / 10.0;
    QPen pen(AppTheme::primaryColor, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt measures angles in sixteenths of a degree, counter-clockwise, so a growing m_angle moves
    // the start of the 270-degree arc clockwise.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void CircularProgress::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void CircularProgress::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

QWidget *centredProgress(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new CircularProgress(40, page), 0, Qt::AlignCenter);
    return page;
}

// Returns the label itself; its centre alignment keeps the text in the middle of whatever area it
// is given.
QWidget *centredText(const QString &text, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppTypography::bodyLarge().withWeight(400).font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(mutedText)));
    return label;
}

CircleBadge::CircleBadge(Content content, int size, QWidget *parent) : QWidget(parent), m_content(std::move(content))
{
    setFixedSize(size, size);
    QFont font = AppTypography::labelLarge().withWeight(600).font();
    // Texts longer than two characters get a smaller font: for a 40-pixel badge that is 13 pixels
    // instead of 16. The font is chosen only here, and setContent does not change it.
    font.setPixelSize(m_content.text.size() > 2 ? size / 3 : size * 2 / 5);
    setFont(font);
}

void CircleBadge::setContent(Content content)
{
    m_content = std::move(content);
    update();
}

void CircleBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_content.background);
    painter.drawEllipse(rect());
    // When an icon is named it wins over the text: it is drawn at half the badge's size, centred,
    // and the text is skipped.
    if (!m_content.icon.isEmpty()) {
        const int glyph = width() / 2;
        const QPixmap pixmap =
            AppIcons::pixmap(m_content.icon, m_content.foreground, glyph, IconStyle::filled, devicePixelRatioF());
        painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, pixmap);
        return;
    }
    painter.setPen(m_content.foreground);
    // The text is elided to the width less 4 pixels, matching the 2-pixel inset on each side.
    painter.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter,
                     fontMetrics().elidedText(m_content.text, Qt::ElideRight, width() - 4));
}

ListCard::ListCard(QWidget *leading, QWidget *trailing, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    // With a trailing widget the right margin drops from 16 to 8 pixels. The text column takes all
    // spare width, and the optional leading and trailing widgets are centred vertically.
    row->setContentsMargins(16, 14, trailing ? 8 : 16, 14);
    row->setSpacing(16);
    if (leading)
        row->addWidget(leading, 0, Qt::AlignVCenter);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    row->addLayout(m_texts, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

QLabel *ListCard::addText(const QString &text, const QFont &font, const QColor &color, const QString &objectName)
{
    auto *label = WidgetKit::plainLabel(text, this);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(color)));
    m_texts->addWidget(label);
    return label;
}

void ListCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel border on whole pixels, so the widget's edges do not
    // clip it.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(cardBorder, 1));
    painter.drawPath(path);
}

CardList::CardList(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(this);
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(24, 16, 24, 96); // the floating button may cover the end
    m_column->setSpacing(8);
    // The trailing stretch keeps the cards packed at the top when they do not fill the view;
    // setCards inserts them before it.
    m_column->addStretch();
    setWidget(content);
    QPalette page = viewport()->palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    viewport()->setPalette(page);
    viewport()->setAutoFillBackground(true);
}

void CardList::setCards(const QList<QWidget *> &cards)
{
    // Old cards leave the layout, hide at once so they do not linger on screen until deletion, and
    // are deleted later.
    for (QWidget *card : this->cards()) {
        m_column->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    int index = 0;
    // Inserting at 0, 1, 2… keeps the given order and puts every card ahead of the trailing
    // stretch. An empty list just clears the column.
    for (QWidget *card : cards)
        m_column->insertWidget(index++, card);
}

QList<QWidget *> CardList::cards() const
{
    QList<QWidget *> found;
    for (int i = 0; i < m_column->count(); ++i) {
        // Only layout items that hold a widget are counted, so the stretch is skipped.
        if (QWidget *widget = m_column->itemAt(i)->widget())
            found.append(widget);
    }
    return found;
}

RowMenuButton::RowMenuButton(QWidget *parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("rowMenu"));
    setIcon(AppIcons::icon(QStringLiteral("more_vert"), mutedText));
    setIconSize(QSize(22, 22));
    setFixedSize(40, 40);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // InstantPopup opens the menu on press, and the style sheet hides the drop-down arrow that
    // this mode would otherwise draw.
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    setMenu(m_menu);
    // Any pending entries are built just before the menu appears.
    connect(m_menu, &QMenu::aboutToShow, this, &RowMenuButton::_ensureEntries);
}

QAction *RowMenuButton::addEntry(const QString &text, const QString &icon, const QColor &color,
                                 std::function<void()> onTriggered)
{
    // The menu owns the action, which shows a MenuEntry row instead of a plain item. Its text is
    // set on the action too, so entry() can find it by text.
    auto *action = new QWidgetAction(m_menu);
    action->setText(text);
    action->setDefaultWidget(new MenuEntry(action, icon, color));
    connect(action, &QAction::triggered, this, [onTriggered = std::move(onTriggered)] { onTriggered(); });
    m_menu->addAction(action);
    return action;
}

QAction *RowMenuButton::entry(const QString &text)
{
    // entries() builds any pending entries first; when texts repeat, the first match in menu order
    // wins.
    for (QAction *action : entries()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void RowMenuButton::clearEntries()
{
    // Dropping the pending builder as well means a later menu opening cannot bring back entries
    // from an earlier setEntries.
    m_pendingEntries = nullptr;
    m_menu->clear(); // deletes the entries: the menu owns them
}

void RowMenuButton::setEntries(std::function<void()> addEntries)
{
    // Only stores the function; the current entries stay until _ensureEntries runs it.
    m_pendingEntries = std::move(addEntries);
}

QList<QAction *> RowMenuButton::entries()
{
    _ensureEntries();
    return m_menu->actions();
}

void RowMenuButton::_ensureEntries()
{
    if (!m_pendingEntries)
        return;
    // The builder is moved into a local first, because clearEntries empties m_pendingEntries along
    // with the old entries. Each stored builder therefore runs once, and a later call with nothing
    // pending leaves the entries as they are.
    const std::function<void()> addEntries = std::move(m_pendingEntries);
    clearEntries();
    addEntries();
}

// The three pages are made once and kept; show only switches between them and rebuilds the cards
// for a loaded, non-empty list.
FetchedListBody::FetchedListBody(const QString &emptyText, QWidget *parent)
    : QStackedWidget(parent), m_progress(centredProgress(this)), m_empty(centredText(emptyText, this)),
      m_list(new CardList(this))
{
    addWidget(m_progress);
    addWidget(m_empty);
    addWidget(m_list);
}

void FetchedListBody::show(bool loading, const QList<Json> &items,
                           const std::function<QWidget *(const Json &)> &card)
{
    // Loading wins over items. The cards from the last list stay in the list page but are not
    // shown until loading ends.
    if (loading) {
        setCurrentWidget(m_progress);
        return;
    }
    if (items.isEmpty()) {
        setCurrentWidget(m_empty);
        return;
    }
    QList<QWidget *> cards;
    for (const Json &item : items)
        cards.append(card(item));
    m_list->setCards(cards);
    setCurrentWidget(m_list);
}

} // namespace backoffice_detail
