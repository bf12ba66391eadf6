/*
 * A fixture shared by the creditor tests. Its constructor installs the customer and sale routes on
 * the signed-in backend double and shows the host window. The seeding helpers write customers and
 * sales into the double and return their ids. The open helpers navigate the host's router, and the
 * "Loaded" variants also wait for the page to settle. Lookups read labels by object name and the
 * double's stored credit; tests seed data before opening a screen, since the screens fetch when
 * opened.
 */
#pragma once

#include "CreditorHost.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/creditors/providers/CreditorProviders.h"
#include "features/creditors/screens/CreditorDetailScreen.h"
#include "features/creditors/screens/CreditorsScreen.h"
#include "features/creditors/screens/RecordPaymentSheet.h"
#include "features/shared/providers/CustomerProviders.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/CustomerRoutes.h"
#include "support/HostedScreenFixture.h"
#include "support/SaleRoutes.h"
#include "support/SignedInBackend.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

// Customers and sales on the backend double behind a signed-in admin, and a
// 1280 x 720 window whose router shows the creditor screens.
class CreditorFixture : public HostedScreenFixture<CreditorHost>
{
public:
    CreditorFixture() : HostedScreenFixture(QStringLiteral("/customers/"))
    {
        // The double answers customer and sale paths only through the routes installed here.
        installCustomerRoutes(signedIn.backend);
        installSaleRoutes(signedIn.backend);
        showHost();
    }

    // A customer owing credit (decimal text, as the backend writes it); gives its id.
    QString addCreditor(const QString &name, const QString &credit, const std::optional<QString> &phone = {})
    {
        Json members{{"name", json::toStd(name)}, {"current_credit", json::toStd(credit)}};
        // "phone" is written either way, as JSON null when absent, so the record always has the
        // member.
        members["phone"] = phone ? Json(json::toStd(*phone)) : Json();
        // The id is read back from the stored record, whether the double assigned it or the
        // members supplied one.
        return json::displayText(addCustomer(backend(), members)["id"]);
    }

    // A sale of the customer with `lines` lines of 1,000 each; gives its id.
    QString addCustomerSale(const QString &customerId, const QString &method, int lines, int hoursAgo = 1)
    {
        // Line i has quantity i at 1,000, so its subtotal is 1,000 × i. For lines = 3 the
        // subtotals are 1,000, 2,000 and 3,000.
        Json items = Json::array();
        for (int i = 1; i <= lines; ++i)
            items.push_back({{"product_id", std::to_string(i)},
                             {"product_name", "Product " + std::to_string(i)},
                             {"quantity", i},
                             {"unit_price", 1000.0},
                             {"subtotal", 1000.0 * i}});
        // The total is the sum of those subtotals: 6,000 for three lines and 15,000 for five.
        double total = 0;
        for (int i = 1; i <= lines; ++i)
            total += 1000.0 * i;
        // amount_paid is 0 whatever the method, and the sale belongs to customerId.
        const Json body{{"items", items},         {"subtotal", total},
                        {"total", total},         {"payment_method", json::toStd(method)},
                        {"amount_paid", 0.0},     {"customer_id", json::toStd(customerId)}};
        // The creation time is hoursAgo hours before now in UTC, giving sales distinct dates; the
        // seller is the signed-in user.
        const Json sale = addSale(backend(), body, signedIn.session["user"],
                                  QDateTime::currentDateTimeUtc().addSecs(-3600LL * hoursAgo));
        return json::displayText(sale["id"]);
    }

    CreditorsScreen *openList()
    {
        host->go(QStringLiteral("/creditors"));
        return qobject_cast<CreditorsScreen *>(host->currentPage());
    }
    CreditorsScreen *openLoadedList()
    {
        CreditorsScreen *screen = openList();
        // qWaitFor polls for up to its default five seconds while processing events. On timeout it
        // only warns, so the test's own checks report what is wrong.
        if (!QTest::qWaitFor([screen] { return screen->pageState() != QLatin1String("loading"); }))
            qWarning("the creditors did not load");
        return screen;
    }
    CreditorDetailScreen *openDetail(const QString &id)
    {
        // push keeps the previous page under the detail, so a list opened earlier stays alive and
        // can be checked after a payment.
        host->push(QStringLiteral("/creditors/") + id);
        return qobject_cast<CreditorDetailScreen *>(host->currentPage());
    }
    // The page once the customer and the sales have loaded.
    CreditorDetailScreen *openLoadedDetail(const QString &id)
    {
        CreditorDetailScreen *screen = openDetail(id);
        // Besides "data", it waits until the sales area has left "salesLoading", so the sales
        // request has ended in cards, "noSales" or "salesError".
        if (!QTest::qWaitFor([screen] {
                return screen->pageState() == QLatin1String("data") && screen->salesContent()
                       && screen->salesContent()->objectName() != QLatin1String("salesLoading");
            }))
            qWarning("the creditor did not load");
        return screen;
    }

    // The open record-payment sheet, if any.
    RecordPaymentSheet *sheet() { return window.findChild<RecordPaymentSheet *>(); }
    bool sheetOpen()
    {
        // Only a currently open overlay counts, and its panel is matched by class name through
        // inherits.
        for (ModalOverlay *overlay : ModalOverlay::openOverlays(&window)) {
            if (overlay->panel()->inherits("RecordPaymentSheet"))
                return true;
        }
        return false;
    }

    // What the double holds as the customer's current credit.
    double storedCredit(const QString &id)
    {
        const auto customer = backend().collection(QStringLiteral("/customers/")).get(id);
        // current_credit is stored as decimal text and parsed here; -1 means the double has no
        // such customer.
        return customer ? QString::fromStdString((*customer)["current_credit"].get<std::string>()).toDouble() : -1;
    }

    static QStringList texts(const QWidget *root, const QString &name)
    {
        // Takes every label of that name, visible or not, in findChildren order.
        QStringList found;
        for (QLabel *label : root->findChildren<QLabel *>(name))
            found << label->text();
        return found;
    }
    // The text of the label of that name shown under root.
    static QString text(const QWidget *root, const QString &name)
    {
        for (QLabel *label : root->findChildren<QLabel *>(name)) {
            // Only labels visible relative to root count, and the first one wins.
            if (label->isVisibleTo(root))
                return label->text();
        }
        // A readable placeholder, so a missing label fails the comparison with a clear value.
        return QStringLiteral("(none)");
    }
};
