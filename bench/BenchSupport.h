#pragma once

#include "core/services/ApiClient.h"
#include "core/utils/Json.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ProviderContainer;
class QApplication;
class QScrollBar;
class QWidget;

// What the timing executables under bench/ share: the application set-up,
// the statistics and the verdict lines they print.
namespace bench {

using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// Runs offscreen unless QT_QPA_PLATFORM says otherwise; call before the QApplication.
void defaultToOffscreen();
// Loads the resources and applies the theme, as the app does at start.
void styleApp(QApplication &app);

// A backend client on a fixed address whose requests go to the transport.
std::unique_ptr<ApiClient> clientOver(std::shared_ptr<HttpTransport> transport);
// Lets the container's backend client send through the transport.
void useTransport(ProviderContainer &container, std::shared_ptr<HttpTransport> transport);

// A 1280x720 window, shown, that holds the content and nothing else.
QWidget *windowAround(QWidget *content);

double median(std::vector<double> values);
double percentile90(std::vector<double> values);

// The index-th product of the benches' large catalogue, as the backend sends it.
Json catalogueProduct(int index);
// Answers each products request with the catalogue's next page of 20 and
// anything else with an empty list.
QByteArray catalogueProductPages(const ApiRequest &request);

// The JSON text of an array of `count` elements, element(i) the i-th.
QByteArray arrayText(int count, const std::function<Json(int)> &element);

// Milliseconds to parse the JSON text alone; aborts unless it holds `expected` elements.
double parseFloorMs(const QByteArray &text, std::size_t expected);

// Scrolls to the end until the list holds at least `target` items, waiting for
// each page; returns the milliseconds it took.
double fillByScrolling(QScrollBar *bar, const std::function<qsizetype()> &held, qsizetype target);

// Times `pages` scrolls to the end, each step's time shared among the pages it
// appended; empty (with the reason on stderr) when a scroll appended nothing.
std::vector<double> scrollAppendSteps(QScrollBar *bar, const std::function<qsizetype()> &held, int pageSize,
                                      int pages);

// Prints the 90th-percentile ratio line; true when within the budget.
bool reportPercentileRatio(double ratio, double budget);
// Prints the best-of-N ratio line; true when within the budget.
bool reportBestRatio(double ratio, double budget);

// The frame budget of an append or a replacement at 10,000 rows: met when
// the 99th percentile is within one frame and the worst within two.
constexpr double frameBudgetMs = 16.0;
constexpr double worstFrameBudgetMs = 33.0;

// The value that `share` of the values do not exceed (0.99: the 99th percentile).
double percentile(std::vector<double> values, double share);
// The natural floor of a page appended to a long list: a model-backed
// QListView of one text row per item that holds `held` rows and is given each
// page's rows in one insertion, then repaints. Times `pages` appends.
std::vector<double> plainListViewAppends(int held, int pageSize, int pages, const std::function<QString(int)> &rowText);

// Prints the verdict line of `what` against the frame budget; true when met.
bool reportFrameBudget(const char *what, const std::vector<double> &steps);

} // namespace bench
