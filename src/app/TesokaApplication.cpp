/*
 * Catches exceptions at the two places where they could leave Qt's code: notify for each event
 * delivery, and execGuarded for the event loop. Both log what they catch and carry on instead of
 * ending the process.
 */
#include "app/TesokaApplication.h"

#include "core/utils/ErrorLoggingService.h"

#include <QEvent>
#include <QMetaEnum>

TesokaApplication::TesokaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TesokaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The event type is named through Qt's meta-enum and falls back to its number when it has
        // no key. Example: "while handling a MouseButtonPress event for QPushButton".
        const QString type = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
        const QString context = QStringLiteral("while handling a %1 event for %2")
                                    .arg(type.isEmpty() ? QString::number(event->type()) : type,
                                         QString::fromLatin1(receiver->metaObject()->className()));
        const QString error = exceptionText(std::current_exception());
        ErrorLoggingService::instance().logFrameworkError(
            {error, std::nullopt, context, QStringLiteral("Qt Widgets"), std::nullopt});
        qCritical("Exception caught %s: %s", qPrintable(context), qPrintable(error));
        // Returning false reports the event as not handled.
        return false;
    }
}

int TesokaApplication::execGuarded()
{
    // After a logged escape the loop is entered again. Only a normal return from exec leaves this
    // loop.
    for (;;) {
        try {
            return exec();
        } catch (...) {
            ErrorLoggingService::instance().logError(exceptionText(std::current_exception()), std::nullopt,
                                                     QStringLiteral("Platform dispatcher error"));
        }
    }
}
