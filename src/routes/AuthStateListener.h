#pragma once

#include <QObject>

class ProviderContainer;

// Tells its listeners (the router) of every change of the sign-in state.
class AuthStateListener : public QObject
{
    Q_OBJECT
public:
    // Starts listening to authProvider at once.
    explicit AuthStateListener(ProviderContainer &ref, QObject *parent = nullptr);

Q_SIGNALS:
    void changed();
};
