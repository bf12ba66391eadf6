/*
 * The view switching behind ReportValueBody::show. The constructor puts the progress indicator
 * into the stack, the error view joins it on the first failure, and setContent swaps in each built
 * report. _viewFor chooses the view, and the _show helpers only change the current widget.
 * setContent takes m_pendingSource, which show sets just before it returns a report, as the source
 * of the new content, so setContent must follow that show call.
 */
#include "features/reports/screens/ReportValueBody.h"

#include "core/utils/ErrorMessages.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ProgressIndicator.h"

#include <QStackedLayout>

ReportValueBody::ReportValueBody(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    m_stack = new QStackedLayout(this);
    m_progress = ProgressIndicator::centred(this);
    m_progress->setObjectName(QStringLiteral("reportProgress"));
    m_stack->addWidget(m_progress);
}

// A loading value that still holds an earlier error keeps the error view rather than flashing
// progress. Either kind of failure turns into progress instead when progressOnAuthError is set and
// isAuthError accepts the error.
ReportValueBody::View ReportValueBody::_viewFor(bool loading, bool failed, bool hasValue, std::exception_ptr error) const
{
    // While loading, error() is the failure shown before the refetch.
    if (failed || (loading && error))
        return m_options.progressOnAuthError && isAuthError(error) ? View::Progress : View::Error;
    return hasValue ? View::Data : View::Progress;
}

void ReportValueBody::_showProgress()
{
    m_stack->setCurrentWidget(m_progress);
}

void ReportValueBody::_showError(std::exception_ptr error)
{
    if (!m_error) {
        // Built on the first failure: most report bodies never show one.
        m_error = new ErrorView({.title = m_options.errorTitle, .onRetry = m_options.onRetry}, this);
        m_error->setObjectName(QStringLiteral("reportError"));
        m_stack->addWidget(m_error);
    }
    // A screen's own errorText takes precedence over the generic message.
    m_error->setMessage(m_options.errorText ? m_options.errorText(error) : getErrorMessage(error));
    m_stack->setCurrentWidget(m_error);
}

void ReportValueBody::_showContent()
{
    m_stack->setCurrentWidget(m_content);
}

void ReportValueBody::setContent(QWidget *content)
{
    if (m_content) {
        // The old report leaves the stack and is hidden at once. Deletion waits for the event
        // loop, so a call still running inside it can finish.
        m_stack->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    // Recording the source lets a later refetch of the same holder keep this content on screen.
    m_source = m_pendingSource;
    m_stack->addWidget(content);
    _showContent();
}

QWidget *ReportValueBody::shownView() const
{
    return m_stack->currentWidget();
}
