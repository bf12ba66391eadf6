#pragma once

#include <QString>

#include <exception>
#include <functional>

// The console log of the sale service. Only warnings and errors reach the
// console, each as one framed block; info events are dropped. No operation
// ever throws, whatever happens while writing.
class AppLogger
{
public:
    // Receives each console line, without its line break.
    using LineWriter = std::function<void(const QString &line)>;

    AppLogger() = delete;

    static void warning(const QString &message);
    static void error(const QString &message, std::exception_ptr error = nullptr);
    static void error(const QString &message, const std::exception &error);
    static void payment(const QString &message, double amount);
    static void apiRequest(const QString &method, const QString &path);
    static void apiResponse(const QString &path, int statusCode);
    static void apiError(const QString &path, const std::exception &error);
    static void apiError(const QString &path, std::exception_ptr error);

    // Sends the lines elsewhere (tests) and restarts the elapsed time; an
    // empty writer restores the standard output.
    static void setLineWriter(LineWriter writer);
};
