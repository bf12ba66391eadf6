#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A filled circle with the first letter of a name in upper case ("?" for an
// empty name). Its object name is "avatar" and its "letter" property the
// letter shown.
class InitialAvatar : public QWidget
{
    Q_OBJECT
public:
    InitialAvatar(int diameter, QWidget *parent = nullptr);

    void setName(const QString &name, const QColor &letter, const QColor &fill);
    QString letter() const { return m_letter; }

    // The name's first letter in upper case, "?" when the name is empty.
    static QString initialOf(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letter;
    QColor m_letterColor;
    QColor m_fill;
};
