#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// A dialog asking why a record is voided: a sentence, the field "Reason for
// voiding" (focused), a cancel and a red confirm button. Confirming with a
// blank reason does nothing; the answer is the trimmed reason, or nothing
// when the dialog was cancelled or dismissed.
namespace ReasonDialog {

struct Texts
{
    QString title;
    QString message;
    QString cancelLabel;
    QString confirmLabel;
    QString icon{}; // Material icon before the title; empty: none
};

QCoro::Task<std::optional<QString>> ask(QWidget *context, Texts texts);

} // namespace ReasonDialog
