/*
 * Drives the product detail screen against the fixture's backend double. It checks the stock and
 * price figures and their colours, the optional sections, the header image, load failure,
 * deletion, who may delete, routing for awkward ids and the printed QR label. init builds a fresh
 * ProductScreenFixture before every test function and every data row, and cleanup destroys it, so
 * no row sees another row's products, routes or scripted replies. The helpers find value cells by
 * object name and read their text colour. openSheet routes to a product and waits until its data
 * has arrived. The print tests write the captured print document to a PDF, inspect it with pdfinfo
 * and pdftoppm, and decode the rendered QR code with ZXing.
 */
#include "ProductScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/routing/Location.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/Formatters.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/NetworkImage.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

namespace {

// These are compared exactly with label palettes and snack bar backgrounds, so a difference in any
// channel fails the QCOMPARE.
const QColor green(0x34, 0xC7, 0x59);
const QColor yellow(0xFF, 0xCC, 0x00);
const QColor red(0xFF, 0x3B, 0x30);
const QColor nearBlack(0x1C, 0x1C, 0x1E);

// Each value cell is named "value:" plus its row caption, e.g. "value:Current Stock". The result
// is null when the row is absent, and the tests use that to check that a row is hidden.
QLabel *valueLabel(QWidget *screen, const QString &label)
{
    return screen->findChild<QLabel *>(QStringLiteral("value:") + label);
}

QColor valueColor(QWidget *screen, const QString &label)
{
    QLabel *value = valueLabel(screen, label);
    // A missing row gives an invalid QColor. A comparison against a real colour then fails instead
    // of dereferencing null.
    return value ? value->palette().color(QPalette::WindowText) : QColor();
}

// Runs a tool synchronously and returns its stdout. On a 30-second timeout or a nonzero exit it
// returns a marker with stderr, so the assertion that follows fails and prints the tool's message.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString decodeQr(const QString &pngPath)
{
    // Grayscale8 stores one byte per pixel, which is the layout ZXing's Lum format reads.
    const QImage image = QImage(pngPath).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                         int(image.bytesPerLine())),
        hints);
    // A failed decode returns a marker text that cannot equal any expected label data.
    return result.isValid() ? QString::fromStdString(result.text()) : QStringLiteral("<no QR code>");
}

QString isoInDays(int days)
{
    // Dates are relative to the current UTC time, so "in 10 days" and "2 days ago" keep their
    // meaning on any run day.
    return IsoDateTime::format(QDateTime::currentDateTimeUtc().addDays(days));
}

} // namespace

// The product sheet against the backend double: the stock and price figures
// with their colours, the optional sections, deleting and the QR label.
class ProductDetailScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProductScreenFixture> m_fixture;

    // Routes to the detail location with the id filled into ":id". It returns null if the fixture
    // opens nothing or if the Current Stock value never appears within qWaitFor's default timeout,
    // and callers QVERIFY the result.
    ProductDetailScreen *openSheet(const QString &id)
    {
        auto *screen = m_fixture->open<ProductDetailScreen>(Location::withIds(QStringLiteral("/inventory/detail/:id"), {id}));
        // The screen object can exist before its product is shown, so the test waits for a value
        // label rather than for the screen.
        if (screen && !QTest::qWaitFor([&] { return valueLabel(screen, QStringLiteral("Current Stock")); }))
            return nullptr;
        return screen;
    }

