/*
 * Mounts a PurchasesScreen in a shown window over the purchase fixture's backend double. It adds
 * helpers to find purchase cards, read their figures and menu entries, trigger menu actions, reach
 * the top dialog and read the snack bar. open() must run before the card helpers: it creates the
 * screen and waits for the first list load. Card lookups read the list's visible rows named
 * purchaseCard, ordered top to bottom. addWithLines stores a purchase whose amounts follow from
 * its lines unless the caller gives them.
 */
#pragma once

#include "PurchaseFixture.h"

#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/purchases/screens/PurchasesScreen.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

// The purchases screen in a 1280 x 720 window over the purchase fixture's
// signed-in backend double (suppliers, products and purchases).
class PurchaseScreenFixture : public PurchaseFixture
{
public:
    PurchaseScreenFixture()
    {
        // Full product records, as the shared product list reads them.
        products->update(QStringLiteral("p1"), Json{{"product_code", "HSE-001"}, {"cost_price", "1234.56"}}, true);
        products->update(QStringLiteral("p2"), Json{{"product_code", "PER-001"}, {"cost_price", "1500.00"}}, true);
        window.resize(1280, 720);
        // The layout is parented to the window, which owns it. It has no margins so that the
        // screen added by open() fills the window.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
    }

    // Requests a screen started are answered before the client goes.
    ~PurchaseScreenFixture()
    {
        // The screen is deleted before held requests are released and the last request is awaited.
        delete screen;
        net.backend.clearScripts();
        net.backend.releaseHeldRequests();
        testing::await(net.client().get(QStringLiteral("/purchases/")));
    }

    // A purchase of these lines ({id, product, quantity, price, received}) over the members.
    Json addWithLines(Json members, const Json &lines)
    {
        // Each line is [id, product, quantity, price, received]. The line total is quantity ×
        // price, so [.., 2, 1500, ..] gives 3000.00, and each line total is added to total.
        Json items = Json::array();
        double total = 0;
        for (const Json &line : lines) {
            const double lineTotal = line[2].get<double>() * line[3].get<double>();
            total += lineTotal;
            // Money goes as two-decimal text such as "1500.00". product_name is sent null, so any
            // name shown must come from elsewhere.
            items.push_back(Json{{"id", line[0]}, {"product_id", line[1]}, {"product_name", nullptr},
                                 {"quantity", line[2]}, {"unit_price", QString::number(line[3].get<double>(), 'f', 2).toStdString()},
                                 {"total_price", QString::number(lineTotal, 'f', 2).toStdString()},
                                 {"received_quantity", line[4]}});
        }
        members["items"] = items;
        // The supplier is always the fixture's own, overwriting any supplier_id or supplier_name
        // in members.
        members["supplier_id"] = json::toStd(supplierId());
        members["supplier_name"] = "Acme Wholesale";
        // Amounts the caller gives win. Only a missing subtotal, total, total_amount or balance
        // takes the lines' sum, which lets a caller pass a smaller balance for a partly paid
        // purchase.
        for (const char *key : {"subtotal", "total", "total_amount"}) {
            if (!members.contains(key))
                members[key] = QString::number(total, 'f', 2).toStdString();
        }
        if (!members.contains("balance"))
            members["balance"] = QString::number(total, 'f', 2).toStdString();
        return addPurchase(net.backend, members);
    }

    // The screen once its first load has ended.
    PurchasesScreen *open()
    {
        screen = new PurchasesScreen(net.container);
        window.layout()->addWidget(screen);
        // Waits until at least one list GET has been recorded and the list is no longer loading.
        // Checking the count first keeps a list that hasn't started loading from passing. On
        // timeout the method only warns and still returns the screen.
        if (!QTest::qWaitFor([this] {
                return net.backend.requestCount("GET", "/purchases/") > 0 && !list().state().isLoading;
            }))
            qWarning("the purchase list did not load");
        return screen;
    }

    QList<QWidget *> cards() const
    {
        QList<QWidget *> found;
        for (QWidget *row : screen->list()->visibleRows()) {
            if (row->objectName() == QLatin1String("purchaseCard"))
                found << row;
        }
        // visibleRows is re-sorted by y so that list order matches on-screen order from top to
        // bottom.
        std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return found;
    }
    QStringList cardTitles() const
    {
        QStringList titles;
        for (QWidget *card : cards())
            titles << card->findChild<QLabel *>(QStringLiteral("purchaseTitle"))->text();
        return titles;
    }
    QWidget *card(const Json &purchase) const
    {
        for (QWidget *row : cards()) {
            // Ids are compared as display text, so a numeric id in the record matches the card's
            // purchaseId property. The result is nullptr when the card isn't among the visible
            // rows.
            if (row->property("purchaseId").toString() == json::displayText(purchase["id"]))
                return row;
        }
        return nullptr;
    }
    static QString figure(QWidget *card, const char *label)
    {
        // label is the objectName of a figure widget on the card, and its shown value is the child
        // QLabel named "value".
        return card->findChild<QWidget *>(QString::fromLatin1(label))->findChild<QLabel *>(QStringLiteral("value"))->text();
    }
    static backoffice_detail::RowMenuButton *menu(QWidget *card)
    {
        return card->findChild<backoffice_detail::RowMenuButton *>();
    }
    static QStringList menuEntries(QWidget *card)
    {
        QStringList entries;
        for (QAction *action : menu(card)->entries())
            entries << action->text();
        return entries;
    }
    // Picks a card menu entry; gives the dialog it opened, if any.
    template<class Dialog>
    Dialog *choose(const Json &purchase, const QString &entry)
    {
        QWidget *found = card(purchase);
        // A missing card or entry only warns and returns null, leaving the calling test to fail on
        // it.
        if (!found || !menu(found)->entry(entry)) {
            qWarning("no entry %s", qPrintable(entry));
            return nullptr;
        }
        menu(found)->entry(entry)->trigger();
        // The dialog is the last open ModalOverlay on the window, cast to Dialog. The result is
        // null when none is open or the top one is another type.
        return topDialog<Dialog>();
    }
    template<class Dialog>
    Dialog *topDialog()
    {
        const QList<ModalOverlay *> open = ModalOverlay::openOverlays(&window);
        return open.isEmpty() ? nullptr : qobject_cast<Dialog *>(open.last());
    }
    // Lets tests check that a dialog closed or that no extra one opened.
    int openDialogs() { return int(ModalOverlay::openOverlays(&window).size()); }

    static void press(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Returns empty text, or an invalid QColor in snackColor, when no snack bar is current on the
    // window.
    QString snackText()
    {
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }
    QColor snackColor()
    {
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->background() : QColor();
    }
    QList<RecordedRequest> posts(const Json &purchase, const char *action) const
    {
        // Every recorded POST to one purchase's action path, built from the record's id as display
        // text.
        return net.backend.requests("POST", "/purchases/" + json::displayText(purchase["id"]) + "/"
                                                + QString::fromLatin1(action));
    }
    // The store's result is dereferenced, so the purchase must exist in the backend store.
    Json stored(const Json &purchase) const { return *purchases->get(json::displayText(purchase["id"])); }

    QWidget window;
    PurchasesScreen *screen = nullptr;
};
