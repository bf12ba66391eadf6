/*
 * Prices a basket line and converts it to a sale line and to and from the saved-basket JSON; the
 * keys the writer sets are the ones fromJsonWithProduct reads back.
 */
#include "features/sale/models/CartItem.h"

#include "core/utils/Exceptions.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

namespace pos {

double CartItem::discountAmount() const
{
    // Example: price 12.5, quantity 4 and discount 10 give 12.5 × 4 × 10 / 100 = 5.
    return unitPrice * quantity * discount / 100;
}

double CartItem::total() const
{
    const double gross = unitPrice * quantity;
    // The same line gives 50 − 0.1 × 50 = 45, the gross less discountAmount.
    return gross - discount / 100 * gross;
}

SaleItemModel CartItem::toSaleItemModel() const
{
    SaleItemModel line;
    line.productId = product.id;
    line.productName = product.name;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.costPrice = 0.0;
    line.subtotal = quantity * unitPrice;
    line.discount = discount;
    line.discountAmount = discountAmount();
    line.total = total();
    line.productImage = product.imageUrl;
    line.productSku = product.productCode;
    return line;
}

CartItem CartItem::copyWith(std::optional<qint64> newQuantity, std::optional<double> newUnitPrice) const
{
    CartItem copy = *this;
    // An empty optional keeps the current value.
    copy.quantity = newQuantity.value_or(quantity);
    copy.unitPrice = newUnitPrice.value_or(unitPrice);
    return copy;
}

Json CartItem::toJsonForPersistence() const
{
    Json json = Json::object();
    json["product"] = product.toJson();
    json["quantity"] = quantity;
    json["unit_price"] = unitPrice;
    json["discount"] = discount;
    return json;
}

CartItem CartItem::fromJsonWithProduct(const Json &json)
{
    RecordReader::requireObject(json);
    // Checked first so that a null or missing quantity throws instead of reading as the fallback
    // 0.
    if (json::isNullOrMissing(json, "quantity"))
        throw FormatException(QStringLiteral("Expected an integer for \"quantity\""));
    CartItem item;
    // The product member must be an object before the product reader sees it.
    item.product = ProductModel::fromJson(RecordReader::requireObject(json::member(json, "product")));
    item.quantity = RecordReader::integerOr(json, "quantity", 0);
    item.unitPrice = SaleFields::requireNumber(json, "unit_price");
    item.discount = SaleFields::numberOr(json, "discount", 0.0);
    return item;
}

} // namespace pos
