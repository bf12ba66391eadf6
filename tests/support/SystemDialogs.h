#pragma once

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

// The platform's dialogs as the user meets them: they have no widget parent,
// so they are found among the top-level windows, and they are answered with
// keys and clicks, from the event loop as in the app.
namespace system_dialogs {

// The shown dialog of that class, if any.
template<class Dialog>
Dialog *shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The text of the file dialog's name field.
inline QString fileName(QFileDialog *dialog)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return field ? field->text() : QString();
}

// Puts the path in the file dialog's name field and presses Return (set, not
// typed: typing an existing name opens the completer, which takes the Return).
inline void chooseFile(QFileDialog *dialog, const QString &path)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field)
        qFatal("the file dialog has no name field: a native dialog?");
    field->setText(path);
    QTest::keyClick(field, Qt::Key_Return);
}

// Clicks the dialog's button of that role.
inline void click(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    for (auto *box : dialog->findChildren<QDialogButtonBox *>()) {
        if (QPushButton *button = box->button(which); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    qFatal("the dialog has no such button");
}

// Runs task and keeps its value in `into` when it ends; a test waits for it
// with QTRY_*, so the deferred deletions run as they do in the app.
template<class T>
QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T> &into)
{
    into = co_await std::move(task);
}

} // namespace system_dialogs
