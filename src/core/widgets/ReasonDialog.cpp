/*
 * Builds an AppDialog with a sentence and a reason field, awaits its answer, and returns the
 * trimmed reason only when the confirm action closed it with 1.
 */
#include "core/widgets/ReasonDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ReasonDialog {

QCoro::Task<std::optional<QString>> ask(QWidget *context, Texts texts)
{
    auto *dialog = new AppDialog(context, {.title = texts.title,
                                           .icon = texts.icon,
                                           .iconColor = AppColors::error,
                                           .width = 440});
    QLabel *sentence = WidgetKit::plainLabel(texts.message);
    sentence->setWordWrap(true);
    sentence->setFont(AppTypography::bodyMedium().font());
    dialog->body()->addWidget(sentence);
    auto *reason = new CustomInput({.label = QObject::tr("Reason for voiding")});
    reason->setObjectName(QStringLiteral("reasonInput"));
    dialog->body()->addWidget(reason);

    // Shared so the confirm lambda can hand the trimmed text to the coroutine after the dialog
    // ends.
    auto trimmed = std::make_shared<QString>();
    dialog->addAction(texts.cancelLabel, 0);
    // The guard makes a confirm arriving after the dialog is deleted do nothing.
    QPointer<AppDialog> guard(dialog);
    dialog->addAction(
        texts.confirmLabel,
        [guard, reason, trimmed] {
            if (!guard)
                return;
            *trimmed = reason->text().trimmed();
            // A blank or all-space reason leaves the dialog open; only a non-empty one ends it
            // with 1.
            if (!trimmed->isEmpty())
                guard->done(1);
        },
        ButtonVariant::danger);
    dialog->open();
    reason->editor()->setFocus(Qt::OtherFocusReason);
    const int answer = co_await dialog->answer();
    // Any answer other than 1, the cancel action's 0 included, yields no reason.
    if (answer != 1)
        co_return std::nullopt;
    co_return *trimmed;
}

} // namespace ReasonDialog
