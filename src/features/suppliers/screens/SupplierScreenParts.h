#pragma once

#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QColor>

// What the supplier book's screen and dialogs share: the avatar, the balance
// colour, and the call and chat actions.
namespace supplier_screens {

// The name's first letter in upper case ("?" for an empty name): orange on
// light orange, or grey on light grey for an inactive supplier.
backoffice_detail::CircleBadge::Content avatarContent(const QString &name, bool active = true);
// Red above 0, green otherwise.
QColor balanceColor(double balance);

// Opens "tel:" with the phone as stored; a link that cannot be opened is ignored.
void callSupplier(const SupplierModel &supplier);
// Opens the click-to-chat link of the phone's digits; ignored when it cannot be opened.
void chatWithSupplier(const SupplierModel &supplier);

} // namespace supplier_screens