private Q_SLOTS:
    // Qt runs init before every data row as well as every function, so each row starts from the
    // fixture's demo data.
    void init() { m_fixture = std::make_unique<ProductScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void stockFiguresFollowQuantityAndAlertLevel_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("alert");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("alertRow");
        // With alert 10, quantity 50 is In Stock. Quantity equal to the alert (5 of 5) already
        // counts as Low. Zero is Out of Stock whatever the alert. An alert of 0 removes the Low
        // Stock Alert row, which the empty expected string checks.
        QTest::newRow("in stock") << 50 << 10 << "50 pcs" << "In Stock" << green << "10 pcs";
        QTest::newRow("at the alert level is low") << 5 << 5 << "5 pcs" << "Low Stock" << yellow << "5 pcs";
        QTest::newRow("one left is low") << 1 << 3 << "1 pcs" << "Low Stock" << yellow << "3 pcs";
        QTest::newRow("none is out") << 0 << 5 << "0 pcs" << "Out of Stock" << red << "5 pcs";
        QTest::newRow("alert 0 hides its row") << 0 << 0 << "0 pcs" << "Out of Stock" << red << "";
    }

    void stockFiguresFollowQuantityAndAlertLevel()
    {
        QFETCH(int, quantity);
        QFETCH(int, alert);
        QFETCH(QString, stock);
        QFETCH(QString, status);
        QFETCH(QColor, color);
        QFETCH(QString, alertRow);
        // Unit "1" is pieces ("pcs") in the demo data.
        const QString id = m_fixture->addProduct({{"quantity", quantity}, {"low_stock_alert", alert}});
        ProductDetailScreen *screen = openSheet(id);
        QVERIFY(screen);
        // The quantity text and the status text are expected in the same colour for each row.
        QCOMPARE(valueLabel(screen, "Current Stock")->text(), stock);
        QCOMPARE(valueColor(screen, "Current Stock"), color);
        QCOMPARE(valueLabel(screen, "Stock Status")->text(), status);
        QCOMPARE(valueColor(screen, "Stock Status"), color);
        QLabel *alertValue = valueLabel(screen, "Low Stock Alert");
        // A missing alert row maps to an empty QString, which matches the "" in the last row.
        QCOMPARE(alertValue ? alertValue->text() : QString(), alertRow);
    }

    void pricesShowMarginAndProfit_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QColor>("marginColor");
        QTest::addColumn<QColor>("profitColor");
        // Margin is profit over cost: 250/1000 gives 25.0%, 100/300 gives 33.3% (over price it
        // would be 25%), and -200/1000 gives -20.0%. A zero cost shows 0.0% rather than dividing
        // by zero. Margin and profit are green only when above zero, and a loss puts the sign
        // before the currency: "-UGX 200".
        QTest::newRow("25 percent") << "1000.00" << "1250.00" << "25.0%" << "UGX 250" << green << green;
        QTest::newRow("no cost: margin 0") << "0.00" << "500.00" << "0.0%" << "UGX 500" << red << green;
        QTest::newRow("sold at a loss") << "1000.00" << "800.00" << "-20.0%" << "-UGX 200" << red << red;
        QTest::newRow("sold at cost") << "1000.00" << "1000.00" << "0.0%" << "UGX 0" << red << red;
        QTest::newRow("one decimal") << "300.00" << "400.00" << "33.3%" << "UGX 100" << green << green;
    }

    void pricesShowMarginAndProfit()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, margin);
        QFETCH(QString, profit);
        QFETCH(QColor, marginColor);
        QFETCH(QColor, profitColor);
        // Prices go to the backend double as decimal strings such as "1000.00", converted through
        // json::toStd.
        const QString id = m_fixture->addProduct({{"cost_price", json::toStd(cost)}, {"selling_price", json::toStd(price)}});
        ProductDetailScreen *screen = openSheet(id);
        QVERIFY(screen);
        QCOMPARE(valueLabel(screen, "Profit Margin")->text(), margin);
        QCOMPARE(valueColor(screen, "Profit Margin"), marginColor);
        QCOMPARE(valueLabel(screen, "Profit per Unit")->text(), profit);
        QCOMPARE(valueColor(screen, "Profit per Unit"), profitColor);
        // The expected selling price comes from Formatters::currency, so it follows the formatter
        // rather than a fixed literal. The product gets no discount, so no Discount Price row may
        // appear.
        QCOMPARE(valueLabel(screen, "Selling Price")->text(), Formatters::currency(price.toDouble()));
        QCOMPARE(valueColor(screen, "Selling Price"), green);
        QVERIFY(!valueLabel(screen, "Discount Price"));
    }

    void missingClassificationAndUnitShowDefaults()
    {
        // With a null unit the stock text falls back to "pcs", and with a null category the
        // Category row reads "Not Set".
        const QString id = m_fixture->addProduct({{"category_id", nullptr}, {"unit_id", nullptr}, {"quantity", 7}});
        ProductDetailScreen *screen = openSheet(id);
        QVERIFY(screen);
        QCOMPARE(valueLabel(screen, "Current Stock")->text(), QStringLiteral("7 pcs"));
        QCOMPARE(valueLabel(screen, "Unit of Measure")->text(), QStringLiteral("pcs"));
        QCOMPARE(valueLabel(screen, "Category")->text(), QStringLiteral("Not Set"));

        // Category "1" and unit "3" are ids from the fixture's demo data, which show as
        // "Beverages" and "L".
        const QString litres = m_fixture->addProduct({{"category_id", "1"}, {"unit_id", "3"}, {"quantity", 7}});
        screen = openSheet(litres);
        QVERIFY(screen);
        QCOMPARE(valueLabel(screen, "Current Stock")->text(), QStringLiteral("7 L"));
        QCOMPARE(valueLabel(screen, "Category")->text(), QStringLiteral("Beverages"));
    }

    void additionalInformationShowsExpiryStateAndNotes_data()
    {
        QTest::addColumn<Json>("members");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QColor>("expiryColor"); // invalid: no expiry row
        QTest::addColumn<QString>("notes");
        // Empty notes alone do not bring up the section. Expiry 10 days ahead is yellow, 2 days
        // past is red and 40 days ahead is nearBlack. An invalid colour means the row must have no
        // expiry row.
        QTest::newRow("nothing to add") << Json{{"notes", ""}} << false << QColor() << "";
        QTest::newRow("expires in 10 days") << Json{{"expiry_date", json::toStd(isoInDays(10))}} << true << yellow << "";
        QTest::newRow("expired") << Json{{"expiry_date", json::toStd(isoInDays(-2))}} << true << red << "";
        QTest::newRow("expires in 40 days") << Json{{"expiry_date", json::toStd(isoInDays(40))}} << true << nearBlack
                                            << "";
        QTest::newRow("notes only") << Json{{"notes", "Keep refrigerated"}} << true << QColor() << "Keep refrigerated";
    }

    void additionalInformationShowsExpiryStateAndNotes()
    {
        QFETCH(Json, members);
        QFETCH(bool, shown);
        QFETCH(QColor, expiryColor);
        QFETCH(QString, notes);
        ProductDetailScreen *screen = openSheet(m_fixture->addProduct(members));
        QVERIFY(screen);
        // The section is looked up by object name and is expected to be absent when there is
        // nothing to show.
        QCOMPARE(screen->findChild<QWidget *>("additionalInformation") != nullptr, shown);
        // Expiry row presence is tied to the colour's validity, so the notes-only row also checks
        // that no expiry row appears.
        QCOMPARE(valueLabel(screen, "Expiry Date") != nullptr, expiryColor.isValid());
        if (expiryColor.isValid())
            QCOMPARE(valueColor(screen, "Expiry Date"), expiryColor);
        QLabel *shownNotes = screen->findChild<QLabel *>("notes");
        QCOMPARE(shownNotes ? shownNotes->text() : QString(), notes);
    }

    void aReopenedSheetShowsTheBackendsNewerStock()
    {
        const QString id = m_fixture->addProduct({{"name", "Bar Soap"}, {"quantity", 70}});
        ProductDetailScreen *screen = openSheet(id);
        QVERIFY(screen);
        QCOMPARE(valueLabel(screen, "Current Stock")->text(), QStringLiteral("70 pcs"));
        // The test leaves the sheet before the backend changes, so the reopen has to fetch again
        // to show the new figure.
        m_fixture->router->go(QStringLiteral("/inventory"));
        // Another till sells 30 meanwhile.
        m_fixture->products().update(id, Json{{"quantity", 40}}, true);

        screen = openSheet(id);
        QVERIFY(screen);
        // QTRY lets the figure settle after the fetch. A sheet that briefly shows an earlier value
        // still passes once it shows 40.
        QTRY_COMPARE(valueLabel(screen, "Current Stock")->text(), QStringLiteral("40 pcs"));
    }

    void backendTextIsShownLiterally()
    {
        // The name, notes and description carry markup and an entity. The expected text equals the
        // input, so these labels must use Qt::PlainText; rich or auto format would render "<h1>"
        // and turn "&lt;" into "<".
        ProductDetailScreen *screen =
            openSheet(m_fixture->addProduct({{"name", "<h1>Crisps</h1> XL"}, {"notes", "&lt;3 <b>bold</b>"},
                                              {"description", "<i>Salted</i>"}}));
        QVERIFY(screen);
        const auto shownAs = [screen](const char *name) {
            QLabel *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
            // A missing label, or one not set to plain text, maps to a marker string, so the
            // comparison shows which label failed.
            return label && label->textFormat() == Qt::PlainText ? label->text() : QStringLiteral("<not plain>");
        };
        QCOMPARE(shownAs("productName"), QStringLiteral("<h1>Crisps</h1> XL"));
        QCOMPARE(shownAs("notes"), QStringLiteral("&lt;3 <b>bold</b>"));
        QCOMPARE(shownAs("description"), QStringLiteral("<i>Salted</i>"));
        // Every label on the sheet draws its text as typed.
        for (QLabel *label : screen->findChildren<QLabel *>())
            QVERIFY2(label->text().isEmpty() || label->textFormat() == Qt::PlainText, qPrintable(label->text()));
    }

    void headerShowsTheImageOrItsFallback_data()
    {
        // "stored" uploads a real PNG, "missing" points image_url at a backend path that fails,
        // and "none" leaves product 1's address as the fixture has it.
        QTest::addColumn<QString>("image"); // "stored", "missing" or "none"
        QTest::addColumn<bool>("shown");
        QTest::newRow("stored image") << "stored" << true;
        QTest::newRow("address that fails") << "missing" << false;
        QTest::newRow("no address") << "none" << false;
    }

    void headerShowsTheImageOrItsFallback()
    {
        QFETCH(QString, image);
        QFETCH(bool, shown);
        if (image == QLatin1String("stored")) {
            // A 40 x 30 image is encoded to PNG in memory and uploaded for product "1".
            // testing::await blocks until the upload completes, so the sheet opens afterwards.
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            testing::await(m_fixture->container().read(productServiceProvider).uploadProductImage("1", png, "water.png"));
        } else if (image == QLatin1String("missing")) {
            // The address is built from the backend double's own URL, so the image request reaches
            // the double and fails there.
            m_fixture->products().update(
                "1", Json{{"image_url", json::toStd(m_fixture->backend().url("/media/products/1/gone.png/").toString())}},
                true);
        }
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);
        auto *header = screen->findChild<NetworkImage *>("productImage");
        QVERIFY(header);
        // hasImage is read only after loading ends. Otherwise false could mean a pending load
        // rather than the fallback.
        QTRY_VERIFY(!header->isLoading());
        QCOMPARE(header->hasImage(), shown);
        // A failed address keeps a nonempty url but no image, which separates a failed load from
        // having no address.
        QCOMPARE(header->url().isEmpty(), image == QLatin1String("none"));
    }

    void aProductThatCannotBeLoadedOffersTheWayBack()
    {
        // Only the first GET of product 1 fails. The screen is opened directly because openSheet
        // would wait for a Current Stock label that never appears.
        m_fixture->backend().scriptOnce("GET", "/products/1/", BackendReply::json(500, {{"detail", "Server down"}}));
        auto *screen = m_fixture->open<ProductDetailScreen>(QStringLiteral("/inventory/detail/1"));
        QVERIFY(screen);
        QTRY_VERIFY(screen->findChild<ErrorView *>("loadFailedView"));
        auto *view = screen->findChild<ErrorView *>("loadFailedView");
        QCOMPARE(view->title(), QStringLiteral("Failed to load product"));
        QCOMPARE(view->message(), QStringLiteral("Server down"));
        // No toolbar is built for a product that failed to load. The error view's button reads Go
        // Back and routes to /inventory instead of retrying.
        QVERIFY(!screen->findChild<QWidget *>("sheetToolbar"));
        QCOMPARE(view->retryButton()->text(), QStringLiteral("Go Back"));
        QTest::mouseClick(view->retryButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
    }

    void deletingAfterConfirmationLeavesTheSheet()
    {
        // The list is loaded first so that the test can check the deleted product leaves it; the
        // demo data holds 9 products.
        ProductListNotifier &list = m_fixture->container().read(productListProvider);
        testing::await(list.loadProducts());
        QVERIFY(list.state().products.size() == 9);
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);

        // Cancelling sends nothing.
        QTest::mouseClick(screen->findChild<QToolButton *>("deleteProductAction"), Qt::LeftButton);
        ProductScreenFixture::press(m_fixture->dialog("Delete Product"), "CANCEL");
        // Cancelling closes the dialog and leaves no overlay. The request count checked later
        // shows that nothing was sent.
        QCOMPARE(m_fixture->openOverlayCount(), 0);

        // A held reply keeps the DELETE pending until releaseHeldRequests, which lets the test
        // inspect the progress overlay mid-request.
        m_fixture->backend().scriptOnce("DELETE", "/products/1/", BackendReply::route().held());
        QTest::mouseClick(screen->findChild<QToolButton *>("deleteProductAction"), Qt::LeftButton);
        ProductScreenFixture::press(m_fixture->dialog("Delete Product"), "DELETE");
        // While the request runs a progress overlay that neither Escape nor a click closes.
        QTRY_COMPARE(m_fixture->backend().heldRequestCount(), 1);
        QCOMPARE(m_fixture->openOverlayCount(), 1);
        ModalOverlay *progress = ModalOverlay::openOverlays(&m_fixture->window).first();
        QTest::keyClick(progress, Qt::Key_Escape);
        QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(5, 5));
        // Neither Escape nor a click near the overlay's corner dismisses the progress overlay
        // while the request is held.
        QCOMPARE(m_fixture->openOverlayCount(), 1);
        m_fixture->backend().releaseHeldRequests();
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Mineral Water 500ml deleted successfully"));
        QCOMPARE(m_fixture->snackBar()->background(), green);
        // Counting by the "/products/:id/" pattern shows that exactly one DELETE was sent, and
        // firstRequest with the concrete path shows it was for id 1.
        QCOMPARE(m_fixture->backend().requestCount("DELETE", "/products/:id/"), 1);
        QVERIFY(m_fixture->backend().firstRequest("DELETE", "/products/1/"));
        // The backend no longer has the product, and the list went from 9 to 8 without being
        // reloaded by the test.
        QVERIFY(!m_fixture->products().get("1"));
        QCOMPARE(list.state().products.size(), 8);
        for (const ProductModel &product : list.state().products)
            QVERIFY(product.id != QLatin1String("1"));
        QCOMPARE(m_fixture->openOverlayCount(), 0);
    }

    void aKeptDeletionLeavesTheSheetAsDone()
    {
        // The store and the fake connectivity ("none") are locals, so they end with the test
        // function. The database and the offline queue are initialised for the signed-in shop so
        // that the deletion has somewhere to be queued.
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(m_fixture->signedIn.shopId());
        OfflineQueueService::instance().initialize();
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);
        // Refusing backend requests makes the delete fail to reach the server, so it lands in the
        // offline queue.
        m_fixture->backend().refuse();
        QTest::mouseClick(screen->findChild<QToolButton *>("deleteProductAction"), Qt::LeftButton);
        ProductScreenFixture::press(m_fixture->dialog("Delete Product"), "DELETE");
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(),
                 QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        // The snack bar uses a colour distinct from the red used when a deletion fails. Exactly
        // one request is left pending in the queue.
        QCOMPARE(m_fixture->snackBar()->background(), QColor(0xFF, 0x95, 0x00));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        // Resuming lets later requests reach the backend double again.
        m_fixture->backend().resume();
    }

    void aFailedDeletionKeepsTheSheet()
    {
        // Product 2's DELETE returns 400 with a detail text. The snack bar shows that text, the
        // current page is still the same sheet, the product stays in the backend and no overlay is
        // left.
        m_fixture->backend().scriptOnce("DELETE", "/products/2/", BackendReply::detail(400, "Product has sales"));
        ProductDetailScreen *screen = openSheet(QStringLiteral("2"));
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QToolButton *>("deleteProductAction"), Qt::LeftButton);
        ProductScreenFixture::press(m_fixture->dialog("Delete Product"), "DELETE");
        QTRY_VERIFY(m_fixture->snackText().startsWith(QStringLiteral("Failed to delete product: ")));
        QVERIFY(m_fixture->snackText().contains(QStringLiteral("Product has sales")));
        QCOMPARE(m_fixture->snackBar()->background(), red);
        QCOMPARE(m_fixture->router->currentPage(), screen);
        QVERIFY(m_fixture->products().get("2"));
        QCOMPARE(m_fixture->openOverlayCount(), 0);
    }

    void onlyInventoryUsersMayDelete_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canManageStock");
        QTest::addColumn<bool>("offered");
        // Admin and manager are offered delete with every permission flag off. A cashier is
        // offered it only with canManageStock, and with no user it is hidden.
        QTest::newRow("admin") << "admin" << false << true;
        QTest::newRow("manager") << "manager" << false << true;
        QTest::newRow("cashier who manages stock") << "cashier" << true << true;
        QTest::newRow("cashier") << "cashier" << false << false;
        QTest::newRow("signed out") << "" << false << false;
    }

    void onlyInventoryUsersMayDelete()
    {
        QFETCH(QString, role);
        QFETCH(bool, canManageStock);
        QFETCH(bool, offered);
        if (role.isEmpty()) {
            m_fixture->user.reset();
        } else {
            m_fixture->user->role = role;
            // The other flags are forced off, so only the role and canManageStock decide each row.
            m_fixture->user->canAddStock = false;
            m_fixture->user->canEditStock = false;
            m_fixture->user->canManageProducts = false;
            m_fixture->user->canManageStock = canManageStock;
        }
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QToolButton *>("deleteProductAction") != nullptr, offered);
        // The other three actions are expected for every role, including no user.
        for (const char *action : {"receiveStockAction", "qrLabelAction", "editProductAction"})
            QVERIFY(screen->findChild<QToolButton *>(action));
    }

    // An id is one segment of the screens' locations, whatever it holds.
    void theActionsOpenTheirScreensForAnIdWithASlash()
    {
        // The id "a/b" must stay one path segment, so it is percent-encoded as "%2F" in the GET
        // path and in each route. The target screens then report the raw id again.
        const QString id = m_fixture->addProduct(Json{{"id", "a/b"}, {"name", "Slashed"}});
        ProductDetailScreen *sheet = openSheet(id);
        QVERIFY(sheet);
        QVERIFY(m_fixture->backend().lastRequest("GET", "/products/a%2Fb/"));

        QTest::mouseClick(sheet->findChild<QToolButton *>("editProductAction"), Qt::LeftButton);
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/inventory/edit/a%2Fb"));
        const auto *edit = qobject_cast<EditProductScreen *>(m_fixture->router->currentPage());
        QVERIFY(edit);
        QCOMPARE(edit->id(), id);

        sheet = openSheet(id);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QToolButton *>("receiveStockAction"), Qt::LeftButton);
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/inventory/receive/a%2Fb"));
        const auto *receive = qobject_cast<ReceiveStockScreen *>(m_fixture->router->currentPage());
        QVERIFY(receive);
        QCOMPARE(receive->productId(), id);
    }

    void theActionsStayClearOfTheScrollBar_data()
    {
        QTest::addColumn<QSize>("size");
        // The second row uses a smaller window than the first.
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("in the shell at 1024 x 600") << QSize(784, 536);
    }
    void theActionsStayClearOfTheScrollBar()
    {
        QFETCH(QSize, size);
        m_fixture->window.resize(size);
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);
        auto *sheet = screen->findChild<QScrollArea *>(QStringLiteral("productSheet"));
        // The check only means something while the vertical scroll bar is shown, so the test waits
        // for it.
        QTRY_VERIFY(sheet->verticalScrollBar()->isVisible());
        auto *remove = screen->findChild<QToolButton *>("deleteProductAction");
        // The viewport's right edge is mapped into screen coordinates, and the delete button's
        // right edge must be at or left of it, so the button does not sit under the scroll bar.
        const int viewportRight = sheet->viewport()->mapTo(screen, QPoint(sheet->viewport()->width(), 0)).x();
        QTRY_VERIFY(remove->mapTo(screen, QPoint(remove->width(), 0)).x() <= viewportRight);
    }

    void labelPrintsOnePageWithTheQrCodeOfTheLabelData_data()
    {
        QTest::addColumn<Json>("barcode");
        QTest::addColumn<QString>("data");
        // With a null barcode the label falls back to the product code "TST-001" that the fixture
        // gives added products.
        QTest::newRow("barcode") << Json("6009876543210") << "6009876543210";
        QTest::newRow("no barcode: the product code") << Json(nullptr) << "TST-001";
    }

    void labelPrintsOnePageWithTheQrCodeOfTheLabelData()
    {
        QFETCH(Json, barcode);
        QFETCH(QString, data);
        ProductDetailScreen *screen = openSheet(m_fixture->addProduct({{"name", "Sugar 2kg"}, {"barcode", barcode}}));
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QToolButton *>("qrLabelAction"), Qt::LeftButton);
        AppDialog *preview = m_fixture->dialog("Product QR Label");
        QVERIFY(preview);
        QCOMPARE(preview->findChild<QLabel *>("labelData")->text(), data);
        // The price text expects the fixture's default selling price, because this product sets
        // none.
        QCOMPARE(preview->findChild<QLabel *>("labelPrice")->text(), QStringLiteral("UGX 1,250"));
        QCOMPARE(preview->findChild<QrCodeView *>("labelQrCode")->data(), data);
        ProductScreenFixture::press(preview, "PRINT LABEL");
        QTRY_COMPARE(m_fixture->openOverlayCount(), 0);

        // The fixture's printing fake captures documents instead of printing them. The job name is
        // "QR_" followed by the product name.
        QTRY_COMPARE(m_fixture->printing.documents.size(), 1);
        const PrintDocument &document = m_fixture->printing.documents.first();
        QCOMPARE(document.jobName, QStringLiteral("QR_Sugar 2kg"));
        // QTemporaryDir removes the PDF and PNG when the test returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document.toPdf());
        file.close();

        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // pdfinfo prints sizes in points with decimals. Scaling by 100 and rounding gives an exact
        // comparison, e.g. 141.73 becomes 14173.
        QCOMPARE(qRound(size.captured(1).toDouble() * 100), 14173);
        QCOMPARE(qRound(size.captured(2).toDouble() * 100), 8504);

        const QString png = dir.filePath(QStringLiteral("label"));
        // With -singlefile, pdftoppm writes the given prefix plus ".png", hence the suffix when
        // decoding. If rendering fails, decodeQr returns its marker and the comparison fails.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
        QCOMPARE(decodeQr(png + QStringLiteral(".png")), data);
    }

    void closingThePreviewPrintsNothing()
    {
        ProductDetailScreen *screen = openSheet(QStringLiteral("1"));
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QToolButton *>("qrLabelAction"), Qt::LeftButton);
        AppDialog *preview = m_fixture->dialog("Product QR Label");
        QVERIFY(preview);
        // Product 1 has a barcode, so its label data is that barcode rather than its product code.
        QCOMPARE(preview->findChild<QLabel *>("labelData")->text(), QStringLiteral("6001234500011"));
        ProductScreenFixture::press(preview, "CLOSE");
        QCOMPARE(m_fixture->openOverlayCount(), 0);
        // A click outside closes it too.
        QTest::mouseClick(screen->findChild<QToolButton *>("qrLabelAction"), Qt::LeftButton);
        QVERIFY(m_fixture->dialog("Product QR Label"));
        // A click at (5, 5) on the overlay lands outside the dialog box and closes the preview.
        QTest::mouseClick(ModalOverlay::openOverlays(&m_fixture->window).first(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_fixture->openOverlayCount(), 0);
        // Only the print that follows reaches the print dialog.
        QTest::mouseClick(screen->findChild<QToolButton *>("qrLabelAction"), Qt::LeftButton);
        ProductScreenFixture::press(m_fixture->dialog("Product QR Label"), "PRINT LABEL");
        QTRY_VERIFY(!m_fixture->printing.documents.isEmpty());
        // Exactly one document is expected, so neither the Close button nor the outside click
        // printed anything.
        QCOMPARE(m_fixture->printing.documents.size(), 1);
    }
};

TESOKA_TEST(ProductDetailScreenTest);
#include "ProductDetailScreenTest.moc"
