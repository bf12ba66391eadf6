#pragma once

#include "core/state/AsyncValue.h"
#include "core/widgets/ErrorView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QStackedLayout;

// The body of a report screen over one cached report value: the progress
// indicator on a key's first fetch, and by default also for a failure that
// reads as a rejected sign-in (the sign-in screen takes over); the error view with the
// screen's title, the failure's text and "Retry" for other failures; the
// report itself otherwise. While a key is fetched again the view shown before
// (the report or the error) stays until the answer.
//
//   if (const auto *report = m_body->show(holder.value(), &holder))
//       m_body->setContent(_buildReport(*report));
class ReportValueBody : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString errorTitle{};
        // The error view's text; empty: getErrorMessage of the failure.
        std::function<QString(std::exception_ptr)> errorText{};
        std::function<void()> onRetry{};
        // False: a failure that reads as a rejected sign-in shows the error
        // view like any other.
        bool progressOnAuthError = true;
    };

    explicit ReportValueBody(Options options, QWidget *parent = nullptr);

    // Shows what the value calls for. Gives the report when the content must
    // be built anew (setContent next): not while a value already shown is
    // fetched again. `source` names the value (its holder), so a new key's
    // report is always built.
    template<class T>
    const T *show(const AsyncValue<T> &value, const void *source)
    {
        switch (_viewFor(value.isLoading(), value.hasError(), value.hasValue(), value.error())) {
        case View::Progress:
            _showProgress();
            return nullptr;
        case View::Error:
            _showError(value.error());
            return nullptr;
        case View::Data:
            break;
        }
        if (value.isLoading() && m_content && source == m_source) {
            _showContent();
            return nullptr;
        }
        m_pendingSource = source;
        return &value.value();
    }

    // Replaces the shown report with content (the old one is deleted later).
    void setContent(QWidget *content);

    QWidget *shownView() const;
    QWidget *progressView() const { return m_progress; }
    // The error view, once a failure has been shown.
    ErrorView *errorView() const { return m_error; }
    QWidget *content() const { return m_content; }

private:
    enum class View { Progress, Error, Data };
    View _viewFor(bool loading, bool failed, bool hasValue, std::exception_ptr error) const;
    void _showProgress();
    void _showError(std::exception_ptr error);
    void _showContent();

    Options m_options;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    ErrorView *m_error = nullptr;
    QPointer<QWidget> m_content;
    const void *m_source = nullptr;
    const void *m_pendingSource = nullptr;
};
