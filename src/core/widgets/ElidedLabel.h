#pragma once

#include <QLabel>

// One line of plain text cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr) : ElidedLabel(QString(), parent) {}
    ElidedLabel(const QString &text, QWidget *parent);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
