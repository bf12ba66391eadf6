#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A column of widgets, one per keyed item, updated in place: setKeys keeps
// the widgets of the keys still there (updating each), makes widgets for new
// keys and drops the rest. A long list whose one item changed costs one
// update, and a widget whose own signal led to the change is not deleted
// under it (dropped widgets go later).
class KeyedColumn : public QWidget
{
    Q_OBJECT
public:
    struct Delegate
    {
        std::function<QWidget *(int index, QWidget *parent)> create;
        std::function<void(QWidget *widget, int index)> update;  // a kept widget, its item maybe changed
        std::function<void(QWidget *widget)> discard{};          // before a widget goes; may be empty
    };

    KeyedColumn(Delegate delegate, int spacing, QWidget *parent = nullptr);

    // The items' keys in order; item i is the one the delegate is given index i
    // for. A repeated key gets a widget of its own; widgetFor finds the first.
    void setKeys(const QStringList &keys);
    QWidget *widgetFor(const QString &key) const { return m_widgets.value(key); }
    // The widgets in order.
    QList<QWidget *> widgets() const;

private:
    Delegate m_delegate;
    QVBoxLayout *m_column = nullptr;
    QHash<QString, QWidget *> m_widgets;
    QStringList m_keys;
};
