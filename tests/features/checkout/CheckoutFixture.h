#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/services/NotificationServiceProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/AppLogger.h"
#include "core/utils/SoundUtil.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/CurrentSaleNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/CreditorSelectionSheet.h"
#include "features/sale/screens/PaymentScreen.h"
#include "features/sale/screens/PaymentScreenParts.h"
#include "CheckoutHost.h"
#include "support/CustomerRoutes.h"
#include "support/FakeConnectivity.h"
#include "support/FakeVibrator.h"
#include "support/SaleRoutes.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double recording sales of a small catalogue and
// keeping customers, the shop's local store and queue, fake connectivity
// (online until told), a basket and checkout over a preferences file of
// their own, and a 1024 x 600 window whose router opens the checkout at
// "/payment" above a stand-in till.
class CheckoutFixture
{
public:
    CheckoutFixture()
    {
        AppLogger::setLineWriter([](const QString &) {}); // refusals are logged on purpose here
        DatabaseHelper::instance().initializeForShop(net.shopId());
        OfflineQueueService::instance().initialize();
        sales = &installSaleRoutes(net.backend);
        installCustomerRoutes(net.backend);
        products = &net.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        auto prefs = preferences;
        net.container.overrideWith(notificationServiceProvider,
                                   [prefs](ProviderContainer &) { return std::make_unique<NotificationService>(prefs); });
        net.container.overrideWith(pos::cartProvider, [this](ProviderContainer &) {
            return std::make_unique<pos::CartNotifier>(net.shopId(), preferences);
        });
        net.container.overrideWith(currentSaleProvider, [this](ProviderContainer &c) {
            return std::make_unique<CurrentSaleNotifier>(c.read(saleServiceProvider), c, preferences);
        });
        host = std::make_unique<CheckoutHost>([this] { return new PaymentScreen(net.container); });
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host->rootWidget());
        window.resize(1024, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("CheckoutFixture: the window was not exposed");
        lastSoundStarted() = QUrl();
        SoundUtil::setRecorder([](const QUrl &source) { lastSoundStarted() = source; });
    }

    ~CheckoutFixture()
    {
        host.reset();
        net.backend.releaseHeldRequests();
        (void)QTest::qWaitFor([this] { return !net.container.read(currentSaleProvider).state().isProcessing; }, 10000);
        AppLogger::setLineWriter({});
        SoundUtil::setRecorder([](const QUrl &) {});
    }

    // A product at the price with plenty in stock; gives its id.
    QString addProduct(const QString &name, const char *price)
    {
        const QString id = QStringLiteral("p") + QString::number(products->size() + 1);
        products->add(Json{{"id", json::toStd(id)}, {"name", json::toStd(name)}, {"product_code", json::toStd(id)},
                           {"selling_price", price}, {"quantity", 1000}, {"is_active", true}});
        return id;
    }

    void putInBasket(const QString &id, qint64 quantity = 1)
    {
        cart().addProduct(ProductModel::fromJson(*products->get(id)));
        cart().setQuantity(id, quantity);
    }

    // A basket of 10 bags of sugar at 1,000: a total of UGX 10,000.
    void fillTenThousand() { putInBasket(addProduct(QStringLiteral("Sugar 1kg"), "1000.00"), 10); }

    PaymentScreen *openCheckout()
    {
        host->go(QStringLiteral("/sale"));
        host->push(QStringLiteral("/payment"));
        return qobject_cast<PaymentScreen *>(host->currentPage());
    }

    // What every sign-out does to the shop's holders, waiting until they are
    // deleted; the next read builds them afresh, as a sign-in to the shop does.
    void signOut()
    {
        QPointer<pos::CartNotifier> basket(&cart());
        QPointer<CurrentSaleNotifier> sale(&checkout());
        net.container.dropShopData();
        QTRY_VERIFY(!basket && !sale);
    }

    // The basket saved on the device, as the next sign-in restores it.
    QString savedBasket() const { return preferences->value(QLatin1String(pos::CartNotifier::storageKey)).toString(); }
    std::optional<QString> savedRequestId() const
    {
        const QVariant saved = preferences->value(QLatin1String(SaleRequestId::storageKey));
        const auto entry = saved.isValid() ? json::parse(saved.toString().toUtf8()) : std::nullopt;
        return entry ? json::optString(*entry, "client_request_id") : std::nullopt;
    }

    pos::CartNotifier &cart() { return net.container.read(pos::cartProvider); }
    CurrentSaleNotifier &checkout() { return net.container.read(currentSaleProvider); }
    QList<RecordedRequest> salePosts() const { return net.backend.requests("POST", "/sales/"); }
    Json lastSaleBody() const { return salePosts().isEmpty() ? Json() : salePosts().last().json(); }

    // Presses Complete Sale and waits until the checkout is done with it.
    void complete(PaymentScreen *screen)
    {
        QPointer<PaymentScreen> page(screen);
        QTest::mouseClick(screen->completeButton(), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !checkout().state().isProcessing; }, 10000);
        QCoreApplication::processEvents();
    }

    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    static void type(CustomInput *input, const QString &text)
    {
        QLineEdit *edit = input->lineEdit();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }

    QString snackText() { return SnackBar::current(&window) ? SnackBar::current(&window)->text() : QString(); }
    QColor snackColor() { return SnackBar::current(&window) ? SnackBar::current(&window)->background() : QColor(); }

    ModalOverlay *topOverlay()
    {
        const auto overlays = ModalOverlay::openOverlays(&window);
        return overlays.isEmpty() ? nullptr : overlays.last();
    }

    // The file name of the last sound started, empty when none was.
    static QString lastSound() { return lastSoundStarted().fileName(); }

    static QUrl &lastSoundStarted()
    {
        static QUrl source;
        return source;
    }

    bool vibratedError() const
    {
        return vibrator.calls.contains(FakeVibrator::Call{{0, 200, 100, 200, 100, 200}, {0, 255, 0, 255, 0, 255}});
    }

    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity{{QStringLiteral("wifi")}};
    FakeVibrator vibrator;
    SignedInBackend net;
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(QDir(store.root()).filePath("preferences.ini"), QSettings::IniFormat);
    CollectionStore *sales = nullptr;
    CollectionStore *products = nullptr;
    QWidget window;
    std::unique_ptr<CheckoutHost> host;
};
