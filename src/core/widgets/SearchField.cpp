/*
 * Draws a rounded field behind a search icon, a frameless line edit and a clear button, and
 * restyles it as the edit gains or loses focus. The event filter on the edit flips m_isFocused,
 * which paintEvent uses for fill and border and _updateIcon for the icon colour. The clear
 * button's visibility follows the text on every change, and its click empties the edit before
 * emitting cleared.
 */
#include "core/widgets/SearchField.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr QColor border = AppColors::coolGray200;
constexpr QColor textDark = AppColors::coolGray900;
constexpr QColor textMuted = AppColors::coolGray500;
constexpr QColor iconMuted = AppColors::coolGray400;
constexpr QColor fieldFill = AppColors::coolGray50;

} // namespace

SearchField::SearchField(const QString &hint, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(48);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(20, 20);
    row->addWidget(m_icon);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("searchInput"));
    m_edit->setPlaceholderText(hint);
    m_edit->setFrame(false);
    m_edit->setFont(AppTypography::bodyMedium().font());
    // The edit is see-through and borderless, so the rounded shape painted by paintEvent shows as
    // the field.
    m_edit->setStyleSheet(QStringLiteral("background: transparent; border: none; color: %1;").arg(AppTheme::cssColor(textDark)));
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setIcon(AppIcons::icon(QStringLiteral("clear"), textMuted));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setToolTip(tr("Clear"));
    m_clear->hide();
    row->addWidget(m_clear);

    // textChanged also fires on clear() and setText, so the button hides whenever the text
    // empties, by whatever means.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
    // textEdited fires only on changes the user makes, so setting the text from code never emits
    // edited.
    connect(m_edit, &QLineEdit::textEdited, this, &SearchField::edited);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        Q_EMIT cleared();
    });
    _updateIcon();
}

void SearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half a pixel so a stroke centred on the path is not clipped at the widget's edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, m_isFocused ? QColor(Qt::white) : fieldFill);
    painter.setPen(QPen(m_isFocused ? AppTheme::primaryColor : border, m_isFocused ? 1.5 : 1));
    painter.drawPath(path);
}

bool SearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_isFocused = event->type() == QEvent::FocusIn;
        _updateIcon();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void SearchField::_updateIcon()
{
    // Rendered at the widget's device pixel ratio so the icon stays sharp on dense screens; it is
    // remade on each focus change.
    m_icon->setPixmap(AppIcons::pixmap(QStringLiteral("search"), m_isFocused ? AppTheme::primaryColor : iconMuted, 20,
                                      IconStyle::filled, devicePixelRatioF()));
}
