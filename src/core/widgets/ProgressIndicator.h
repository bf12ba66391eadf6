#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning arc: the busy indicator of a page, a dialog or a button.
// It turns only while it is shown.
class ProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressIndicator(int diameter = 36, QColor color = {}, QWidget *parent = nullptr);

    // A page-filling holder with the indicator in its centre.
    static QWidget *centred(QWidget *parent = nullptr, int diameter = 36);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QTimer *m_timer = nullptr;
    int m_angle = 0;
};
