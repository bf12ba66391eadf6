/*
 * Helpers shared by the supplier screens. They give the avatar letter and colours, colour a
 * balance by its sign, and open a telephone or chat link for the stored phone through the shared
 * UrlOpener. Links that cannot be opened do nothing.
 */
#include "features/suppliers/screens/SupplierScreenParts.h"

#include "core/services/ContactLinks.h"
#include "core/services/UrlOpener.h"
#include "core/theme/AppColors.h"

namespace supplier_screens {

backoffice_detail::CircleBadge::Content avatarContent(const QString &name, bool active)
{
    return {.text = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(),
            .foreground = active ? AppColors::primary : AppColors::grey500,
            .background = active ? AppColors::orange50 : AppColors::grey200};
}

QColor balanceColor(double balance)
{
    return balance > 0 ? AppColors::error : AppColors::success;
}

void callSupplier(const SupplierModel &supplier)
{
    UrlOpener::instance().openIfPossible(UrlOpener::telephoneLink(supplier.phone));
}

void chatWithSupplier(const SupplierModel &supplier)
{
    UrlOpener::instance().openIfPossible(ContactLinks::chatLink(supplier.phone));
}

} // namespace supplier_screens
