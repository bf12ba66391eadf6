/*
 * Provides sign-in reply JSON for one user and one shop, parsed from raw string literals and
 * shared by the session tests. The values mix nulls, decimals given as text, one coordinate as a
 * number and one as text, timestamps with Z, with offsets, with fractions or with no zone, and an
 * unknown member. Model reading, defaults and round trips therefore meet each of these forms.
 */
#pragma once

#include "core/utils/Json.h"

// A user and a shop as the backend's sign-in reply carries them.
inline Json replyUserJson()
{
    // last_login has a +03:00 offset, and the model test expects it as 05:00 UTC. last_seen has no
    // zone and reads as local time. extra_member does not appear in the written key order.
    return Json::parse(R"({
        "id": "7d1c2f4e-0b7a-4c55-9a51-2f0e6c1d9b30", "username": "ann", "email": "ann@shop.example",
        "first_name": "Ann", "last_name": "Lee", "phone": "+256700000001", "avatar": null,
        "address": "Plot 4", "shop_id": "s-1", "shop_name": "Corner Shop", "shop_branch": "Main",
        "role": "cashier", "is_active": true, "is_staff": false, "is_online": true,
        "can_add_stock": true, "can_edit_stock": false, "can_delete_stock": true, "can_manage_stock": false,
        "can_view_reports": true, "can_manage_users": false, "can_manage_expenses": true,
        "can_give_discount": true, "can_manage_customers": false, "can_manage_products": true,
        "can_void_sales": true, "max_discount_percentage": "12.50",
        "date_joined": "2024-01-15T10:30:00.123456Z", "last_login": "2024-03-01T08:00:00+03:00",
        "last_seen": "2024-03-02T09:15:00", "updated_at": null, "extra_member": [1, 2]
    })");
}

inline Json replyShopJson()
{
    // latitude is text and longitude a number, yet both read into doubles. region maps to
    // regionId, and updated_at carries a half-second fraction and a +01:00 offset.
    return Json::parse(R"({
        "id": "s-1", "name": "Corner Shop", "code": "CS01", "description": null, "phone": "+256700000000",
        "email": "shop@shop.example", "address": "Plot 4", "city": "Kampala", "country": "Uganda",
        "business_type": "retail", "tax_number": "T-1", "registration_number": null, "currency": "UGX",
        "tax_rate": "18.00", "latitude": "0.3476", "longitude": 32.5825, "region": "r-9",
        "region_name": "Central", "location_updated_at": "2024-02-10T12:00:00Z",
        "location_update_requested": true, "is_active": true, "created_at": "2023-12-01T00:00:00Z",
        "updated_at": "2024-02-10T12:00:00.5+01:00"
    })");
}
