/*
 * Keeps a vertical layout in step with a list of keys. setKeys makes repeated keys unique, then
 * drops widgets whose key is gone and schedules their deletion. It updates kept widgets and
 * creates new ones through the delegate, and reorders the layout only when the key order changed.
 * widgets() reads them back in key order.
 */
#include "core/widgets/KeyedColumn.h"

#include <QSet>
#include <QVBoxLayout>

KeyedColumn::KeyedColumn(Delegate delegate, int spacing, QWidget *parent)
    : QWidget(parent), m_delegate(std::move(delegate))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    // The trailing stretch keeps rows packed at the top, and insertWidget puts each row before it.
    m_column->addStretch();
}

void KeyedColumn::setKeys(const QStringList &givenKeys)
{
    // A repeated key gets a widget of its own.
    QStringList keys;
    keys.reserve(givenKeys.size());
    QHash<QString, int> seen;
    for (const QString &key : givenKeys) {
        // For example, keys a, b, a become a, b and a + '\x1f' + "1", so the second a gets a
        // widget of its own.
        const int repeat = seen[key]++;
        keys.append(repeat == 0 ? key : key + QLatin1Char('\x1f') + QString::number(repeat));
    }
    const QSet<QString> wanted(keys.begin(), keys.end());
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        QWidget *gone = it.value();
        if (m_delegate.discard)
            m_delegate.discard(gone);
        m_column->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
        it = m_widgets.erase(it);
    }
    for (int i = 0; i < keys.size(); ++i) {
        if (QWidget *kept = m_widgets.value(keys.at(i)))
            m_delegate.update(kept, i);
        else
            m_widgets.insert(keys.at(i), m_delegate.create(i, this));
    }
    // With the same key list every widget already sits at its index and is shown.
    if (keys == m_keys)
        return;
    for (int i = 0; i < keys.size(); ++i) {
        QWidget *widget = m_widgets.value(keys.at(i));
        if (m_column->indexOf(widget) != i) {
            m_column->removeWidget(widget);
            m_column->insertWidget(i, widget);
        }
        widget->show();
    }
    m_keys = keys;
}

QList<QWidget *> KeyedColumn::widgets() const
{
    QList<QWidget *> widgets;
    widgets.reserve(m_keys.size());
    for (const QString &key : m_keys)
        widgets.append(m_widgets.value(key));
    return widgets;
}
