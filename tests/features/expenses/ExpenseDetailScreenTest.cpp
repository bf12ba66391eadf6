/*
 * Opens ExpenseDetailScreen inside the shell through DetailShell, which opens the expense list
 * once, waits for it to load, then pushes the detail route for an id. Expenses are seeded straight
 * into the backend double with addExpense. The screen is read through object names: "row:" plus a
 * label for a row holding a "value" label, a "status" badge and a "notes" label. Tests cover the
 * rows shown and left out, settling and the refused reopening, voiding with a reason, and
 * fetching, including a failed fetch with retry.
 */
#include "features/expenses/providers/ExpenseProviders.h"
#include "ExpenseShell.h"

#include "core/utils/Clock.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/SnackBar.h"
#include "features/expenses/screens/ExpenseDetailScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/TestRunner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The exact snack shown when a paid expense is marked unpaid; the refusal sends no request.
const QString refusal = QStringLiteral(
    "Error: Unsupported operation: A paid expense cannot be reopened. Void it and create a corrected entry.");

// The expense book in the app's shell, opened on the detail of one expense.
struct DetailShell
{
    // Holds the backend double and the provider container the helpers read.
    ExpenseShell shell;
    // Null until the first open, which sets it to the shell's router.
    AppRouter *router = nullptr;

    ExpenseListNotifier &list() { return shell.harness.container.read(expenseListProvider); }

    // Only the first call opens the list route and waits up to 5 s for it; later calls push onto
    // the same router. The returned screen is the first one found, and is null if none is.
    ExpenseDetailScreen *open(const QString &id)
    {
        if (!router) {
            router = &shell.open(QStringLiteral("/more/expenses"));
            if (!QTest::qWaitFor([this] { return !list().state().isLoading; }, 5000))
                qWarning("the screen is still loading");
        }
        // The id travels as a named route parameter.
        router->pushNamed(QStringLiteral("expense-detail"), {{QStringLiteral("id"), id}});
        return router->rootWidget()->findChild<ExpenseDetailScreen *>();
    }

    // Empty when no snack bar is current.
    QString snackText() const
    {
        SnackBar *bar = SnackBar::current(router->rootWidget());
        return bar ? bar->text() : QString();
    }

    // The number of GETs on this expense's detail path, that is, how many times it was fetched.
    int gets(const QString &id) const
    {
        return shell.backend.requests("GET", "/expenses/" + id + "/").size();
    }
};

// The value of a row, or nothing when the screen has no such row.
std::optional<QString> row(ExpenseDetailScreen *screen, const QString &label)
{
    // Rows are found by object name: "row:" followed by the label.
    auto *line = screen->findChild<QWidget *>(QStringLiteral("row:") + label);
    if (!line)
        return std::nullopt;
    // A found row is expected to hold a label named "value".
    return line->findChild<QLabel *>(QStringLiteral("value"))->text();
}

// Text of the status badge, PAID or UNPAID in these tests.
QString badge(ExpenseDetailScreen *screen)
{
    return screen->findChild<QLabel *>(QStringLiteral("status"))->text();
}

// The topmost open overlay as a dialog, or null.
AppDialog *voidDialog(QWidget *context)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(context);
    return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
}

// Reads the id as a string; callers convert it to QString for routes and paths.
std::string id(const Json &expense)
{
    return expense["id"].get<std::string>();
}

} // namespace

