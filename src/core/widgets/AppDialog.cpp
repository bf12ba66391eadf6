/*
 * Builds the app's modal dialog on ModalOverlay: a rounded white card in the centre, holding a
 * header (icon and title), a body layout the caller fills, and a right-aligned action row, with a
 * drop shadow under the card. The dismissal flags and width are applied before the layout is
 * built. Each action button is added both to the row and to m_actions, which action() later
 * searches by text.
 */
#include "core/widgets/AppDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int radius = 16;
constexpr QColor titleColor = AppColors::coolGray800;

// The white card of a dialog.
class DialogCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills only the rounded path of radius 16, leaving the corners outside it unpainted.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

AppDialog::AppDialog(QWidget *context, AppDialogOptions options)
    : ModalOverlay(context, new DialogCard, Placement::center)
{
    setBarrierDismissible(options.barrierDismissible);
    setEscapeDismissible(options.escapeDismissible);
    setPanelWidth(options.width);

    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // The icon label exists before setIcon runs, which hides it when the options carry no icon
    // name.
    m_icon = new QLabel(panel());
    m_icon->setFixedSize(28, 28);
    header->addWidget(m_icon);
    m_title = WidgetKit::plainLabel({}, panel());
    m_title->setFont(AppTypography::titleLarge().withWeight(600).font());
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(titleColor)));
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    column->addLayout(header);
    setTitle(options.title);
    // An invalid iconColor, the default, falls back to the theme's primary colour.
    setIcon(options.icon, options.iconColor.isValid() ? options.iconColor : AppTheme::primaryColor);

    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    column->addLayout(m_body);

    m_actionRow = new QHBoxLayout;
    m_actionRow->setSpacing(8);
    // The stretch comes first, so every button added later sits at the right end, in the order
    // added.
    m_actionRow->addStretch();
    column->addLayout(m_actionRow);

    auto *shadow = new QGraphicsDropShadowEffect(panel());
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 60));
    panel()->setGraphicsEffect(shadow);
}

void AppDialog::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AppDialog::setIcon(const QString &icon, const QColor &color)
{
    // An empty name only hides the label; any earlier pixmap stays set but unseen.
    m_icon->setVisible(!icon.isEmpty());
    if (!icon.isEmpty())
        m_icon->setPixmap(AppIcons::pixmap(icon, color, 28, IconStyle::filled, devicePixelRatioF()));
}

CustomButton *AppDialog::addAction(const QString &text, int result, ButtonVariant variant)
{
    // result is captured by value and handed to done() on press; with the header's example, CANCEL
    // closes with 0 and CREATE with 1.
    return addAction(text, [this, result] { done(result); }, variant);
}

CustomButton *AppDialog::addAction(const QString &text, std::function<void()> onPressed, ButtonVariant variant)
{
    auto *button = new CustomButton({.text = text, .onPressed = std::move(onPressed), .variant = variant}, panel());
    m_actionRow->addWidget(button);
    m_actions.append(button);
    return button;
}

CustomButton *AppDialog::action(const QString &text) const
{
    // Linear search in the order added: with duplicate labels the first button wins, and no match
    // returns nullptr.
    for (CustomButton *button : m_actions) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
