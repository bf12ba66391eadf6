#pragma once

#include <QWidget>

class LazyListView;

// Room at the foot of a scrolled page for the buttons floating over it, so
// that the page's last field or figure can scroll clear of them. The room is
// the band the floating widget covers, from its top to the bottom edge of the
// page it floats over (its parent); it follows the widget as it grows, shrinks
// or moves (a notice shown above a button) and is nothing while it is hidden.
//
//   column->addWidget(new FloatingButtonRoom(buttons));  // a page column's last item
//   FloatingButtonRoom::reserveIn(list, buttons);        // a LazyListView's foot
class FloatingButtonRoom : public QWidget
{
    Q_OBJECT
public:
    // A spacer as tall as the room.
    explicit FloatingButtonRoom(QWidget *floating, QWidget *parent = nullptr);

    // Keeps the list's bottom margin at its present value plus the room.
    static void reserveIn(LazyListView *list, QWidget *floating);

    // The band the floating widget covers at the foot of its parent.
    static int roomFor(const QWidget *floating);
};
