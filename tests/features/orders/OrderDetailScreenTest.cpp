/*
 * Drives OrderDetailScreen against the order fixture's backend double. Each case seeds an order,
 * shows the screen with the order's id, and waits until view() reports "order" or "error". It then
 * reads named labels, the step states and the help buttons. The support phone numbers are global
 * settings, so cleanup clears both after every case. The help-box case installs a
 * RecordingUrlOpener and reads the URLs it recorded from the button clicks.
 */
#include "OrderFixture.h"

#include "core/services/SupportPhones.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "features/orders/screens/OrderDetailScreen.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>
#include <QUrlQuery>

namespace {

// Returns "(none)" when no label has that object name, so a case can tell a row that is absent
// from a row that exists with empty text, as with the delivery rows against notes below.
QString text(QWidget *screen, const QString &name)
{
    auto *label = screen->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

// One order: the steps by status, the cancellation notice, the rows shown
// for present fields, an unknown order, and the help box's links.
class OrderDetailScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only theHelpButtonsOpenTheSupportLinks sets the numbers. Clearing them here means every case
    // starts with no number, which that case's first pair of clicks depends on.
    void cleanup()
    {
        SupportPhones::setSupportPhoneLocal({});
        SupportPhones::setSupportPhoneInternational({});
    }

    void theStepsFollowTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("steps");
        // n is a default-constructed, empty QString and marks a step that is neither reached nor
        // current. For example, "paid" expects two reached steps, then the current one, then two
        // empty ones.
        const QString c = QStringLiteral("current"), r = QStringLiteral("reached"), n;
        QTest::newRow("pending") << "pending" << QStringList({c, n, n, n, n});
        QTest::newRow("paid") << "paid" << QStringList({r, r, c, n, n});
        QTest::newRow("delivered") << "delivered" << QStringList({r, r, r, r, c});
        // A capitalised "Paid" is not matched as "paid", so all five steps stay empty: the
        // screen's status lookup is case-sensitive.
        QTest::newRow("unknown") << "Paid" << QStringList({n, n, n, n, n});
        // A cancelled order expects no step states at all, and it is the only row that expects the
        // cancellation label; every other row expects text() to find no such label.
        QTest::newRow("cancelled") << "cancelled" << QStringList();
    }
    void theStepsFollowTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, steps);
        OrderFixture f;
        // seed returns the order as the backend double stored it, and its id member is turned into
        // text to become the screen's argument.
        const Json order = f.seed({{"status", status.toStdString()}});
        auto *screen = f.show<OrderDetailScreen>(json::displayText(order["id"]));
        // The fetch answers asynchronously, so the view is polled with the event loop running
        // before anything on the screen is read.
        QTRY_COMPARE(screen->view(), QStringLiteral("order"));
        QCOMPARE(screen->stepStates(), steps);
        QCOMPARE(text(screen, "cancelledText"),
                 status == QLatin1String("cancelled") ? QStringLiteral("This order has been cancelled")
                                                      : QStringLiteral("(none)"));
    }

    void presentFieldsMakeRows()
    {
        OrderFixture f;
        // The contact texts, the address and the notes are all empty. The three delivery labels
        // must still exist with empty text, while notes must have no label at all. The subtotal of
        // 95000 differs from the total of 190000 (2 × 95000), so the shown total can only come
        // from the "total" member.
        const Json order = f.seed({{"order_number", "ORD-9"},
                                   {"created_at", "2025-06-01T07:30:00Z"},
                                   {"contact_name", ""},
                                   {"contact_phone", ""},
                                   {"delivery_address", ""},
                                   {"notes", ""},
                                   {"items", Json::array({orderLine("l1", "Rice 25kg", 2, "95000.00")})},
                                   {"subtotal", "95000.00"},
                                   {"total", "190000"}});
        auto *screen = f.show<OrderDetailScreen>(json::displayText(order["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("order"));
        QCOMPARE(text(screen, "orderNumber"), QStringLiteral("Order #ORD-9"));
        // The "Z" time 07:30 shows as 07:30, with the month written out in full.
        QCOMPARE(text(screen, "createdAt"), QStringLiteral("June 1, 2025 07:30"));
        QCOMPARE(text(screen, "delivery:person"), QString());
        QCOMPARE(text(screen, "delivery:phone"), QString());
        QCOMPARE(text(screen, "delivery:location_on"), QString());
        QCOMPARE(text(screen, "notes"), QStringLiteral("(none)"));
        // "190000" with no decimals gains the UGX prefix and a thousands separator.
        QCOMPARE(text(screen, "total"), QStringLiteral("UGX 190,000"));
    }

    void anUnknownOrderShowsTheErrorAndItsIdTravelsAsOneSegment()
    {
        OrderFixture f;
        // No order with this slash-containing id exists yet, so the screen must end on its error
        // view.
        auto *screen = f.show<OrderDetailScreen>(QStringLiteral("a/b"));
        QTRY_COMPARE(screen->view(), QStringLiteral("error"));
        QVERIFY(screen->errorView()->message().startsWith(QStringLiteral("Error: ")));
        // The slash is sent percent-encoded as %2F, so the id stays one path segment instead of
        // adding a level under "/orders/"; exactly one GET was made.
        QCOMPARE(f.fx.backend.requestCount("GET", "/orders/a%2Fb/"), 1);
        // The order is seeded only after the failure, so reaching the "order" view proves that the
        // retry button fetches again.
        f.seed({{"id", "a/b"}});
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->view(), QStringLiteral("order"));
    }

    void theHelpButtonsOpenTheSupportLinks()
    {
        OrderFixture f;
        RecordingUrlOpener opener;
        // The order number is seeded so that it can be found again inside the chat link's
        // prefilled message.
        const Json order = f.seed({{"order_number", "ORD-42"}});
        auto *screen = f.show<OrderDetailScreen>(json::displayText(order["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("order"));
        screen->callButton()->click();
        screen->whatsAppButton()->click();
        QCOMPARE(opener.opened.size(), 0); // no number set: nothing can be opened

        // Once both numbers are set, the same two clicks must each hand the opener one URL, in
        // click order.
        SupportPhones::setSupportPhoneLocal(QStringLiteral("0800 123 456"));
        SupportPhones::setSupportPhoneInternational(QStringLiteral("256800123456"));
        screen->callButton()->click();
        screen->whatsAppButton()->click();
        QCOMPARE(opener.opened.size(), 2);
        // The call link is a tel: URL whose path is the local number exactly as set, spaces
        // included.
        QCOMPARE(opener.opened[0].scheme(), QStringLiteral("tel"));
        QCOMPARE(opener.opened[0].path(), QStringLiteral("0800 123 456"));
        const QUrl chat = opener.opened[1];
        // The chat link is built on wa.me from the international number. Its message sits in the
        // "text" query item, and decoding it fully lets the spaces and '#' compare as written.
        QCOMPARE(chat.toString(QUrl::RemoveQuery), QStringLiteral("https://wa.me/256800123456"));
        QCOMPARE(QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QStringLiteral("Hi! I have a question about my order #ORD-42"));
    }
};

TESOKA_TEST(OrderDetailScreenTest);
#include "OrderDetailScreenTest.moc"
