// Shows the cash book against the demo entries and saves each screen as a
// 1280 x 720 PNG (QWidget::grab, offscreen): the list with its summary band,
// its filter dialog, the entry form and the categories.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_cashflow <output folder>
#include "core/widgets/CustomInput.h"
#include "features/cashflow/screens/AddCashflowScreen.h"
#include "features/cashflow/screens/CashflowCategoriesScreen.h"
#include "features/cashflow/screens/CashflowListScreen.h"
#include "features/shared/providers/CashflowProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QToolButton>

namespace {

// The demo cash book belongs to the demo shop; show it to the signed-in shop.
void moveToShop(BackendDouble &backend, const QString &path, const char *key, const QString &shopId)
{
    // The store's items are copied into a vector first, so each update changes the store without
    // disturbing the loop.
    CollectionStore &store = backend.collection(path);
    for (const Json &item : std::vector<Json>(store.items()))
        store.update(json::displayText(item["id"]), Json{{key, json::toStd(shopId)}}, true);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    // Entries carry their shop under "shop_id", but the categories use "shop", hence the separate
    // key argument.
    moveToShop(fx.backend, QStringLiteral("/cashflow/"), "shop_id", fx.shopId());
    moveToShop(fx.backend, QStringLiteral("/cashflow-categories/"), "shop", fx.shopId());

    // The predicate waits until the entries provider has finished loading and holds at least one
    // entry, so the list is not grabbed while empty.
    auto &entries = fx.container.read(cashflowNotifierProvider);
    const auto loaded = [&entries] {
        return !entries.state().isLoading() && entries.state().hasValue() && !entries.state().value().isEmpty();
    };
    bool saved = ScreenGrab::grab(new CashflowListScreen(fx.container), output.filePath(QStringLiteral("cashflow-list.png")),
                                  loaded);
    // Same predicate, with the filter button clicked in prepare, so the grab shows the filter
    // dialog over the loaded list.
    auto *filtered = new CashflowListScreen(fx.container);
    saved = ScreenGrab::grab(filtered, output.filePath(QStringLiteral("cashflow-filter.png")), loaded,
                             {.prepare = [filtered] { filtered->filterButton()->click(); }})
            && saved;

    // The form is grabbed only once its category state is "dropdown"; prepare then picks the first
    // category and fills the amount and description.
    auto *form = new AddCashflowScreen(fx.container);
    saved = ScreenGrab::grab(form, output.filePath(QStringLiteral("add-cashflow.png")),
                             [form] { return form->categoryState() == QLatin1String("dropdown"); },
                             {.prepare = [form] {
                                 form->categoryDropdown()->setCurrentIndex(0);
                                 form->amountInput()->setText(QStringLiteral("50000"));
                                 form->descriptionInput()->setText(QStringLiteral("Morning float"));
                             }})
            && saved;
    // The categories screen is ready when its body view is "tabs".
    auto *categories = new CashflowCategoriesScreen(fx.container);
    saved = ScreenGrab::grab(categories, output.filePath(QStringLiteral("cashflow-categories.png")),
                             [categories] { return categories->bodyView() == QLatin1String("tabs"); })
            && saved;
    // Each grab is written before "&& saved", so a failed grab never skips the later ones, while
    // any failure still makes the exit code 1.
    return saved ? 0 : 1;
}
