#pragma once

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/TextStyle.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <exception>

class DashboardStatsNotifier;
class ProductListNotifier;
class ProviderContainer;
class QLabel;
class QWidget;
struct ProductModel;
template<class T>
class AsyncNotifier;

// Pieces the product sheet, the edit form and the receive screen share.
namespace product_screens {

inline constexpr QColor green = AppColors::systemGreen;
inline constexpr QColor yellow = AppColors::systemYellow;
inline constexpr QColor red = AppColors::systemRed;
inline constexpr QColor orange = AppColors::systemOrange;
inline constexpr QColor nearBlack = AppColors::nearBlack;
inline constexpr QColor grey = AppColors::systemGray;
inline constexpr QColor lightBorder = AppColors::systemGray5;

// A label in a style and colour, on a transparent background.
QLabel *text(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent);
// A bold heading above a group of fields or a card.
QLabel *sectionTitle(const QString &title, QWidget *parent);
// The title bar of a page: a back arrow (leaves the page) and the title.
QWidget *appBar(const QString &title, QWidget *screen);

// A product that could not be loaded: a spinner for a rejected sign-in
// (signing out leads away), else the red icon, "Failed to load product",
// the message and "Go Back".
QWidget *loadFailedView(std::exception_ptr error, QWidget *screen);

// Back to the previous route, when the screen is shown by a router.
void leave(QWidget *screen);

// The product of `id`, fetched again now: another till may have changed it
// since it was cached (a value held earlier stays readable until the answer).
AsyncNotifier<ProductModel> &freshProduct(ProviderContainer &container, const QString &id);

// The shop's product list and day's figures that a product write changes,
// taken before its request: a sign-out meanwhile drops them, and the answer
// must then leave them alone.
class CatalogueHolders
{
public:
    explicit CatalogueHolders(ProviderContainer &container);

    // The list takes the saved write at once; the figures are fetched again,
    // as the header counts the products and their low stock from them.
    void productAdded(const ProductModel &product) const;
    void productUpdated(const ProductModel &product) const;
    void productRemoved(const QString &id) const;

private:
    void refetchFigures() const;

    QPointer<ProductListNotifier> m_list;
    QPointer<DashboardStatsNotifier> m_stats;
};

} // namespace product_screens
