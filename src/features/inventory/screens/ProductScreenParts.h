#pragma once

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

inline constexpr QColor green = argbColor(0xFF34C759);
inline constexpr QColor yellow = argbColor(0xFFFFCC00);
inline constexpr QColor red = argbColor(0xFFFF3B30);
inline constexpr QColor orange = argbColor(0xFFFF9500);
inline constexpr QColor nearBlack = argbColor(0xFF1C1C1E);
inline constexpr QColor grey = argbColor(0xFF8E8E93);
inline constexpr QColor lightBorder = argbColor(0xFFE5E5EA);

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
