#pragma once

#include "core/utils/ErrorLoggingService.h"

#include <QWidget>

class QDialog;

// The full-screen page shown in place of a page whose build failed.
class ErrorBoundaryWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorBoundaryWidget(FrameworkErrorDetails details, QWidget *parent = nullptr);

    const FrameworkErrorDetails &details() const { return m_details; }
    // The open "Error Details" dialog, if any.
    QDialog *detailsDialog() const { return m_dialog; }

private:
    void _goHome();
    void _showDetails();

    FrameworkErrorDetails m_details;
    QDialog *m_dialog = nullptr;
};
