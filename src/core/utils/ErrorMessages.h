#pragma once

#include <QString>

#include <exception>

// The one line of text a screen shows for any failure. Never throws.
QString getErrorMessage(const std::exception &error);
QString getErrorMessage(std::exception_ptr error);
// The reading of a failure's text form alone (a message already made, or the
// text of something that is not an exception).
QString getErrorMessage(const QString &errorText);

// True when the failure reads as a rejected or expired sign-in. Never throws.
bool isAuthError(const std::exception &error);
bool isAuthError(std::exception_ptr error);
bool isAuthError(const QString &errorText);

// The text of a reply or record that could not be read.
QString formatErrorMessage();
