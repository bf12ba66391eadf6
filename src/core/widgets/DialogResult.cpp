/*
 * Wraps a dialog's finished signal in a C++20 awaiter, so that a QCoro task can co_await the
 * dialog's result code.
 */
#include "core/widgets/DialogResult.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace {

class DialogFinished
{
public:
    explicit DialogFinished(QDialog *dialog) : m_dialog(dialog) {}

    // A null QPointer means the dialog is already gone, so the task does not suspend and resumes
    // at once with the Rejected default.
    bool await_ready() const noexcept { return !m_dialog; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // The shared flag lets only the first of the two connections resume the coroutine; the
        // other then returns without touching the handle.
        auto done = std::make_shared<bool>(false);
        QObject::connect(m_dialog, &QDialog::finished, m_dialog, [this, handle, done](int result) {
            if (*done)
                return;
            *done = true;
            m_result = result;
            handle.resume();
        });
        QObject::connect(m_dialog, &QObject::destroyed, qApp, [handle, done] {
            if (*done)
                return;
            *done = true;
            // The resume is queued so that it runs after the destruction has finished, not inside
            // the destroyed signal.
            QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }

    int await_resume() const noexcept { return m_result; }

private:
    QPointer<QDialog> m_dialog;
    int m_result = QDialog::Rejected;
};

} // namespace

QCoro::Task<int> dialogResult(QDialog *dialog)
{
    co_return co_await DialogFinished(dialog);
}
