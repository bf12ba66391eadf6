#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QWidget>

// Whether a page scrolled to its end shows a field or figure clear of the
// buttons floating over it, both taken in window coordinates.
namespace floating_cover {

inline QRect inWindow(const QWidget *widget)
{
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

inline QString describe(const QRect &rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The scrolling page whose content holds the widget.
inline QAbstractScrollArea *pageOf(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        if (area && area->viewport()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

// Scrolls the page to its end and finds the shown widget of that name in it:
// empty when it lies wholly in the page's view and clear of `floating`, else
// what is wrong.
inline QString atEnd(QAbstractScrollArea *page, const QString &name, const QWidget *floating)
{
    QScrollBar *bar = page->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QWidget *shown = nullptr;
    for (const QWidget *candidate : page->findChildren<QWidget *>(name)) {
        if (candidate->isVisible())
            shown = candidate;
    }
    if (!shown)
        return name + QStringLiteral(" is not shown");
    const QRect field = inWindow(shown);
    const QRect view = inWindow(page->viewport());
    if (!view.contains(field))
        return QStringLiteral("%1 at %2 is outside the view %3").arg(name, describe(field), describe(view));
    const QRect cover = inWindow(floating);
    if (field.intersects(cover))
        return QStringLiteral("%1 at %2 is under the floating buttons at %3").arg(name, describe(field), describe(cover));
    return {};
}

} // namespace floating_cover
