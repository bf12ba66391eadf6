/*
 * Shows a full-page error screen built from FrameworkErrorDetails. It holds an error icon, a
 * headline, an explanation and a button that pops the router back to its first page. When the
 * exception has text, a second button opens that text in a dialog. The details are moved in and
 * kept for the dialog and for details(). Each press of View Details builds a new dialog parented
 * to this widget.
 */
#include "core/widgets/ErrorBoundaryWidget.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a centred, word-wrapped label for the headline and explanation, with its colour set
// through a style sheet.
QLabel *text(const QString &content, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(content, parent);
    label->setFont(style);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(color)));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

ErrorBoundaryWidget::ErrorBoundaryWidget(FrameworkErrorDetails details, QWidget *parent)
    : QWidget(parent), m_details(std::move(details))
{
    // With auto-fill and a white Window colour, the page paints an opaque background over whatever
    // it replaces.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("error_outline"), AppTheme::errorColor, 80));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addSpacing(24);
    layout->addWidget(text(tr("Something went wrong"), AppTypography::headlineSmall().withSize(24).withWeight(700),
                           AppColors::grey900, this));
    layout->addSpacing(12);
    layout->addWidget(text(tr("The app encountered an unexpected error. Please restart the application."),
                           AppTypography::bodyLarge().withSize(16), AppColors::grey600, this));
    layout->addSpacing(32);

    auto *home = new QPushButton(tr("Go to Home"), this);
    home->setObjectName(QStringLiteral("goHome"));
    home->setFont(AppTypography::button().withSize(16));
    home->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                       " border-radius: 8px; padding: 12px 32px; }")
                            .arg(AppTheme::cssColor(AppColors::blue500)));
    connect(home, &QPushButton::clicked, this, &ErrorBoundaryWidget::_goHome);
    layout->addWidget(home, 0, Qt::AlignHCenter);

    // The details button exists only when the exception converts to a non-empty string; otherwise
    // the page has the home button alone.
    if (!m_details.exception.toString().isEmpty()) {
        auto *view = new QPushButton(tr("View Details"), this);
        view->setObjectName(QStringLiteral("viewDetails"));
        view->setFlat(true);
        view->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px; }")
                                .arg(AppTheme::cssColor(AppColors::grey600)));
        connect(view, &QPushButton::clicked, this, &ErrorBoundaryWidget::_showDetails);
        layout->addWidget(view, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

// Leaves only the first page of the navigator showing this page.
void ErrorBoundaryWidget::_goHome()
{
    // Pops one page at a time while the router allows it. With no router found for this widget, or
    // already on the first page, nothing is popped.
    AppRouter *router = AppRouter::of(this);
    while (router && router->canPop())
        router->pop();
}

void ErrorBoundaryWidget::_showDetails()
{
    auto *dialog = new QDialog(this);
    // Closing or rejecting the dialog deletes it, so repeated presses do not leave hidden dialogs
    // under the widget.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Error Details"));
    auto *layout = new QVBoxLayout(dialog);
    auto *title = WidgetKit::plainLabel(tr("Error Details"), dialog);
    title->setFont(AppTypography::titleLarge());
    layout->addWidget(title);
    auto *content = new QPlainTextEdit(m_details.exception.toString(), dialog);
    content->setReadOnly(true);
    // The system fixed-width font at 12 pixels keeps the columns of the exception text aligned.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    content->setFont(mono);
    layout->addWidget(content);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Recorded so that detailsDialog() returns the dialog opened last.
    m_dialog = dialog;
    // open() shows the dialog window-modal and returns at once, so this slot does not wait for the
    // dialog to close.
    dialog->open();
}
