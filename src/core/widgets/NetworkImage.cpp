/*
 * Loads one image per widget through a shared network manager and paints it scaled to cover the
 * widget, or paints the fallback colour and icon instead. setUrl aborts any reply in flight and
 * starts a new request, and _onFinished keeps only the answer of the current reply. Both paths end
 * by emitting settled.
 */
#include "core/widgets/NetworkImage.h"

#include "core/theme/AppIcons.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>

namespace {

QNetworkAccessManager &network()
{
    // A function-local static, so a single manager is built on first use and then shared by every
    // NetworkImage.
    static QNetworkAccessManager manager;
    return manager;
}

} // namespace

NetworkImage::NetworkImage(Fallback fallback, QWidget *parent) : QWidget(parent), m_fallback(std::move(fallback))
{
}

NetworkImage::~NetworkImage()
{
    if (m_reply)
        m_reply->abort();
}

void NetworkImage::setUrl(const QString &url)
{
    // The same address is skipped only while it is loading or already loaded; after a failed load
    // there is no reply and no image, so that address is requested again.
    if (url == m_url && (m_reply || !m_image.isNull()))
        return;
    if (m_reply) {
        // m_reply is cleared before the abort, so if the abort emits finished, _onFinished sees a
        // reply other than m_reply and ignores it.
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->abort();
    }
    m_url = url;
    m_image = QImage();
    update();
    if (url.isEmpty()) {
        Q_EMIT settled();
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // A transfer that stalls for 30 seconds ends as an error, which leaves the fallback showing.
    request.setTransferTimeout(30000);
    m_reply = network().get(request);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkImage::_onFinished);
}

void NetworkImage::_onFinished()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != m_reply)
        return; // replaced by a later address
    m_reply = nullptr;
    // A network error, or data QImage cannot decode, leaves m_image null, so paintEvent draws the
    // fallback.
    if (reply->error() == QNetworkReply::NoError)
        m_image = QImage::fromData(reply->readAll());
    update();
    Q_EMIT settled();
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        // The image covers the widget and is centred. For example, a 200x100 image in a 100x100
        // widget scales to 200x100 and is placed at x = -50, so equal strips are cropped from each
        // side.
        const QSize scaled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillRect(rect(), m_fallback.background);
    if (m_fallback.icon.isEmpty())
        return;
    const int size = m_fallback.iconSize;
    const QPixmap icon = AppIcons::pixmap(m_fallback.icon, m_fallback.iconColor, size, IconStyle::filled,
                                          devicePixelRatioF());
    painter.drawPixmap(QRect((width() - size) / 2, (height() - size) / 2, size, size), icon);
}
