#pragma once

#include <exception>

class QWidget;

// A write the offline queue kept for a later replay is a deferred success:
// the screen shows the kept text alone (no "Failed to ..." prefix) in the
// warning colour and goes on as after a success (a dialog or form closes, a
// form clears), so the write is never pressed, and sent, twice.
//
//   } catch (...) {
//       if (!self)
//           co_return;
//       if (KeptWrite::showIfKept(this, std::current_exception()))
//           dialog->done(1);      // as after a success
//       else
//           SnackBar::error(this, "Failed to ...: " + getErrorMessage(std::current_exception()));
//   }
namespace KeptWrite {

// True when the failure is a write the offline queue kept.
bool isKept(const std::exception &error);
bool isKept(std::exception_ptr error);

// Shows a kept write's text in the warning colour on the window of `context`
// and answers true; answers false and shows nothing for any other failure.
bool showIfKept(QWidget *context, std::exception_ptr error);
bool showIfKept(QWidget *context, const std::exception &error);

} // namespace KeptWrite
