#pragma once

// Pieces the add-product and edit-product forms share.

#include "core/state/AsyncValue.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Validators.h"
#include "core/widgets/CustomInput.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/shared/models/CategoryModel.h"
#include "features/shared/models/UnitModel.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;
class QToolButton;
class ToggleSwitch;

namespace product_form {

// A heading above a group of fields.
QLabel *sectionHeading(const QString &text, QWidget *parent);

// A form validator as a field check.
FieldValidator fieldCheck(Validator validator);
// Required, a decimal number, and at least 0.
FieldValidator amountCheck();

// The "Pricing" heading and the cost and selling price fields side by side.
struct PriceInputs
{
    CustomInput *cost = nullptr;
    CustomInput *selling = nullptr;
};
PriceInputs addPricingSection(QVBoxLayout *column, QWidget *form);
// A stock quantity as the product service checks it: a whole number from 0
// to 1000000, so a number too large is refused before any request.
FieldValidator quantityCheck();
// Empty, or a quantity as above.
FieldValidator alertLevelCheck();
// The value of a quantity field its check accepted.
qint64 quantityOf(const QString &text);

QList<add_product_detail::ChoiceBlock::Entry> categoryEntries(const QList<CategoryModel> &categories);
QList<add_product_detail::ChoiceBlock::Entry> unitEntries(const QList<UnitModel> &units);

// Shows an asynchronous list in a block; while a refetch runs the old list stays.
template<class T, class ToEntries>
void showIn(add_product_detail::ChoiceBlock *block, const AsyncValue<QList<T>> &value,
            const std::optional<QString> &selected, ToEntries toEntries)
{
    if (value.hasError())
        block->showFailure(errorText(value.error()));
    else if (value.hasValue())
        block->showEntries(toEntries(value.value()), selected);
    else
        block->showLoading();
}

// The optional expiry date: a bordered box with "Expiry Date (Optional)"
// above "Not set" or the date as day/month/year, and a clear button while a
// date is set. A click opens the date picker on the set date (else a year
// from today), from today to 3650 days ahead.
class ExpiryDateBox : public QWidget
{
    Q_OBJECT
public:
    explicit ExpiryDateBox(QWidget *parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    void setDate(std::optional<QDate> date);
    QString text() const;
    QToolButton *clearButton() const { return m_clear; }

    QCoro::Task<> selectDate();

Q_SIGNALS:
    void dateChanged();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QDate> m_date;
    QLabel *m_value = nullptr;
    QToolButton *m_clear = nullptr;
};

// The light orange panel with the "Active" and "Featured" switches.
class ProductFlagsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ProductFlagsPanel(QWidget *parent = nullptr);

    ToggleSwitch *activeSwitch() const { return m_active; }
    ToggleSwitch *featuredSwitch() const { return m_featured; }

private:
    ToggleSwitch *m_active = nullptr;
    ToggleSwitch *m_featured = nullptr;
};

} // namespace product_form
