#pragma once

#include "core/theme/AppColors.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

// A short message floating at the bottom of a window that hides itself after
// a while or when clicked. A window shows one at a time: a new message
// replaces the one shown. It belongs to the window, so a screen may show it
// and close itself at once.
//
//   SnackBar::error(this, getErrorMessage(e));
//   SnackBar::success(this, name + " created successfully");
//   SnackBar::showMessage(this, "Transaction created");            // default colours
//   SnackBar::showMessage(this, text, AppTheme::primaryColor, 3000); // orange, 3 s
class SnackBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultDurationMs = 4000;
    static constexpr QColor defaultBackground = AppColors::snackBarFill;

    // Shows the message on the window of `context`; nullptr without a window.
    static SnackBar *showMessage(QWidget *context, const QString &message,
                                 std::optional<QColor> background = std::nullopt,
                                 int durationMs = defaultDurationMs);
    static SnackBar *error(QWidget *context, const QString &message, int durationMs = defaultDurationMs);
    static SnackBar *success(QWidget *context, const QString &message, int durationMs = defaultDurationMs);
    static SnackBar *warning(QWidget *context, const QString &message, int durationMs = defaultDurationMs);

    // Drops every later message asked for by `widget` or a widget in it: it is
    // leaving with its session, and what it would say concerns nobody there.
    static void silence(QWidget *widget);

    // The message shown on the window of `context`, if any.
    static SnackBar *current(QWidget *context);

    QString text() const;
    QColor background() const { return m_background; }
    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &message, const QColor &background, int durationMs);
    void _place();

    QLabel *m_label = nullptr;
    QColor m_background;
    bool m_dismissed = false;
};
