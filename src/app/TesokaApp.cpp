#include "app/TesokaApp.h"

#include "app/ShopDataRefresh.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/AuthSessionExpiredController.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"
#include "core/theme/AppTheme.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/DesktopShellParts.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/auth/providers/AuthProviders.h"
#include "routes/AppRoutes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

TesokaApp::TesokaApp(ProviderContainer &container, StorageFactory storageFactory, QWidget *parent)
    : QWidget(parent), m_container(container), m_storageFactory(std::move(storageFactory))
{
    setObjectName(QStringLiteral("tesokaApp"));
    AppTheme::applyTo(*this);
    setWindowTitle(QStringLiteral("Tesoka POS"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_routerView = container.read(routerProvider).rootWidget();
    layout->addWidget(m_routerView);
    connect(&container.read(sessionGateProvider), &SessionGate::closed, this, &TesokaApp::_closeSessionOverlays);
    container.read(shopDataRefreshProvider);
    // Until the first frame: an opaque page covers this view, which then gets no paint of its own.
    QCoreApplication::instance()->installEventFilter(this);
}

TesokaApp::~TesokaApp()
{
    QObject::disconnect(m_sessionExpiredSubscription);
    // The router's pages go with the router, which outlives this view.
    if (m_routerView) {
        m_routerView->hide();
        m_routerView->setParent(nullptr);
    }
    if (m_postFrameDone)
        OfflineSyncService::instance().dispose();
}

// The first paint in the window, of this view or of a page in it, is the first frame.
bool TesokaApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_postFrameScheduled && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        m_postFrameScheduled = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &TesokaApp::_postFrame, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TesokaApp::_postFrame()
{
    OfflineSyncService::instance().initialize(m_container.read(apiClientProvider));
    m_sessionExpiredSubscription =
        connect(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired, this,
                [this] { runUnawaited(m_container.read(authProvider).forceLogout()); });
    m_postFrameDone = true;
}

// What is open over the pages belongs to the ending session and may hold its
// data or pages: it closes as cancelled before they go. Until they go, the
// pages and what was open over them say nothing more: a request the closed
// gate refuses ends quietly, not as a message over the sign-in screen.
void TesokaApp::_closeSessionOverlays()
{
    if (m_routerView) {
        for (QWidget *page : m_routerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            SnackBar::silence(page);
    }
    for (ModalOverlay *overlay : ModalOverlay::openOverlays(this))
        SnackBar::silence(overlay);
    ModalOverlay::dismissAll(this);
    for (auto *sheet : findChildren<detail::QuickNavigationSheet *>(Qt::FindDirectChildrenOnly)) {
        SnackBar::silence(sheet);
        sheet->close();
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible()) {
            SnackBar::silence(dialog);
            dialog->reject();
        }
    }
}

void TesokaApp::closeEvent(QCloseEvent *event)
{
    if (m_destroying) {
        event->accept();
        return;
    }
    event->ignore();
    if (!m_closeRequested) {
        m_closeRequested = true;
        runUnawaited(onWindowClose());
    }
}

// The stored user and shop stay for the next run; only the tokens go.
QCoro::Task<> TesokaApp::onWindowClose()
{
    QPointer<TesokaApp> self(this);
    try {
        SecureStorageService storage(m_storageFactory ? m_storageFactory() : SecureStorageService::_createStorage());
        co_await storage.clearTokens();
    } catch (...) {
    }
    if (!self)
        co_return;
    Q_EMIT closing();
    // Queued: the close request that started this may still be on the stack.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_destroying = true;
            close();
        },
        Qt::QueuedConnection);
}
