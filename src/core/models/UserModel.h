#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A member of staff as the backend describes it: identity, contact, shop,
// role and permission flags. Immutable value; equal when every field is.
class UserModel
{
public:
    QString id;
    QString username;
    QString email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> avatar;
    std::optional<QString> address;
    QString shopId;
    std::optional<QString> shopName;
    std::optional<QString> shopBranch;
    QString role;
    bool isActive = true;
    bool isStaff = false;
    bool isOnline = false;
    bool canAddStock = false;
    bool canEditStock = false;
    bool canDeleteStock = false;
    bool canManageStock = false;
    bool canViewReports = false;
    bool canManageUsers = false;
    bool canManageExpenses = false;
    bool canGiveDiscount = false;
    bool canManageCustomers = false;
    bool canManageProducts = false;
    bool canVoidSales = false;
    double maxDiscountPercentage = 0.0;
    std::optional<QDateTime> dateJoined;
    std::optional<QDateTime> lastLogin;
    std::optional<QDateTime> lastSeen;
    std::optional<QDateTime> updatedAt;

    // Throws FormatException when a member has the wrong type or a required
    // one ("id", "username", "role") is missing.
    static UserModel fromJson(const Json &json);
    Json toJson() const;

    bool isAdmin() const;
    // A manager, or an admin.
    bool isManager() const;
    bool isCashier() const;
    bool canAccessInventory() const;
    bool canAccessExpenses() const;
    bool canAccessSuppliers() const;
    bool canAccessReports() const;
    // A cashier with neither inventory nor report rights.
    bool salesOnlyAccess() const;

    // "First Last" trimmed, or the username when both names are empty.
    QString fullName() const;
    QString initials() const;

    QString toString() const;

    friend bool operator==(const UserModel &a, const UserModel &b);
};

size_t qHash(const UserModel &user, size_t seed = 0);
