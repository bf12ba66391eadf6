#pragma once

#include "core/utils/Exceptions.h"

// An operation the client refuses without asking the backend.
class UnsupportedOperation : public AppException
{
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("Unsupported operation: ") + message(); }
};
