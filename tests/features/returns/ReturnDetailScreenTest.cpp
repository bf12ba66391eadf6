/*
 * Drives ReturnDetailScreen through ReturnsFixture. Each test stores or scripts a raw return
 * object on the backend double, opens the detail route and waits until the screen leaves its
 * "loading" view. It then checks labels found by object name, the status badge colour, where the
 * sale card leads, and the print path. Receipts are checked as text: the PrintDocument is written
 * to PDF and read back with the external pdftotext and pdfinfo tools, so both must be installed.
 * Date tests pin the process time zone with ScopedTimeZone while they run.
 */
#include "ReturnsFixture.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "features/returns/screens/ReturnReceiptDocument.h"
#include "support/RecordingPrinting.h"
#include "support/TestRunner.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ctime>

// Registers Json as a metatype so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Json)

namespace {

// Returns only standard output decoded as UTF-8, waiting up to QProcess's default of 30 seconds.
// Exit status and stderr are ignored, so a missing tool yields an empty string and the caller's
// comparison fails instead.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF of the document in the folder; gives its path.
QString writePdf(const PrintDocument &document, const QTemporaryDir &dir)
{
    // The file name is fixed, so a second call with the same folder overwrites the first PDF. The
    // path is returned even if opening fails, and the reader then finds no file.
    const QString path = dir.filePath(QStringLiteral("return.pdf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(document.toPdf());
    return path;
}

// The text lines of the document as pdftotext reads them, blank lines left out.
QStringList pdfLines(const PrintDocument &document)
{
    // The folder and its PDF are deleted when this function returns, after pdftotext has read the
    // file.
    QTemporaryDir dir;
    const QString text = run(QStringLiteral("pdftotext"), {writePdf(document, dir), QStringLiteral("-")});
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Lines are trimmed, and the form feeds pdftotext puts at page breaks are dropped. A
        // multi-page document therefore reads as one continuous list of lines.
        if (!line.trimmed().isEmpty() && line != QStringLiteral("\f"))
            lines << line.trimmed().remove(QLatin1Char('\f'));
    }
    return lines;
}

QString labelText(QWidget *screen, const QString &objectName)
{
    auto *label = screen->findChild<QLabel *>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

// Sets the process's time zone while it lives.
class ScopedTimeZone
{
public:
    // Records both whether TZ was set and its value before overwriting it, so the destructor can
    // tell an unset TZ from an empty one.
    explicit ScopedTimeZone(const QByteArray &zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ; without it, local-time conversions would keep the
        // previous zone.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        // Rereads the restored TZ so later tests run in the original zone.
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

} // namespace

// The return detail: what it shows of the backend's raw object, where its
// sale card leads, its load failures, and the A4 return receipt.
class ReturnDetailScreenTest : public QObject
{
    Q_OBJECT

    // A stored return of the signed-in shop: an id and these members.
    Json store(ReturnsFixture &f, const Json &members)
    {
        // shop_id is set first, so the given members are copied over it and may replace it.
        Json record{{"shop_id", f.user()["shop_id"]}};
        for (const auto &[key, value] : members.items())
            record[key] = value;
        return f.returns->add(record);
    }

    ReturnDetailScreen *openDetail(ReturnsFixture &f, const Json &record)
    {
        // The route segment is the record's id as display text; for example, id 1 opens
        // "/more/returns/detail/1". Each call to open builds a fresh router.
        f.open(QStringLiteral("/more/returns/detail/") + json::displayText(record["id"]));
        auto *screen = f.current<ReturnDetailScreen>();
        // qWaitFor gives up after its default of 5 seconds. On timeout only a warning is logged
        // and the screen is still returned, so the test's own comparisons report the failure.
        if (screen && !QTest::qWaitFor([screen] { return screen->shownView() != QLatin1String("loading"); }))
            qWarning("the return did not load");
        return screen;
    }

private Q_SLOTS:
    void aReturnWithoutNumberGoesByItsId()
    {
        ReturnsFixture f;
        const Json record = store(f, {{"reason", "wrong_item"}});
        auto *screen = openDetail(f, record);
        // With no return number, the title falls back to the id, which is 1 for the first record
        // stored in a fresh fixture.
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Return #1"));
        QCOMPARE(labelText(screen, "headerNumber"), QStringLiteral("Return #1"));
        QVERIFY(screen->printButton()->isVisible());
        // Builds the receipt straight from the screen's held return, without using the print
        // button. The reason "wrong_item" is expected to read "Wrong Item".
        const QStringList receipt = pdfLines(ReturnReceiptDocument::a4(*screen->heldReturn(), QStringLiteral("1")));
        QVERIFY(receipt.contains(QStringLiteral("Return: 1")));
        QVERIFY(receipt.contains(QStringLiteral("Reason: Wrong Item")));
    }

    void theStatusBadgeHasItsColour_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        // A missing status is expected to show as COMPLETED in green. "Pending" shows as PENDING,
        // so the match ignores case. Unknown values such as on_hold show in capitals and gray.
        QTest::newRow("none") << Json() << "COMPLETED" << QColor(AppColors::systemGreen);
        QTest::newRow("pending in capitals") << Json("Pending") << "PENDING" << QColor(AppColors::systemYellow);
        QTest::newRow("rejected") << Json("REJECTED") << "REJECTED" << QColor(AppColors::systemRed);
        QTest::newRow("unknown") << Json("on_hold") << "ON_HOLD" << QColor(AppColors::systemGray);
    }
    void theStatusBadgeHasItsColour()
    {
        QFETCH(Json, status);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        ReturnsFixture f;
        // A null status leaves the key out of the record entirely rather than storing null.
        auto *screen = openDetail(f, store(f, status.is_null() ? Json::object() : Json{{"status", status}}));
        QCOMPARE(labelText(screen, "statusBadge"), shown);
        // The static colour lookup is given "completed" in the missing case, the same default the
        // badge shows. The badge's WindowText colour must match it as well.
        QCOMPARE(ReturnDetailScreen::_getStatusColor(json::displayText(status.is_null() ? Json("completed") : status)),
                 colour);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("statusBadge"))->palette().color(QPalette::WindowText), colour);
    }

    void datesShowAsWritten_data()
    {
        QTest::addColumn<Json>("members");
        QTest::addColumn<QString>("shown");
        // A bare date shows as 12:00 AM. A Z-suffixed time keeps its written clock time, since
        // converting it in the pinned zone would change the hour. created_at is used when
        // return_date is absent. Unreadable or absent dates show "Date not available".
        QTest::newRow("a date alone") << Json{{"return_date", "2026-03-10"}} << "March 10, 2026 • 12:00 AM";
        QTest::newRow("a UTC time") << Json{{"return_date", "2026-03-10T07:05:00Z"}} << "March 10, 2026 • 07:05 AM";
        QTest::newRow("created_at instead") << Json{{"created_at", "2026-03-09T19:30:00"}} << "March 09, 2026 • 07:30 PM";
        QTest::newRow("unreadable") << Json{{"return_date", "yesterday"}} << "Date not available";
        QTest::newRow("none") << Json::object() << "Date not available";
    }
    void datesShowAsWritten()
    {
        QFETCH(Json, members);
        QFETCH(QString, shown);
        ScopedTimeZone zone("Pacific/Kiritimati"); // UTC+14: a converted time would read another hour
        ReturnsFixture f;
        Json record = members;
        // No store is used here. The fixed id 9 makes openDetail request /returns/9/, and
        // scriptOnce answers that one GET with exactly this record.
        record["id"] = 9;
        f.fx.backend.scriptOnce("GET", "/returns/9/", BackendReply::json(200, record));
        auto *screen = openDetail(f, record);
        QCOMPARE(labelText(screen, "headerDate"), shown);
    }

    void theSaleCardOpensTheSalesReceipt_data()
    {
        QTest::addColumn<Json>("sale");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("opens");
        // sale may be a bare id or an object. The subtitle prefers invoice_number and otherwise
        // reads "Sale #<id>", and the route always uses the id: {"id":"s-7"} opens /receipt/s-7.
        // With no sale, the subtitle is N/A.
        QTest::newRow("an id") << Json(42) << "Sale #42" << "/receipt/42";
        QTest::newRow("an object") << Json{{"id", "s-7"}, {"invoice_number", "INV-0007"}} << "INV-0007" << "/receipt/s-7";
        QTest::newRow("an object without invoice") << Json{{"id", 8}} << "Sale #8" << "/receipt/8";
        QTest::newRow("none") << Json() << "N/A" << QString();
    }
    void theSaleCardOpensTheSalesReceipt()
    {
        QFETCH(Json, sale);
        QFETCH(QString, subtitle);
        QFETCH(QString, opens);
        ReturnsFixture f;
        auto *screen = openDetail(f, store(f, sale.is_null() ? Json::object() : Json{{"sale", sale}}));
        QCOMPARE(labelText(screen, "saleSubtitle"), subtitle);
        QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("saleCard")), Qt::LeftButton);
        // An empty expected location means the tap must not navigate: a snack message appears and
        // the detail screen stays on top.
        if (opens.isEmpty()) {
            QCOMPARE(f.snackText(), QStringLiteral("The original sale is unavailable"));
            QCOMPARE(f.current<ReturnDetailScreen>(), screen);
        } else {
            // QTRY polls, since the push onto the router may land after the click returns.
            QTRY_COMPARE(f.router->location(), opens);
        }
    }

    void itemsShowTheirAmounts()
    {
        ReturnsFixture f;
        // Item one: 2 × "750" gives UGX 1,500. Item two: quantity_returned 1 wins over quantity 9,
        // and total_price 700 wins over 1 × 800. Item three has a bare number as product, so its
        // name falls back to "Unknown Product" and its quantity to 0.
        const Json record = store(f, {{"items", Json::array({{{"product_name", "Rice"}, {"quantity", 2}, {"unit_price", "750"}},
                                                             {{"product", {{"name", "Oil"}}}, {"quantity_returned", 1},
                                                              {"quantity", 9}, {"unit_price", 800}, {"total_price", "700"}},
                                                             {{"product", 5}}})},
                                      {"total_amount", "2200.00"},
                                      {"notes", ""}});
        auto *screen = openDetail(f, record);
        QCOMPARE(labelText(screen, "itemsTitle"), QStringLiteral("Returned Items (3)"));
        const auto tiles = screen->findChildren<QWidget *>(QStringLiteral("returnedItem"));
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(labelText(tiles[0], "itemAmount"), QStringLiteral("UGX 1,500"));
        QCOMPARE(labelText(tiles[0], "itemUnitPrice"), QStringLiteral("UGX 750 each"));
        QCOMPARE(labelText(tiles[1], "itemName"), QStringLiteral("Oil"));
        QCOMPARE(labelText(tiles[1], "itemQuantity"), QStringLiteral("×1"));
        QCOMPARE(labelText(tiles[1], "itemAmount"), QStringLiteral("UGX 700"));
        QCOMPARE(labelText(tiles[2], "itemName"), QStringLiteral("Unknown Product"));
        QCOMPARE(labelText(tiles[2], "itemQuantity"), QStringLiteral("×0"));
        QCOMPARE(labelText(screen, "refundAmount"), QStringLiteral("UGX 2,200")); // no refund_amount
        // An empty notes string counts as no notes, so the card is not built.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("notesCard")));
    }

    void aReturnWithoutItemsSaysSo()
    {
        ReturnsFixture f;
        // The reason is given as return_reason. The screen shows it as "Not Satisfied", while the
        // receipt below expects "Reason: N/A", so the two read the reason differently.
        auto *screen = openDetail(f, store(f, {{"return_reason", "not_satisfied"}, {"refund_method", "credit_note"},
                                               {"notes", "Box torn"}, {"processed_by", "Ann Lee"}}));
        QCOMPARE(labelText(screen, "itemsTitle"), QStringLiteral("Returned Items (0)"));
        QCOMPARE(labelText(screen, "noItems"), QStringLiteral("No items in this return"));
        QCOMPARE(labelText(screen, "returnReason"), QStringLiteral("Not Satisfied"));
        QCOMPARE(labelText(screen, "refundMethod"), QStringLiteral("Credit Note"));
        QCOMPARE(labelText(screen, "processedBy"), QStringLiteral("Ann Lee"));
        QCOMPARE(labelText(screen, "notesText"), QStringLiteral("Box torn"));
        const QStringList receipt = pdfLines(ReturnReceiptDocument::a4(*screen->heldReturn(), QStringLiteral("1")));
        // Everything from the "Items" heading onward must be only that heading and a zero total.
        // With no items array, no item lines are printed.
        QCOMPARE(receipt.mid(receipt.indexOf(QStringLiteral("Items"))),
                 (QStringList{QStringLiteral("Items"), QStringLiteral("Refund total: UGX 0")}));
        QVERIFY(receipt.contains(QStringLiteral("Reason: N/A")));
    }

    void theReceiptRunsOnOverA4Pages()
    {
        ReturnsFixture f;
        Json items = Json::array();
        // Eighty one-line items plus one more must spill onto a second A4 page.
        for (int i = 1; i <= 80; ++i)
            items.push_back({{"product_name", json::toStd(QStringLiteral("Item %1").arg(i))}, {"quantity", 1}, {"total", 100}});
        // This item's product has no name and it carries refund_amount instead of total. It is
        // expected to print as "Returned item × 2 — UGX 250".
        items.push_back({{"product", {{"id", 3}}}, {"quantity", 2}, {"refund_amount", "250"}});
        const Json record = store(f, {{"return_number", "RET-0042"}, {"created_at", "2026-03-10T07:05:00Z"},
                                      {"total_amount", "8250"}, {"items", items}});
        auto *screen = openDetail(f, record);
        // RecordingPrinting collects each document the print button sends, in place of a real
        // printer.
        RecordingPrinting printing;
        screen->printButton()->click();
        QTRY_COMPARE(printing.documents.size(), 1);
        const PrintDocument &document = printing.documents.at(0);
        QCOMPARE(document.jobName, QStringLiteral("Document"));
        QCOMPARE(document.pageCount, 2);
        QTemporaryDir dir;
        const QString info = run(QStringLiteral("pdfinfo"), {writePdf(document, dir)});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))), qPrintable(info));
        // A4 in points is about 595.2 × 841.8; the pattern allows extra decimals in pdfinfo's
        // output.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595.2\\d* x 841.8\\d* pts"))), qPrintable(info));
        const QStringList lines = pdfLines(document);
        QCOMPARE(lines.first(), QStringLiteral("Tesoka POS — Return Receipt"));
        // Because pdfLines joins the pages, the refund total from total_amount (8250 shown as "UGX
        // 8,250") must come after every item on both pages.
        QCOMPARE(lines.last(), QStringLiteral("Refund total: UGX 8,250"));
        QVERIFY(lines.contains(QStringLiteral("Return: RET-0042")));
        // The receipt prints created_at exactly as stored, not reformatted like the screen header.
        QVERIFY(lines.contains(QStringLiteral("Date: 2026-03-10T07:05:00Z")));
        QVERIFY(lines.contains(QStringLiteral("Item 80 × 1 — UGX 100")));
        QVERIFY(lines.contains(QStringLiteral("Returned item × 2 — UGX 250")));
    }

    void aPrintFailureIsShown()
    {
        ReturnsFixture f;
        auto *screen = openDetail(f, store(f, {{"return_number", "RET-0001"}}));
        RecordingPrinting printing;
        // Setting failure makes the recorded print fail with this message. The screen prefixes it
        // in a snack and stays on top.
        printing.failure = QStringLiteral("the printer is offline");
        screen->printButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Could not prepare the return receipt: the printer is offline"));
        QCOMPARE(f.current<ReturnDetailScreen>(), screen);
    }

    void aFailedLoadShowsTheErrorAndKeepsTheReturn()
    {
        ReturnsFixture f;
        auto *screen = openDetail(f, store(f, {{"return_number", "RET-0003"}}));
        QCOMPARE(screen->shownView(), QStringLiteral("content"));
        // scriptOnce fails only the next GET, with a 500. The retry after it is served from the
        // store again.
        f.fx.backend.scriptOnce("GET", "/returns/1/", BackendReply::json(500, Json::object()));
        testing::await(screen->pullToRefresh()->refresh());
        QCOMPARE(screen->shownView(), QStringLiteral("error"));
        // The 500 is turned into "Server error. Please try again later." after the screen's own
        // prefix.
        QCOMPARE(screen->errorView()->message(),
                 QStringLiteral("Failed to load return details: Server error. Please try again later."));
        // The return held from the first load survives the failed refresh, so the title and print
        // button stay.
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Return #RET-0003"));
        QVERIFY(screen->printButton()->isVisible());
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->shownView(), QStringLiteral("content"));
        // Three GETs are expected: the first load, the failed refresh and the successful retry.
        QCOMPARE(f.fx.backend.requestCount("GET", "/returns/1/"), 3);
    }

    void aReplyThatIsNotAReturn_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("view");
        // A JSON null body leads to the "empty" view and an array to "error". Either way no return
        // is held, so the title stays generic and print is hidden.
        QTest::newRow("null") << QByteArray("null") << "empty";
        QTest::newRow("an array") << QByteArray("[]") << "error";
    }
    void aReplyThatIsNotAReturn()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, view);
        ReturnsFixture f;
        // raw sends the bytes unparsed, so a reply that is not an object reaches the screen.
        f.fx.backend.scriptOnce("GET", "/returns/5/", BackendReply::raw(200, body));
        f.open(QStringLiteral("/more/returns/detail/5"));
        auto *screen = f.current<ReturnDetailScreen>();
        // Uses QTRY rather than openDetail's wait, so a load that never ends fails the test
        // instead of only warning.
        QTRY_VERIFY(screen->shownView() != QLatin1String("loading"));
        QCOMPARE(screen->shownView(), view);
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Return Details"));
        QVERIFY(!screen->printButton()->isVisible());
    }
};

TESOKA_TEST(ReturnDetailScreenTest);
#include "ReturnDetailScreenTest.moc"
