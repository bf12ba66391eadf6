/*
 * Attaches a small filter object, parented to the page so it goes with it, that calls back on each
 * non-spontaneous Show after the first.
 */
#include "core/widgets/ShownAgain.h"

#include <QEvent>
#include <QWidget>

namespace {

class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget *page, std::function<void()> onShownAgain)
        : QObject(page), m_onShownAgain(std::move(onShownAgain)), m_shown(page->isVisible())
    {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous()) {
            if (m_shown)
                m_onShownAgain();
            m_shown = true;
        }
        // Returning false lets the Show reach the page as usual.
        return false;
    }

private:
    std::function<void()> m_onShownAgain;
    bool m_shown;
};

} // namespace

void ShownAgain::watch(QWidget *page, std::function<void()> onShownAgain)
{
    new ShowWatch(page, std::move(onShownAgain));
}
