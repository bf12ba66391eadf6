#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A spinning arc showing that something is under way. It turns only while
// it is visible.
class BusySpinner : public QWidget
{
    Q_OBJECT
public:
    // An invalid colour draws in the primary colour.
    explicit BusySpinner(int diameter = 36, QColor color = {}, qreal strokeWidth = 3, QWidget *parent = nullptr);

    // A page-filling holder with a spinner of the primary colour in its centre.
    static QWidget *centred(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    qreal m_strokeWidth;
    QVariantAnimation *m_turn = nullptr;
};
