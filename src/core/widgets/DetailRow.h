#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One row of a record's detail dialog: an icon, the label followed by ": "
// in grey, and the value in semi-bold, in its own colour when given.
class DetailRow : public QWidget
{
    Q_OBJECT
public:
    DetailRow(const QString &icon, const QString &label, const QString &value, QColor valueColor = {},
              QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString value() const;
    QColor valueColor() const { return m_valueColor; }

private:
    QString m_label;
    QColor m_valueColor;
    QLabel *m_value = nullptr;
};
