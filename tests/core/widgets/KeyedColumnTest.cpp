/*
 * These tests check that KeyedColumn keeps one widget per key across setKeys calls: it reuses kept
 * keys, drops gone ones later and gives repeated keys separate widgets. LabelColumn wraps it with
 * create, update and discard callbacks that read the current item text. It also counts creations
 * and discards, so the tests can tell reuse from rebuilding.
 */
#include "core/widgets/KeyedColumn.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

// A column of labels showing "key=value" items, counting what it creates,
// updates and discards.
class LabelColumn
{
public:
    LabelColumn()
        : column({.create = [this](int index, QWidget *parent) -> QWidget * {
                      ++created;
                      return new QLabel(items.at(index), parent);
                  },
                  .update = [this](QWidget *widget, int index) { static_cast<QLabel *>(widget)->setText(items.at(index)); },
                  .discard = [this](QWidget *) { ++discarded; }},
                 0)
    {
    }

    void show(const QStringList &shown)
    {
        // items is replaced before setKeys because the callbacks that setKeys invokes read it.
        items = shown;
        QStringList keys;
        for (const QString &item : shown)
            keys << item.section(QLatin1Char('='), 0, 0);
        column.setKeys(keys);
    }

    QStringList texts() const
    {
        QStringList texts;
        for (QWidget *widget : column.widgets())
            texts << static_cast<QLabel *>(widget)->text();
        return texts;
    }

    QStringList items;
    int created = 0;
    int discarded = 0;
    KeyedColumn column;
};

class KeyedColumnTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsTheWidgetsOfKeptKeys()
    {
        LabelColumn labels;
        labels.show({"a=1", "b=1", "c=1"});
        QWidget *b = labels.column.widgetFor(QStringLiteral("b"));
        labels.show({"a=1", "b=2", "c=1"});
        // Changing b's value from 1 to 2 goes through update, so no fourth widget is created.
        QCOMPARE(labels.created, 3);
        QCOMPARE(labels.column.widgetFor(QStringLiteral("b")), b);
        QCOMPARE(labels.texts(), (QStringList{"a=1", "b=2", "c=1"}));
    }

    void dropsGoneKeysLaterAndFollowsTheNewOrder()
    {
        LabelColumn labels;
        labels.show({"a=1", "b=1", "c=1"});
        QPointer<QWidget> b = labels.column.widgetFor(QStringLiteral("b"));
        labels.show({"c=1", "d=1", "a=1"});
        QCOMPARE(labels.discarded, 1);
        QVERIFY(b && b->isHidden()); // still alive: its own signal may have led here
        QCOMPARE(labels.texts(), (QStringList{"c=1", "d=1", "a=1"}));
        // QTRY waits for the deferred deletion that finally clears the QPointer.
        QTRY_VERIFY(!b);
    }

    void repeatedKeysGetWidgetsOfTheirOwn()
    {
        LabelColumn labels;
        labels.show({"a=1", "a=2", "b=1"});
        QCOMPARE(labels.texts(), (QStringList{"a=1", "a=2", "b=1"}));
        // With a repeated key, widgetFor is expected to return the widget of its first occurrence.
        QCOMPARE(static_cast<QLabel *>(labels.column.widgetFor(QStringLiteral("a")))->text(), QStringLiteral("a=1"));
        labels.show({"a=1", "b=1"});
        QCOMPARE(labels.texts(), (QStringList{"a=1", "b=1"}));
        // Dropping the second "a" discards exactly one widget and keeps the first.
        QCOMPARE(labels.discarded, 1);
    }
};

TESOKA_TEST(KeyedColumnTest);
#include "KeyedColumnTest.moc"
