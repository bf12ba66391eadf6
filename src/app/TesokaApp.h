#pragma once

#include "core/services/StorageInterfacer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ProviderContainer;

// The root view and the window: shows the router's pages, starts the offline
// synchroniser after the first frame, signs out when the backend client
// reports an expired session, closes every dialog and sheet open over the
// pages when a session ends, and deletes the tokens when the window is
// closed.
class TesokaApp : public QWidget
{
    Q_OBJECT
public:
    using StorageFactory = std::function<std::shared_ptr<StorageInterfacer>()>;

    // storageFactory builds the credential store's back end on close; empty:
    // SecureStorageService::_createStorage.
    explicit TesokaApp(ProviderContainer &container, StorageFactory storageFactory = {}, QWidget *parent = nullptr);
    ~TesokaApp() override;

    bool isPostFrameDone() const { return m_postFrameDone; }

Q_SIGNALS:
    // After the tokens were cleared, just before the window goes.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _postFrame();
    void _closeSessionOverlays();
    QCoro::Task<> onWindowClose();

    ProviderContainer &m_container;
    StorageFactory m_storageFactory;
    QPointer<QWidget> m_routerView; // the router's; deleted with the router
    QMetaObject::Connection m_sessionExpiredSubscription;
    bool m_postFrameScheduled = false;
    bool m_postFrameDone = false;
    bool m_closeRequested = false;
    bool m_destroying = false;
};
