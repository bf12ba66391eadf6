#pragma once

#include <QFlags>
#include <QSet>
#include <QString>

struct AcceptedWrite;

// What of the shop's data one or more accepted writes changed.
struct ShopDataChange
{
    enum Kind : unsigned {
        Stock = 1u << 0,      // products and their quantities
        DayFigures = 1u << 1, // the day's figures, the low-stock count among them
        Sales = 1u << 2,
        Credit = 1u << 3,     // customers and what they owe
        Suppliers = 1u << 4,  // suppliers and their balances
        Purchases = 1u << 5,
        Cashbook = 1u << 6,   // cash-book entries and the day's cash drawer
        Expenses = 1u << 7,
    };
    Q_DECLARE_FLAGS(Kinds, Kind)

    Kinds kinds;
    // With Credit: the customers whose records changed; anyCustomer when the
    // write does not say whose (a return).
    QSet<QString> customerIds;
    bool anyCustomer = false;
    // Records deleted: their pages close, nothing is fetched for them.
    QSet<QString> removedIds;
    // Replayed from the offline queue rather than made on a screen.
    bool replayed = false;
    // A customer or product written on its own screen, which put it into the
    // shared list itself (first when new): that list is not asked again.
    bool listedByWriter = false;

    bool has(Kind kind) const { return kinds.testFlag(kind); }
    bool isEmpty() const { return !kinds; }
    // True when a customer's own record (page, credit sales) may have changed.
    bool changesCustomer(const QString &id) const;
    bool removes(const QString &id) const { return removedIds.contains(id); }
    void merge(const ShopDataChange &other);

    // What a write changes, by its method and path: nothing for the writes
    // whose screens keep their own data (categories, units, staff, orders).
    static ShopDataChange of(const AcceptedWrite &write);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ShopDataChange::Kinds)
