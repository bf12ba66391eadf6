/*
 * Builds the customer screens' test setting on HostedScreenFixture. It installs the customer
 * routes on the signed-in backend double, shows the host window, and gives helpers that seed
 * customers, open the list, add and edit screens by route, and read back the list's rows and GET
 * requests. Tests change data through backend() and container(), while the static readers inspect
 * whichever CustomersScreen they are given.
 */
#pragma once

#include "CustomerScreenHost.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/SnackBar.h"
#include "features/customers/screens/AddCustomerScreen.h"
#include "features/customers/screens/AddEditCustomerScreen.h"
#include "features/customers/screens/CustomerFormFields.h"
#include "features/customers/screens/CustomersScreen.h"
#include "features/shared/providers/CustomerProviders.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/CustomerRoutes.h"
#include "support/HostedScreenFixture.h"
#include "support/SignedInBackend.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

// The customer book on the backend double behind a signed-in admin, and a
// 1280 x 720 window whose router shows the customer screens.
class CustomerScreenFixture : public HostedScreenFixture<CustomerScreenHost>
{
public:
    CustomerScreenFixture() : HostedScreenFixture(QStringLiteral("/customers/"))
    {
        // Routes are installed before showHost, so any request made once the host is shown is
        // answered by them.
        installCustomerRoutes(signedIn.backend);
        showHost();
    }

    // The backend double's "/customers/" collection; seed and add write into it directly, not
    // through the app.
    CollectionStore &customers() { return backend().collection(QStringLiteral("/customers/")); }
    CustomerListNotifier &list() { return container().read(customerListProvider); }

    // Customers named prefix + number, numbered from 1; gives the last one's id.
    QString seed(int count, const QString &prefix = QStringLiteral("Customer "), const Json &members = Json::object())
    {
        Json added;
        for (int i = 1; i <= count; ++i) {
            // Each item starts from members and then gets its name, so any name in members is
            // overwritten. A count below 1 adds nothing.
            Json item = members;
            item["name"] = json::toStd(prefix + QString::number(i));
            added = customers().add(item);
        }
        return json::displayText(added["id"]);
    }

    QString add(const Json &members) { return json::displayText(customers().add(members)["id"]); }

    CustomersScreen *openList()
    {
        host->go(QStringLiteral("/customers"));
        return qobject_cast<CustomersScreen *>(host->currentPage());
    }
    // The list once its first load has ended.
    CustomersScreen *openLoadedList()
    {
        CustomersScreen *screen = openList();
        // Waits for a recorded request as well as the end of loading, since the state may read
        // not-loading before the first request goes out.
        if (!QTest::qWaitFor([this] { return listRequests() > 0 && !list().state().isLoading; }))
            qWarning("the customer list did not load");
        return screen;
    }
    AddCustomerScreen *openAdd()
    {
        host->push(QStringLiteral("/customers/add"));
        return qobject_cast<AddCustomerScreen *>(host->currentPage());
    }
    AddEditCustomerScreen *openEdit(const QString &id)
    {
        host->push(QStringLiteral("/customers/edit/") + id);
        return qobject_cast<AddEditCustomerScreen *>(host->currentPage());
    }

    // The list's own requests to GET "/customers/" (not the credit list's).
    QList<RecordedRequest> listRequestLog() const
    {
        QList<RecordedRequest> log;
        for (const RecordedRequest &request :
             signedIn.backend.requests(QStringLiteral("GET"), QStringLiteral("/customers/"))) {
            // Credit list requests are the ones whose query has a current_credit__gt item.
            const bool creditList = std::any_of(request.query.begin(), request.query.end(), [](const auto &item) {
                return item.first == QLatin1String("current_credit__gt");
            });
            if (!creditList)
                log << request;
        }
        return log;
    }
    int listRequests() const { return int(listRequestLog().size()); }
    // The query of the list's last request, as "key=value&...".
    QString lastListQuery() const
    {
        const QList<RecordedRequest> log = listRequestLog();
        return log.isEmpty() ? QStringLiteral("(none)") : queryOf(log.last());
    }

    // The rows the list shows, in order.
    static QList<QWidget *> rows(CustomersScreen *screen)
    {
        QList<QWidget *> shown = screen->list()->visibleRows();
        // Sorting by y gives top-to-bottom order, whatever order visibleRows returns.
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return shown;
    }
    static QList<QWidget *> cards(CustomersScreen *screen)
    {
        QList<QWidget *> found;
        for (QWidget *row : rows(screen)) {
            // Only customer cards count; other rows, such as the page progress row, are skipped.
            if (row->objectName() == QLatin1String("customerCard"))
                found << row;
        }
        return found;
    }
    static QStringList cardNames(CustomersScreen *screen)
    {
        QStringList names;
        for (QWidget *card : cards(screen))
            names << card->findChild<QLabel *>(QStringLiteral("customerName"))->text();
        return names;
    }
    static bool hasProgressRow(CustomersScreen *screen)
    {
        for (QWidget *row : rows(screen)) {
            if (row->objectName() == QLatin1String("pageProgressRow"))
                return true;
        }
        return false;
    }

    // QTest::mouseClick clicks the button's centre; a disabled button ignores it, which the tests
    // rely on to show that saving is blocked.
    static void press(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
};
