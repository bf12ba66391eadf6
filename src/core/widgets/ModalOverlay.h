#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// A modal layer over a whole window: a dim scrim that takes every click and
// key under it, holding one panel at the centre or along the bottom (a
// sheet). It opens without a nested event loop; callers await answer() or
// connect to finished().
//
//   auto *overlay = new ModalOverlay(this, panel);
//   overlay->open();
//   const int answer = co_await overlay->answer();
//   if (!self) co_return;
class ModalOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Placement { center, bottom };
    static constexpr int noAnswer = -1; // dismissed, or the window went away

    // The overlay belongs to context's window and takes the panel.
    ModalOverlay(QWidget *context, QWidget *panel, Placement placement = Placement::center);
    ~ModalOverlay() override;

    // A click on the scrim closes it with noAnswer (default on).
    void setBarrierDismissible(bool dismissible) { m_barrierDismissible = dismissible; }
    // Escape closes it with noAnswer (default on).
    void setEscapeDismissible(bool dismissible) { m_escapeDismissible = dismissible; }
    // Centre: the panel's width (its height follows its content).
    void setPanelWidth(int width);
    // Bottom: the share of the window's height the panel takes.
    void setPanelHeightFactor(qreal factor);

    void open();
    // Closes with the answer (once) and deletes itself later.
    void done(int result);

    QWidget *panel() const { return m_panel; }
    bool isFinished() const { return m_finished; }
    int result() const { return m_result; }
    // The answer once given.
    QCoro::Task<int> answer();

    // The overlays open on context's window, the topmost last.
    static QList<ModalOverlay *> openOverlays(QWidget *context);
    // Closes every overlay open on context's window with noAnswer, the topmost first.
    static void dismissAll(QWidget *context);

Q_SIGNALS:
    void finished(int result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _place();

    QWidget *m_panel;
    QPointer<QWidget> m_previousFocus;
    Placement m_placement;
    int m_panelWidth = 400;
    qreal m_heightFactor = 0.8;
    bool m_barrierDismissible = true;
    bool m_escapeDismissible = true;
    bool m_finished = false;
    int m_result = noAnswer;
};
