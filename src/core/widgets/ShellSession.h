#pragma once

#include "core/models/UserModel.h"

#include <QObject>

#include <optional>

// The session as the desktop shell shows it: the signed-in user, and a
// change signal on every change of the session. The app gives the shell an
// implementation over its session holder, so the shell depends on no feature.
class ShellSession : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The signed-in user; none while nobody is signed in.
    virtual std::optional<UserModel> user() const = 0;

Q_SIGNALS:
    void changed();
};
