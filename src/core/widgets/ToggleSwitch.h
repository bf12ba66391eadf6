#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a sliding white thumb, the track in
// the active colour while on.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QColor activeColor, QWidget *parent = nullptr);

    QColor activeColor() const { return m_activeColor; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_activeColor;
};
