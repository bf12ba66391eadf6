#pragma once

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/TextStyle.h"

#include <QColor>
#include <QString>

#include <exception>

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

} // namespace product_screens
