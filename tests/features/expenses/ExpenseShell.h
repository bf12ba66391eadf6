#pragma once

#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "support/BackendDouble.h"
#include "support/ExpenseRoutes.h"

// The app's router and shell, signed in as an admin, over a backend double
// serving the expense book (no token checks).
class ExpenseShell
{
public:
    ExpenseShell()
    {
        if (!backend.start())
            qFatal("the backend double did not start");
        backend.setAuthRequired(false);
        expenses = &installExpenseRoutes(backend);
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
    }
    ~ExpenseShell()
    {
        ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
        if (harness.container.exists(expenseListProvider)) {
            auto &list = harness.container.read(expenseListProvider);
            if (!QTest::qWaitFor([&list] { return !list.state().isLoading; }, 10000))
                qWarning("ExpenseShell: a load still runs at the end of the test");
        }
    }

    AppRouter &open(const QString &location)
    {
        AppRouter &router = harness.open(QStringLiteral("admin"), location);
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        return router;
    }

    BackendDouble backend; // first: it outlives the client's requests
    CollectionStore *expenses = nullptr;
    ShellHarness harness;
};
