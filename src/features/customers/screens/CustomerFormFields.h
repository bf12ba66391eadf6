#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/CustomerModel.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CustomButton;
class CustomInput;
class ToggleSwitch;

// The fields the add-customer and edit-customer forms share, in a scrolling
// page under their section titles, with the "Active" switch and the save
// button. Fields are checked together when saving, not while typing.
class CustomerFormFields : public QWidget
{
    Q_OBJECT
public:
    struct SaveButton
    {
        QString label;     // "Create Customer"
        QString busyLabel; // "Creating Customer..."
        QString icon;
    };

    CustomerFormFields(SaveButton saveButton, std::function<void()> onSave, QWidget *parent = nullptr);

    CustomInput *nameInput() const { return m_name; }
    CustomInput *emailInput() const { return m_email; }
    CustomInput *phoneInput() const { return m_phone; }
    CustomInput *addressInput() const { return m_address; }
    CustomInput *companyNameInput() const { return m_companyName; }
    CustomInput *taxNumberInput() const { return m_taxNumber; }
    CustomInput *creditLimitInput() const { return m_creditLimit; }
    CustomInput *discountInput() const { return m_discount; }
    CustomInput *notesInput() const { return m_notes; }
    ToggleSwitch *activeSwitch() const { return m_active; }
    CustomButton *saveButton() const { return m_save; }

    // Shows a stored customer; an amount of 0 (none) shows as an empty field.
    void fill(const CustomerModel &customer);

    // Checks every field; on a failure the messages show under the fields
    // with the red "Please fix the errors in the form".
    bool validate();

    // The body of a save: "name" and "is_active", then each field that is not
    // empty as typed (texts trimmed, amounts as numbers). Given the customer
    // the form was filled from, a field that showed a value then and is empty
    // now is sent cleared ("" for a text, 0 for an amount).
    Json requestBody(const std::optional<CustomerModel> &loaded = std::nullopt) const;

    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);
    // A form that may not save has its button disabled (on at first).
    void setSaveEnabled(bool enabled);

private:
    QWidget *_buildForm();

    SaveButton m_saveTexts;
    std::function<void()> m_onSave;
    bool m_saving = false;
    CustomInput *m_name = nullptr;
    CustomInput *m_email = nullptr;
    CustomInput *m_phone = nullptr;
    CustomInput *m_address = nullptr;
    CustomInput *m_companyName = nullptr;
    CustomInput *m_taxNumber = nullptr;
    CustomInput *m_creditLimit = nullptr;
    CustomInput *m_discount = nullptr;
    CustomInput *m_notes = nullptr;
    ToggleSwitch *m_active = nullptr;
    CustomButton *m_save = nullptr;
};