// The expense detail in the shell: its rows, settling, the refused reopening,
// voiding with a reason, and a failed fetch.
class ExpenseDetailScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An expense with every field set shows each row, the PAID badge and the notes, and offers
    // Mark Unpaid.
    void everyRowOfAFullExpense()
    {
        DetailShell d;
        const Json expense = addExpense(d.shell.backend, {{"title", "Office rent"},
                                                          {"description", "March"},
                                                          {"amount", "800000.00"},
                                                          {"incurred_on", "2024-03-05"},
                                                          {"payment_method", "Bank Transfer"},
                                                          {"receipt_number", "R-17"},
                                                          {"is_paid", true},
                                                          {"payment_date", "2024-03-06"},
                                                          {"notes", "Paid at the bank"},
                                                          {"category_name", "Rent"},
                                                          {"created_by_name", "Amina"},
                                                          {"created_at", "2024-03-05T14:30:00Z"}});
        ExpenseDetailScreen *screen = d.open(QString::fromStdString(id(expense)));
        QVERIFY(screen);
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        QCOMPARE(badge(screen), QStringLiteral("PAID"));
        QCOMPARE(row(screen, "Title"), QStringLiteral("Office rent"));
        QCOMPARE(row(screen, "Category"), QStringLiteral("Rent"));
        QCOMPARE(row(screen, "Description"), QStringLiteral("March"));
        // Dates are rendered with the weekday in front.
        QCOMPARE(row(screen, "Incurred On"), QStringLiteral("Tuesday, Mar 5, 2024"));
        QCOMPARE(row(screen, "Payment Method"), QStringLiteral("Bank Transfer"));
        QCOMPARE(row(screen, "Receipt Number"), QStringLiteral("R-17"));
        QCOMPARE(row(screen, "Payment Date"), QStringLiteral("Wednesday, Mar 6, 2024"));
        QCOMPARE(row(screen, "Created By"), QStringLiteral("Amina"));
        QCOMPARE(row(screen, "Created At"), QStringLiteral("Mar 5, 2024 @ 2:30 PM")); // in UTC as kept
        // Only the row's presence is checked, not its value.
        QVERIFY(row(screen, "Last Updated"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("notes"))->text(), QStringLiteral("Paid at the bank"));
        QCOMPARE(screen->statusButton()->text(), QStringLiteral("Mark Unpaid"));
    }

    // Neither row has a payment date, so the paid row must show no Payment Date row even though
    // the expense is paid.
    void theOptionalRowsOfABareExpense_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::newRow("unpaid") << false;
        QTest::newRow("paid without a payment date") << true;
    }
    void theOptionalRowsOfABareExpense()
    {
        QFETCH(bool, paid);
        DetailShell d;
        // An empty description counts as absent; a missing category and creator fall back to
        // placeholders.
        const Json expense = addExpense(d.shell.backend, {{"title", "Water"}, {"is_paid", paid}, {"description", ""}});
        ExpenseDetailScreen *screen = d.open(QString::fromStdString(id(expense)));
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        QCOMPARE(row(screen, "Category"), QStringLiteral("Uncategorized"));
        QCOMPARE(row(screen, "Created By"), QStringLiteral("Unknown"));
        for (const char *absent : {"Description", "Receipt Number", "Payment Date"})
            QVERIFY2(!row(screen, absent), absent);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("notes")));
        QCOMPARE(badge(screen), paid ? QStringLiteral("PAID") : QStringLiteral("UNPAID"));
    }

    // Mark Paid posts today's date to the settle path in ISO form. The screen then fetches again,
    // and the list reloads with the expense paid.
    void markPaidSettlesTodayAndRefetches()
    {
        DetailShell d;
        const Json expense = addExpense(d.shell.backend, {{"title", "Water"}});
        const QString expenseId = QString::fromStdString(id(expense));
        ExpenseDetailScreen *screen = d.open(expenseId);
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        QCOMPARE(badge(screen), QStringLiteral("UNPAID"));
        QCOMPARE(screen->statusButton()->text(), QStringLiteral("Mark Paid"));
        screen->statusButton()->click();
        QTRY_COMPARE(d.snackText(), QStringLiteral("Expense marked as paid"));
        const auto settles = d.shell.backend.requests("POST", "/expenses/" + expenseId + "/settle/");
        QCOMPARE(settles.size(), 1);
        // Compared against Clock::now at check time; no fixed clock is installed in this test.
        QCOMPARE(settles[0].json(), (Json{{"payment_date", Clock::now().date().toString(Qt::ISODate).toStdString()}}));
        QTRY_COMPARE(badge(screen), QStringLiteral("PAID"));
        // Two fetches: the one on opening and the one after settling.
        QCOMPARE(d.gets(expenseId), 2);
        QTRY_VERIFY(!d.list().state().isLoading);
        // The reloaded list's only expense is now paid.
        QVERIFY(d.list().state().expenses.first().isPaid);
    }

    // The baseline counts every request made after loading, so equal counts prove the click sent
    // nothing.
    void markUnpaidIsRefusedWithoutARequest()
    {
        DetailShell d;
        const Json expense = addExpense(d.shell.backend, {{"title", "Rent"}, {"is_paid", true}});
        ExpenseDetailScreen *screen = d.open(QString::fromStdString(id(expense)));
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        const int requests = d.shell.backend.requests().size();
        screen->statusButton()->click();
        QTRY_COMPARE(d.snackText(), refusal);
        QCOMPARE(d.shell.backend.requests().size(), requests);
        QCOMPARE(badge(screen), QStringLiteral("PAID"));
    }

    // Two expenses are seeded, so after voiding one, the reloaded list holds only the other.
    void voidSendsTheTrimmedReasonAndGoesBack()
    {
        DetailShell d;
        addExpense(d.shell.backend, {{"title", "Kept"}});
        const QString expenseId = QString::fromStdString(id(addExpense(d.shell.backend, {{"title", "Wrong"}})));
        ExpenseDetailScreen *screen = d.open(expenseId);
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        screen->deleteButton()->click();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = voidDialog(screen)));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Void Expense"));
        auto *reason = dialog->findChild<CustomInput *>(QStringLiteral("reasonInput"));
        // The reason input takes focus when the dialog opens.
        QTRY_VERIFY(reason->lineEdit()->hasFocus());

        // A whitespace-only reason leaves the dialog open and sends nothing.
        reason->setText(QStringLiteral("   "));
        dialog->action(QStringLiteral("VOID"))->click();
        QVERIFY(!dialog->isFinished()); // a blank reason does nothing

        // Sent trimmed; the router goes back to the list and the snack confirms the void.
        reason->setText(QStringLiteral("  wrong amount  "));
        dialog->action(QStringLiteral("VOID"))->click();
        QTRY_COMPARE(d.router->location(), QStringLiteral("/more/expenses"));
        const auto voids = d.shell.backend.requests("POST", "/expenses/" + expenseId + "/void/");
        QCOMPARE(voids.size(), 1);
        QCOMPARE(voids[0].json(), (Json{{"reason", "wrong amount"}}));
        QCOMPARE(d.snackText(), QStringLiteral("Expense voided"));
        QTRY_VERIFY(!d.list().state().isLoading);
        QCOMPARE(d.list().state().expenses.size(), 1);
        QCOMPARE(d.list().state().expenses.first().title, QStringLiteral("Kept"));
    }

    // The app bar's delete button and the body's both open the void dialog. Cancel closes it with
    // no request; a 500 HTML reply shows the status in the snack, and the router stays on the
    // detail path.
    void cancellingOrAFailedVoidStays()
    {
        DetailShell d;
        const QString expenseId = QString::fromStdString(id(addExpense(d.shell.backend, {{"title", "Wrong"}})));
        ExpenseDetailScreen *screen = d.open(expenseId);
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        const QString voidPath = "/expenses/" + expenseId + "/void/";

        // The first attempt opens the dialog from the app bar and cancels after typing a reason.
        screen->appBarDeleteButton()->click();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = voidDialog(screen)));
        dialog->findChild<CustomInput *>(QStringLiteral("reasonInput"))->setText(QStringLiteral("typo"));
        dialog->action(QStringLiteral("CANCEL"))->click();
        QTRY_VERIFY(!voidDialog(screen));
        QCOMPARE(d.shell.backend.requests("POST", voidPath).size(), 0);

        // Scripted for one POST on the void path.
        d.shell.backend.scriptOnce("POST", voidPath, BackendReply::html(500, "<html></html>"));
        screen->deleteButton()->click();
        QTRY_VERIFY((dialog = voidDialog(screen)));
        dialog->findChild<CustomInput *>(QStringLiteral("reasonInput"))->setText(QStringLiteral("typo"));
        dialog->action(QStringLiteral("VOID"))->click();
        QTRY_COMPARE(d.snackText(), QStringLiteral("Error: Request failed with status: 500"));
        QCOMPARE(d.shell.backend.requests("POST", voidPath).size(), 1);
        // Still on the detail path built from the id.
        QCOMPARE(d.router->location(), "/more/expenses/detail/" + expenseId);
    }

    // Waits for the first screen to be gone so the next findChild returns the new one; two GETs
    // show the second open fetched again.
    void reopeningFetchesAgain()
    {
        DetailShell d;
        const QString expenseId = QString::fromStdString(id(addExpense(d.shell.backend, {{"title", "Water"}})));
        ExpenseDetailScreen *first = d.open(expenseId);
        QTRY_COMPARE(first->view(), QStringLiteral("expense"));
        d.router->pop();
        QTRY_COMPARE(d.router->location(), QStringLiteral("/more/expenses"));
        QTRY_VERIFY(!d.router->rootWidget()->findChild<ExpenseDetailScreen *>());
        ExpenseDetailScreen *again = d.open(expenseId);
        QTRY_COMPARE(again->view(), QStringLiteral("expense"));
        QCOMPARE(d.gets(expenseId), 2);
    }

    // Only the first GET fails. The error view shows the status, and retry fetches again and shows
    // the expense.
    void aFailedFetchOffersRetry()
    {
        DetailShell d;
        const QString expenseId = QString::fromStdString(id(addExpense(d.shell.backend, {{"title", "Water"}})));
        d.shell.backend.scriptOnce("GET", "/expenses/" + expenseId + "/", BackendReply::html(500, "<html></html>"));
        ExpenseDetailScreen *screen = d.open(expenseId);
        QTRY_COMPARE(screen->view(), QStringLiteral("error"));
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Error: Request failed with status: 500"));
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->view(), QStringLiteral("expense"));
        QCOMPARE(d.gets(expenseId), 2);
    }
};

TESOKA_TEST(ExpenseDetailScreenTest);
#include "ExpenseDetailScreenTest.moc"
