// Times one keystroke of the creditors search over 5,000 creditors: the text
// changes, the list held at the last build is filtered, the list view is
// rebuilt for the matches and the window repaints. The floor, taken in the
// same run, is the natural way to show the same matches: a QListView over a
// QStringListModel given the matching names at once, then repainted. Budget:
// at most 3x the floor at the 90th percentile of 60 keystrokes each.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_creditor_search
#include "BenchSupport.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/CustomInput.h"
#include "features/creditors/screens/CreditorsScreen.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

constexpr int creditorCount = 5000;
constexpr int keystrokes = 60;
constexpr double budgetRatio = 3.0;

QList<CustomerModel> sampleCreditors()
{
    QList<CustomerModel> creditors;
    for (int i = 0; i < creditorCount; ++i) {
        CustomerModel customer;
        customer.id = QString::number(i + 1);
        customer.name = QStringLiteral("Creditor number %1").arg(i);
        customer.phone = QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0'));
        customer.currentCredit = 1000.0 + i * 37 % 600000;
        creditors.append(customer);
    }
    return creditors;
}

QCoro::Task<QList<CustomerModel>> fixedList(QList<CustomerModel> creditors)
{
    co_return creditors;
}

// The texts typed in turn: each changes the matches (1, 11, 111 and 1111 in a name or phone).
QString textOf(int keystroke)
{
    return QString(keystroke % 4 + 1, QLatin1Char('1'));
}

QStringList matchesOf(const QList<CustomerModel> &creditors, const QString &text)
{
    QStringList names;
    for (const CustomerModel &customer : creditors) {
        if (customer.name.toLower().contains(text.toLower()) || customer.phone->contains(text))
            names << customer.name;
    }
    return names;
}

std::vector<double> modelViewRefills(const QList<CustomerModel> &creditors)
{
    QStringListModel model;
    auto *list = new QListView;
    list->setUniformItemSizes(true);
    list->setModel(&model);
    std::unique_ptr<QWidget> window(windowAround(list));
    QApplication::processEvents();
    std::vector<double> steps;
    for (int i = 0; i < keystrokes; ++i) {
        const auto start = SteadyClock::now();
        const QStringList names = matchesOf(creditors, textOf(i));
        model.setStringList(names);
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
    }
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    const QList<CustomerModel> creditors = sampleCreditors();
    ProviderContainer container;
    container.overrideWith(customersWithCreditProvider, [creditors](ProviderContainer &) {
        return std::make_unique<AsyncNotifier<QList<CustomerModel>>>([creditors] { return fixedList(creditors); });
    });
    auto *screen = new CreditorsScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    while (screen->pageState() != QLatin1String("data"))
        QApplication::processEvents();
    QApplication::processEvents();

    std::vector<double> steps;
    for (int i = 0; i < keystrokes; ++i) {
        const QString text = textOf(i);
        const auto start = SteadyClock::now();
        screen->searchInput()->setText(text);
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
        if (screen->shownNames().size() != matchesOf(creditors, text).size()) {
            std::fprintf(stderr, "the search shows %lld creditors for \"%s\"\n",
                         static_cast<long long>(screen->shownNames().size()), qPrintable(text));
            return 1;
        }
    }
    const std::vector<double> floor = modelViewRefills(creditors);

    const double p90 = percentile90(steps);
    const double floorP90 = percentile90(floor);
    std::printf("creditors search over %d creditors, one keystroke + rebuild + repaint: median %.2f ms, "
                "90th percentile %.2f ms\n",
                creditorCount, median(steps), p90);
    std::printf("QListView given the matches at once (floor): median %.2f ms, 90th percentile %.2f ms\n",
                median(floor), floorP90);
    return reportPercentileRatio(p90 / floorP90, budgetRatio) ? 0 : 1;
}
