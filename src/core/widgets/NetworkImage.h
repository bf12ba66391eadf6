#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QNetworkReply>

// An image loaded from a network address, scaled to cover the widget. While
// it loads, and when there is no address or the image cannot be loaded, the
// widget shows its fallback: a flat colour with a centred icon.
class NetworkImage : public QWidget
{
    Q_OBJECT
public:
    struct Fallback
    {
        QColor background;
        QString icon;      // Material icon name
        QColor iconColor;
        int iconSize = 64;
    };

    explicit NetworkImage(Fallback fallback, QWidget *parent = nullptr);
    ~NetworkImage() override;

    // An empty address shows the fallback without a request.
    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }
    bool isLoading() const { return m_reply != nullptr; }

Q_SIGNALS:
    // The load ended, with or without an image.
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _onFinished();

    Fallback m_fallback;
    QString m_url;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};
