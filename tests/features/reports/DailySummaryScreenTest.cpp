/*
 * Drives the daily sales summary screen: it fetches one day's summary, lets the user pick another
 * past day, lists payment methods with their share of the day's sales, and reconciles counted cash
 * against expected cash in two dialogs. openSettled opens the screen and waits for its content,
 * and texts reads labels by object name in order. Reconciling sends nothing to the backend; only
 * the fetches do.
 */
#include "ReportHarness.h"
#include "support/TestRunner.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

// Lets QFETCH carry BackendReply in data rows.
Q_DECLARE_METATYPE(BackendReply)

using Query = QList<QPair<QString, QString>>;
using report_parts::ShareBar;

namespace {

// Summary endpoint; the chosen day goes in a single date parameter.
const char *const dailyPath = "/reports/daily_summary/";

// Waits until the content exists and is the shown view; a timeout only warns, leaving the test's
// own checks to fail with a clearer message.
DailySummaryScreen *openSettled(ReportHarness &h)
{
    auto *screen = h.openScreen<DailySummaryScreen>("/more/reports/daily-summary");
    if (!QTest::qWaitFor([&] { return screen->body()->content() && screen->body()->shownView() == screen->body()->content(); }))
        qWarning("the summary did not show");
    return screen;
}

// Collects the texts of all labels under root with the given object name, in findChildren's order,
// which the row comparisons rely on.
QStringList texts(QWidget *root, const QString &name)
{
    QStringList found;
    for (auto *label : root->findChildren<QLabel *>(name))
        found << label->text();
    return found;
}

} // namespace

class DailySummaryScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The harness clock is set to 9:00 on 2026-03-01, so the first request asks for that day and
    // the date bar adds its weekday.
    void openingAsksForToday()
    {
        ReportHarness h(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        auto *screen = openSettled(h);
        QCOMPARE(h.lastQuery(dailyPath), (Query{{"date", "2026-03-01"}}));
        QCOMPARE(screen->dateBar()->text(), QString("Sunday, March 1, 2026"));
        QVERIFY(screen->reconcileButton()->isVisible());
        QCOMPARE(screen->appBar()->title(), QString("Daily Sales Summary"));
    }

    // The first answer, 2026-03-15, is the day already shown, so no request follows; the second,
    // 2026-03-10, fetches and relabels. The picker runs from 2020-01-01 to today and opens on the
    // shown day.
    void pickerOffersThePastAndKeepsTheShownDay()
    {
        ReportHarness h;
        h.picker.answers = {QDate(2026, 3, 15), QDate(2026, 3, 10)};
        auto *screen = openSettled(h);
        QTest::mouseClick(screen->dateBar(), Qt::LeftButton);
        QCOMPARE(h.picker.asked[0].firstDate, QDate(2020, 1, 1));
        QCOMPARE(h.picker.asked[0].lastDate, QDate(2026, 3, 15));
        QCOMPARE(h.picker.asked[0].initialDate, QDate(2026, 3, 15));
        QCOMPARE(h.requestCount(dailyPath), 1);
        QTest::mouseClick(screen->dateBar(), Qt::LeftButton);
        QTRY_COMPARE(h.requestCount(dailyPath), 2);
        QCOMPARE(h.lastQuery(dailyPath), (Query{{"date", "2026-03-10"}}));
        QCOMPARE(screen->dateBar()->text(), QString("Tuesday, March 10, 2026"));
    }

    // A 204 with no body counts as a failure with a generic message.
    void failureShowsItsOwnText_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("another success status")
            << BackendReply::empty(204) << "Exception: Failed to load daily summary report";
        // Every failure gets the error view here, a text that mentions a token too.
        QTest::newRow("a text that mentions a token")
            << BackendReply::detail(400, "Given token not valid for any token type")
            << "Given token not valid for any token type";
    }

    // The failure is scripted once, so retry loads the default reply; the reconcile button hides
    // while the error view shows.
    void failureShowsItsOwnText()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, message);
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", dailyPath, reply);
        auto *screen = h.openScreen<DailySummaryScreen>("/more/reports/daily-summary");
        QTRY_COMPARE(screen->body()->shownView(), screen->body()->errorView());
        QCOMPARE(screen->body()->errorView()->title(), QString("Error loading summary"));
        QCOMPARE(screen->body()->errorView()->message(), message);
        QVERIFY(!screen->reconcileButton()->isVisible());
        QTest::mouseClick(screen->body()->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->body()->shownView(), screen->body()->content());
        QVERIFY(screen->reconcileButton()->isVisible());
    }

    // With sales of 1000, cash at 0 is left out, card gets a capitalised label and an icon,
    // voucher keeps its raw key and no icon. Counts come from payment_counts by key, so voucher
    // shows 0; shares are amount over sales, 1200/1000 = 120.0%, while the bar stops at 1.0.
    void paymentMethodsListOnlyWhatWasTaken()
    {
        ReportHarness h;
        setReport(h.fx.backend, dailyPath, Json::parse(R"({"total_sales": 1000,
            "payment_methods": {"card": 1200, "cash": 0, "voucher": 300},
            "payment_counts": {"cash": 3, "card": 2, "mobile_money": 4}})"));
        auto *screen = openSettled(h);
        QWidget *view = screen->body()->content();
        QCOMPARE(texts(view, "methodLabel"), QStringList({"Card", "voucher"}));
        QCOMPARE(texts(view, "methodCount"), QStringList({"2 transactions", "0 transactions"}));
        QCOMPARE(texts(view, "methodShare"), QStringList({"120.0%", "30.0%"}));
        const auto rows = view->findChildren<QWidget *>("methodRow");
        QCOMPARE(rows[0]->findChild<ShareBar *>()->fraction(), 1.0);
        QVERIFY(rows[0]->findChild<QWidget *>("methodIcon"));
        QVERIFY(!rows[1]->findChild<QWidget *>("methodIcon"));
    }

    // With sales of 0 every share reads 0.0% and every bar is empty.
    void noSalesGiveEmptyShares()
    {
        ReportHarness h;
        setReport(h.fx.backend, dailyPath, Json::parse(R"({"total_sales": 0, "payment_methods": {"cash": 500, "card": 20}})"));
        auto *screen = openSettled(h);
        QWidget *view = screen->body()->content();
        QCOMPARE(texts(view, "methodShare"), QStringList({"0.0%", "0.0%"}));
        for (auto *bar : view->findChildren<ShareBar *>())
            QCOMPARE(bar->fraction(), 0.0);
    }

    // Expected cash is 1,500,000. Typing drops commas, letters and any point after the first:
    // 1500.000.5 keeps 1500.0005, short by 1,498,499.9995, shown as UGX 1,498,500 in red. Short by
    // 0.005 stays green, over by 0.4 turns yellow, both shown as UGX 0; an exact match reads Over.
    void reconciliation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QColor>("color");
        QTest::newRow("commas are refused") << "1,500,000" << "1500000" << "Over" << "UGX 0" << QColor(AppColors::systemGreen);
        QTest::newRow("balanced but short") << "1499999.995" << "1499999.995" << "Short" << "UGX 0"
                                            << QColor(AppColors::systemGreen);
        QTest::newRow("over by less than a shilling") << "1500000.4" << "1500000.4" << "Over" << "UGX 0"
                                                      << QColor(AppColors::systemYellow);
        QTest::newRow("a second point is refused") << "1500.000.5" << "1500.0005" << "Short" << "UGX 1,498,500"
                                                   << QColor(AppColors::systemRed);
        QTest::newRow("nothing counted") << "" << "" << "Short" << "UGX 1,500,000" << QColor(AppColors::systemRed);
        QTest::newRow("letters are refused") << "15x00" << "1500" << "Short" << "UGX 1,498,500" << QColor(AppColors::systemRed);
    }
    void reconciliation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, difference);
        QFETCH(QString, amount);
        QFETCH(QColor, color);
        ReportHarness h;
        setReport(h.fx.backend, dailyPath, Json{{"expected_cash", 1500000}});
        auto *screen = openSettled(h);
        QTest::mouseClick(screen->reconcileButton(), Qt::LeftButton);
        AppDialog *dialog = screen->reconciliationDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QString("Cash Reconciliation"));
        QCOMPARE(texts(dialog, "expectedCash"), QStringList{"UGX 1,500,000"});
        QCOMPARE(screen->countedCashInput()->caption(), QString("Actual Cash Counted"));
        QTest::keyClicks(screen->countedCashInput()->lineEdit(), typed);
        QCOMPARE(screen->countedCashInput()->text(), kept);
        // The result dialog shows the difference without a sign and carries the status colour in
        // the label's palette.
        QTest::mouseClick(dialog->action("Calculate"), Qt::LeftButton);
        AppDialog *result = screen->resultDialog();
        QVERIFY(result);
        QCOMPARE(result->titleLabel()->text(), QString("Reconciliation Result"));
        QVERIFY(result->findChildren<QLabel *>().size() > 0);
        QStringList labels;
        for (auto *label : result->findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(difference), qPrintable(labels.join('|')));
        QLabel *last = result->findChild<QLabel *>("differenceAmount");
        QCOMPARE(last->text(), amount);
        QCOMPARE(last->palette().color(QPalette::WindowText), color);
        QCOMPARE(h.fx.backend.requests().size(), 1);
    }

    // Typed keys are filtered one by one, but a pasted text holding a comma is refused whole,
    // leaving the earlier 12.
    void pastedCommasAreRefusedWhole()
    {
        ReportHarness h;
        setReport(h.fx.backend, dailyPath, Json{{"expected_cash", 1500000}});
        auto *screen = openSettled(h);
        QTest::mouseClick(screen->reconcileButton(), Qt::LeftButton);
        QLineEdit *edit = screen->countedCashInput()->lineEdit();
        QTest::keyClicks(edit, "12");
        QApplication::clipboard()->setText("1,500,000");
        edit->paste();
        QCOMPARE(edit->text(), QString("12"));
    }
};

TESOKA_TEST(DailySummaryScreenTest);
#include "DailySummaryScreenTest.moc"
