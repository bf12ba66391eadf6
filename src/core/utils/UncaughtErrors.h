#pragma once

#include <QCoroTask>
#include <QString>

// Runs a task without waiting for it; a failure that escapes it is recorded
// in the error log under "Uncaught zone error" and goes no further.
void runUnawaited(QCoro::Task<> task);
