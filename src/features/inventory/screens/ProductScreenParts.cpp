/*
 * Shared widgets and helpers for the product screens: styled labels, a title bar whose back arrow
 * calls leave(), and a view for a failed product load that also leads back. freshProduct() forces
 * a product to be fetched again. CatalogueHolders takes guarded pointers to the product-list and
 * dashboard-stats notifiers when it is built. After a saved write it updates the list and
 * refetches the figures, skipping any notifier destroyed in the meantime.
 */
#include "features/inventory/screens/ProductScreenParts.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace product_screens {

QLabel *text(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // The colour goes into both the palette and a style sheet, and the style sheet also clears the
    // label's background.
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(AppTheme::cssColor(color)));
    return label;
}

QLabel *sectionTitle(const QString &title, QWidget *parent)
{
    QLabel *label = text(title, AppTypography::titleMedium().withWeight(700), nearBlack, parent);
    label->setObjectName(QStringLiteral("sectionTitle"));
    return label;
}

QWidget *appBar(const QString &title, QWidget *screen)
{
    auto *bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("appBar"));
    // Without WA_StyledBackground a plain QWidget would not paint the #appBar background and
    // border from its style sheet.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#appBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppTheme::cssColor(lightBorder)));
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), nearBlack));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    // With the screen as the connection's context, the click handler is dropped together with the
    // screen.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] { leave(screen); });
    row->addWidget(back);
    row->addWidget(text(title, AppTypography::appBarTitle().withWeight(600), nearBlack, bar));
    row->addStretch();
    return bar;
}

QWidget *loadFailedView(std::exception_ptr error, QWidget *screen)
{
    // An auth error shows only a spinner, because the sign-out it causes leads away from this
    // screen.
    if (isAuthError(error))
        return ProgressIndicator::centred(screen);
    // The view's only action leaves the screen rather than trying the load again.
    auto *view = new ErrorView({.title = QStringLiteral("Failed to load product"),
                                .message = getErrorMessage(error),
                                .onRetry = [screen] { leave(screen); },
                                .retryLabel = QStringLiteral("Go Back"),
                                .retryVariant = ButtonVariant::secondary,
                                .retryIcon = {}},
                               screen);
    view->setObjectName(QStringLiteral("loadFailedView"));
    return view;
}

void leave(QWidget *screen)
{
    // Does nothing when the screen has no router or the router has nothing to pop.
    if (AppRouter *router = AppRouter::of(screen); router && router->canPop())
        router->pop();
}

AsyncNotifier<ProductModel> &freshProduct(ProviderContainer &container, const QString &id)
{
    // Invalidating first means the read that follows hands back a notifier that fetches the
    // product again, rather than only its cached value.
    container.invalidate(productProvider, id); // nothing to do when never read
    return container.read(productProvider, id);
}

// The product list is read unconditionally and created if needed. The stats are taken only if
// something has already read them.
CatalogueHolders::CatalogueHolders(ProviderContainer &container)
    : m_list(&container.read(productListProvider)),
      // Figures nobody has read yet are fetched by the first screen to read them.
      m_stats(container.exists(dashboardStatsProvider) ? &container.read(dashboardStatsProvider) : nullptr)
{
}

void CatalogueHolders::productAdded(const ProductModel &product) const
{
    // A null QPointer here means the list notifier was destroyed, for example by a sign-out, and
    // it is then left alone.
    if (m_list)
        m_list->addProduct(product);
    refetchFigures();
}

void CatalogueHolders::productUpdated(const ProductModel &product) const
{
    if (m_list)
        m_list->updateProduct(product);
    refetchFigures();
}

void CatalogueHolders::productRemoved(const QString &id) const
{
    if (m_list)
        m_list->removeProduct(id);
    refetchFigures();
}

// Skipped when the stats were never read at construction or have since been destroyed.
void CatalogueHolders::refetchFigures() const
{
    if (m_stats)
        m_stats->fetchStats();
}

} // namespace product_screens
