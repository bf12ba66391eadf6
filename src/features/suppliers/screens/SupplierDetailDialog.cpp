/*
 * Shows one supplier in an AppDialog: a header with an avatar badge, the name and the company,
 * then a detail row for each contact field that is present, then balance and status, which always
 * show, then the notes. The buttons are Call and WhatsApp when there is a phone, then Close and
 * Edit. Edit finishes the dialog with result 1 and only then emits editRequested.
 */
#include "features/suppliers/screens/SupplierDetailDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/DetailRow.h"
#include "core/widgets/WidgetKit.h"
#include "features/suppliers/screens/SupplierScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace supplier_screens;

SupplierDetailDialog::SupplierDetailDialog(QWidget *context, const SupplierModel &supplier)
    : AppDialog(context, {.width = 520}) // room for its four buttons in one row
{
    // The header already shows the supplier's name, so the dialog's own title is hidden.
    titleLabel()->hide();
    body()->addWidget(_buildHeader(supplier));
    // The phone is a plain string, so emptiness decides whether it shows; the optional fields show
    // whenever they are set, even if their text is empty.
    if (!supplier.phone.isEmpty())
        body()->addWidget(new DetailRow(QStringLiteral("phone"), QStringLiteral("Phone"), supplier.phone, {}, panel()));
    if (supplier.email)
        body()->addWidget(new DetailRow(QStringLiteral("email"), QStringLiteral("Email"), *supplier.email, {}, panel()));
    if (supplier.address)
        body()->addWidget(
            new DetailRow(QStringLiteral("location_on"), QStringLiteral("Address"), *supplier.address, {}, panel()));
    // The balance row always appears, with its value coloured by balanceColor.
    body()->addWidget(new DetailRow(QStringLiteral("account_balance_wallet"), QStringLiteral("Balance"),
                                    Formatters::currency(supplier.balance), balanceColor(supplier.balance), panel()));
    // Status reads "Active" in the success colour, or "Inactive" in grey.
    body()->addWidget(new DetailRow(QStringLiteral("info"), QStringLiteral("Status"),
                                    supplier.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                                    supplier.isActive ? AppColors::success : AppColors::grey500, panel()));
    if (supplier.notes) {
        body()->addWidget(WidgetKit::textLabel(QStringLiteral("Notes"), AppTypography::bodyMedium().withWeight(600).font(),
                                               AppColors::textPrimary, panel()));
        QLabel *notes = WidgetKit::textLabel(*supplier.notes, AppTypography::bodyMedium().font(), AppColors::grey600,
                                             panel());
        notes->setObjectName(QStringLiteral("supplierNotes"));
        notes->setWordWrap(true);
        body()->addWidget(notes);
    }
    if (!supplier.phone.isEmpty()) {
        // The lambdas capture the supplier by value, so they still hold its data after the
        // reference passed to the constructor is gone.
        addAction(QStringLiteral("Call"), [supplier] { callSupplier(supplier); })->setIconName(QStringLiteral("call"));
        addAction(QStringLiteral("WhatsApp"), [supplier] { chatWithSupplier(supplier); })
            ->setIconName(QStringLiteral("chat"));
    }
    addAction(QStringLiteral("Close"), 0);
    addAction(
        QStringLiteral("Edit"),
        [this] {
            // The dialog is finished before the signal goes out, so a handler that opens the
            // editor does not stack it on top of a still-open detail dialog.
            done(1);
            emit editRequested();
        },
        ButtonVariant::primary);
}

QWidget *SupplierDetailDialog::_buildHeader(const SupplierModel &supplier)
{
    auto *header = new QWidget(panel());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The avatar is a 44 px circle whose content avatarContent derives from the name.
    row->addWidget(new backoffice_detail::CircleBadge(avatarContent(supplier.name), 44, header));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *name = WidgetKit::textLabel(supplier.name, AppTypography::titleLarge().withWeight(600).font(),
                                        AppColors::nearBlack, header);
    name->setObjectName(QStringLiteral("supplierName"));
    names->addWidget(name);
    if (supplier.company)
        names->addWidget(WidgetKit::textLabel(*supplier.company, AppTypography::bodySmall().font(), AppColors::grey600,
                                              header));
    // A stretch factor of 1 lets the name column take all the width that remains beside the badge.
    row->addLayout(names, 1);
    return header;
}
