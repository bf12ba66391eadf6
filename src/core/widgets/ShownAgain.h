#pragma once

#include <functional>

class QWidget;

// Calls back each time a page is shown again after it was hidden: the shell
// switching back to its branch, or the page above it on its stack closing.
// The page's first showing is its own, and a window restored from the
// taskbar (a show the system sends) is no page shown again. The watch ends
// with the page.
namespace ShownAgain {

void watch(QWidget *page, std::function<void()> onShownAgain);

} // namespace ShownAgain
