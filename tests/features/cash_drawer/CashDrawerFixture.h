/*
 * Sets up the cash drawer screen against a backend double behind a signed-in session. The
 * constructor installs the sale, expense and cashflow routes and sizes the window, and the add
 * helpers seed records dated to a day. open() builds the screen and waits for its first load, and
 * the readers turn requests, figures, rows, dialog and snack bar into plain values. Records must
 * be seeded before open(), since that load reads them, and actions that reload are followed by
 * settle().
 */
#pragma once

#include "core/theme/AppTheme.h"
#include "core/utils/Clock.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/utils/Formatters.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/more/screens/CashDrawerScreen.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/CashflowRoutes.h"
#include "support/ExpenseRoutes.h"
#include "support/FakeDatePicker.h"
#include "support/SaleRoutes.h"
#include "support/SignedInBackend.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include <memory>

// The sales, expenses and cash book of the backend double behind a signed-in
// admin, and a 1280 x 900 window that shows the cash drawer.
class CashDrawerFixture
{
public:
    CashDrawerFixture()
    {
        installSaleRoutes(backend());
        installExpenseRoutes(backend());
        installCashflowRoutes(backend());
        // The layout belongs to the window; open() adds the screen through window.layout(), so it
        // must exist first.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(1280, 900);
    }

    ~CashDrawerFixture()
    {
        // The screen is deleted before the backend is cleaned up; if open() was never called this
        // deletes a null pointer, which does nothing.
        delete screen;
        backend().clearScripts();
        backend().releaseHeldRequests();
        // Awaited after scripts are cleared and held replies released, so this request takes the
        // normal route.
        testing::await(signedIn.client().get(QStringLiteral("/cashflow/")));
    }

    BackendDouble &backend() { return signedIn.backend; }
    // Seeded records and expected dates all take the day from Clock.
    static QDate today() { return Clock::now().date(); }
    static std::string dayText(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

    // A sale of the signed-in shop on the day (noon, local time).
    void addDaySale(const QDate &day, const Json &members)
    {
        // A one-item sale of Water at 1.0. Members add or replace top-level keys, so callers
        // supply payment_method, total and amount_paid, and items stays unless given.
        Json body{{"items", Json::array({{{"product_id", "1"}, {"product_name", "Water"}, {"quantity", 1},
                                          {"unit_price", 1.0}, {"subtotal", 1.0}}})}};
        for (const auto &[key, value] : members.items())
            body[key] = value;
        addSale(backend(), body, signedIn.session["user"], QDateTime(day, QTime(12, 0)));
    }
    void addDayExpense(const QDate &day, const Json &members)
    {
        Json expense = members;
        // Set after the copy, so these win over anything in members.
        expense["incurred_on"] = dayText(day);
        expense["shop_id"] = signedIn.session["shop"]["id"];
        addExpense(backend(), expense);
    }
    void addDayCashflow(const QDate &day, const Json &members)
    {
        Json entry = members;
        entry["transaction_date"] = dayText(day);
        addCashflow(backend(), entry);
    }

    // Opens the screen and waits for its first load to end.
    CashDrawerScreen *open()
    {
        screen = new CashDrawerScreen(signedIn.container);
        window.layout()->addWidget(screen);
        window.show();
        settle();
        return screen;
    }
    void settle()
    {
        // On timeout this only warns and the test goes on, so later checks fail instead;
        // processEvents then runs the posted updates.
        if (!QTest::qWaitFor([this] { return screen->runningLoads() == 0; }))
            qWarning("the cash drawer did not load");
        QApplication::processEvents();
    }

    // The loads' requests in order, as "GET /path/?key=value&...".
    QStringList readLog() const
    {
        QStringList log;
        // Only GET requests are kept. Each entry is the path, '?', then the query pairs joined by
        // '&' in recorded order, with no method and a bare '?' when there is no query.
        for (const RecordedRequest &request : signedIn.backend.requests()) {
            if (request.method != QLatin1String("GET"))
                continue;
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            log << request.path + QLatin1Char('?') + items.join(QLatin1Char('&'));
        }
        return log;
    }

    QString figure(const QString &name) const { return screen->figureText(name); }
    QColor figureColor(const QString &name) const
    {
        auto *label = screen->list()->findChild<QLabel *>(name);
        // A missing label gives an invalid color, which no expected color matches.
        return label ? label->property("color").value<QColor>() : QColor();
    }
    // The rows shown, as "description|+UGX 1,000|time".
    QStringList shownRows() const
    {
        QList<QWidget *> rows;
        for (QWidget *row : screen->list()->visibleRows()) {
            if (row->objectName() == QLatin1String("transactionItem"))
                rows << row;
        }
        // Sorted by vertical position so the list follows the order on screen.
        std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        QStringList shown;
        for (QWidget *row : rows)
            shown << row->findChild<QLabel *>(QStringLiteral("rowDescription"))->text() + QLatin1Char('|')
                         + row->findChild<QLabel *>(QStringLiteral("rowAmount"))->text() + QLatin1Char('|')
                         + row->findChild<QLabel *>(QStringLiteral("rowTime"))->text();
        return shown;
    }

    AppDialog *dialog() { return window.findChild<AppDialog *>(QStringLiteral("cashflowDialog")); }
    bool dialogOpen()
    {
        for (ModalOverlay *overlay : ModalOverlay::openOverlays(&window)) {
            // The dialog counts as open when any overlay is the named dialog or is any AppDialog.
            if (overlay->objectName() == QLatin1String("cashflowDialog") || qobject_cast<AppDialog *>(overlay))
                return true;
        }
        return false;
    }
    // Opens the dialog, types and presses "Add".
    void add(bool moneyIn, const QString &description, const QString &amount)
    {
        (moneyIn ? screen->moneyInButton() : screen->moneyOutButton())->click();
        AppDialog *shown = dialog();
        // On failure QVERIFY returns from this void helper before anything is typed.
        QVERIFY(shown);
        shown->findChild<CustomInput *>(QStringLiteral("descriptionInput"))->setText(description);
        shown->findChild<CustomInput *>(QStringLiteral("amountInput"))->setText(amount);
        // Nothing waits here; callers use QTRY or settle() for the reply.
        shown->action(QStringLiteral("Add"))->click();
    }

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

    // Declared first, so it is built first and destroyed last, after the window and its widgets.
    SignedInBackend signedIn;
    // Tests fill answers before clicking the date button and read asked afterwards.
    FakeDatePicker picker;
    QWidget window;
    CashDrawerScreen *screen = nullptr;
};
