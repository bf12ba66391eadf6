#pragma once

#include "core/utils/Json.h"
#include "core/widgets/SnackBar.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/SignedInBackend.h"

#include <QColor>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in admin on the backend double and a 1280 x 720 window showing
// the root of a Host: a feature's router wrapper (go, push, currentPage).
// The feature's fixture installs its routes, then calls showHost().
template<class Host>
class HostedScreenFixture
{
public:
    HostedScreenFixture(const HostedScreenFixture &) = delete;
    HostedScreenFixture &operator=(const HostedScreenFixture &) = delete;

    ProviderContainer &container() { return signedIn.container; }
    BackendDouble &backend() { return signedIn.backend; }

    // The body of the last request, parsed in its key order.
    Json lastBody(const QString &method, const QString &path) const
    {
        const auto request = signedIn.backend.lastRequest(method, path);
        return request ? Json::parse(request->body.toStdString()) : Json();
    }
    // The request's query as "key=value&...".
    static QString queryOf(const RecordedRequest &request)
    {
        QStringList items;
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        return items.join(QLatin1Char('&'));
    }

    SnackBar *snackBar() { return SnackBar::current(&window); }
    QString snackText()
    {
        SnackBar *bar = snackBar();
        return bar ? bar->text() : QString();
    }
    QColor snackColor()
    {
        SnackBar *bar = snackBar();
        return bar ? bar->background() : QColor();
    }

    SignedInBackend signedIn;
    QWidget window;
    std::unique_ptr<Host> host;

protected:
    // settlePath: a GET the fixture's routes answer, awaited last so that the
    // requests a screen started are answered and read before the client goes.
    explicit HostedScreenFixture(QString settlePath) : m_settlePath(std::move(settlePath)) {}

    ~HostedScreenFixture()
    {
        host.reset();
        backend().clearScripts();
        backend().releaseHeldRequests();
        testing::await(signedIn.client().get(m_settlePath));
    }

    void showHost()
    {
        host = std::make_unique<Host>(signedIn.container);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host->rootWidget());
        window.resize(1280, 720);
        window.show();
    }

private:
    QString m_settlePath;
};
