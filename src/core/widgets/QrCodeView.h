#pragma once

#include "core/utils/QrCode.h"

#include <QWidget>

// The QR code of a text on white, with a quiet margin around it.
class QrCodeView : public QWidget
{
    Q_OBJECT
public:
    QrCodeView(const QString &data, int size, int margin, QWidget *parent = nullptr);

    QString data() const { return m_data; }
    const QrCode &code() const { return m_code; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_data;
    QrCode m_code;
    int m_margin;
};
