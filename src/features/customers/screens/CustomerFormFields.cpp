/*
 * Builds the shared customer form inside a scroll area and moves data between its inputs, a
 * CustomerModel and a JSON request body. The constructor calls _buildForm once, and _buildForm
 * creates every input and keeps it in a member. fill, validate, requestBody and the save-button
 * methods therefore all assume construction has finished. Optional fields get validators wrapped
 * by unlessEmpty, so an empty field passes and only typed text is checked. requestBody compares
 * the current text with the customer passed in to decide whether an emptied field is sent cleared
 * or left out, while setSaving and setSaveEnabled only touch the save button built last.
 */
#include "features/customers/screens/CustomerFormFields.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Validators.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/customers/screens/CustomerScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace customer_screens;

namespace {

// Upper bound on the form column's width; the 24-pixel margins of the surrounding row lie outside
// it.
constexpr int formMaxWidth = 880;

QLabel *sectionHeading(const QString &title, QWidget *parent)
{
    // The 12-pixel top margin adds to the column's 18-pixel spacing, so each heading stands
    // further from the field above it than fields stand from each other.
    QLabel *heading = text(title, AppTypography::titleMedium().withWeight(600), AppColors::nearBlack, parent);
    heading->setContentsMargins(0, 12, 0, 0);
    return heading;
}

// A check that runs only on a field that is not empty.
FieldValidator unlessEmpty(std::function<std::optional<QString>(const QString &)> check)
{
    // The inner check is moved into the lambda, so each returned validator owns its copy. Empty
    // text returns no error before the check runs, so "" never reaches readDecimalText or the
    // Validators functions.
    return [check = std::move(check)](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return std::nullopt;
        return check(text);
    };
}

FieldValidator creditLimitCheck()
{
    // Any text readDecimalText can read that is zero or more passes. For example, "-5" gives
    // "Cannot be negative" and "abc" gives "Please enter a valid number".
    return unlessEmpty([](const QString &text) -> std::optional<QString> {
        const std::optional<double> value = readDecimalText(text);
        if (!value)
            return QStringLiteral("Please enter a valid number");
        if (*value < 0)
            return QStringLiteral("Cannot be negative");
        return std::nullopt;
    });
}

FieldValidator discountCheck()
{
    // The bounds are inclusive: "0" and "100" pass, while "100.5" and "-1" both give "Must be
    // 0-100".
    return unlessEmpty([](const QString &text) -> std::optional<QString> {
        const std::optional<double> value = readDecimalText(text);
        if (!value)
            return QStringLiteral("Invalid number");
        if (*value < 0 || *value > 100)
            return QStringLiteral("Must be 0-100");
        return std::nullopt;
    });
}

// An amount field: any character may be typed; the check reads it on saving.
CustomInputOptions amountField(const QString &label, const QString &icon, FieldValidator check)
{
    // The empty inputFormatters list means no per-keystroke filtering, unlike the phone field's
    // digitsOnly. Only the decimal input type and the "0" hint guide entry, and the validator
    // decides when saving.
    return {.label = label, .hint = QStringLiteral("0"), .inputType = InputType::decimal, .icon = icon,
            .validator = std::move(check), .inputFormatters = QList<InputFormatter>{}};
}

QString amountText(double amount)
{
    // Zero and negative amounts both show as an empty field, so a stored 0 looks the same as an
    // unset value. requestBody uses the same "> 0" test to decide whether an amount was shown.
    return amount > 0 ? writeDecimalText(amount) : QString();
}

bool showedText(const std::optional<QString> &loaded)
{
    // A present but empty string counts the same as an absent one.
    return loaded && !loaded->isEmpty();
}

// The light orange framed box with the "Active" switch.
QWidget *activeBox(ToggleSwitch *toggle, QWidget *parent)
{
    auto *box = new QWidget(parent);
    // The object name scopes the style sheet to this box, so the border and fill do not cascade to
    // the labels and switch inside. WA_StyledBackground makes a plain QWidget paint its
    // style-sheet background.
    box->setObjectName(QStringLiteral("activeBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#activeBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(AppTheme::cssColor(AppColors::orange50), AppTheme::cssColor(AppColors::orange100)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        text(QStringLiteral("Active"), AppTypography::titleSmall().withWeight(600), AppColors::nearBlack, box));
    texts->addWidget(
        text(QStringLiteral("Customer can make purchases"), AppTypography::bodySmall(), AppColors::grey600, box));
    // Stretch factor 1 on the text column pushes the switch to the right edge.
    row->addLayout(texts, 1);
    // The switch is created without a parent in _buildForm; this reparents it into the box.
    toggle->setParent(box);
    row->addWidget(toggle);
    return box;
}

} // namespace

// The texts and the callback are stored before _buildForm runs, because the save button reads
// m_saveTexts and m_onSave when it is created.
CustomerFormFields::CustomerFormFields(SaveButton saveButton, std::function<void()> onSave, QWidget *parent)
    : QWidget(parent), m_saveTexts(std::move(saveButton)), m_onSave(std::move(onSave))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_buildForm());
}

QWidget *CustomerFormFields::_buildForm()
{
    // With horizontal scrolling off, the form narrows with the window instead of scrolling
    // sideways. The viewport and the outer widget do not fill their backgrounds, so the page
    // colour shows through.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QWidget;
    outer->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *form = new QWidget(outer);
    form->setMaximumWidth(formMaxWidth);
    centre->addWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    column->addWidget(sectionHeading(QStringLiteral("Basic Information"), form));
    // Name is the one required field: its validator is not wrapped by unlessEmpty, so an empty
    // name fails validation.
    m_name = new CustomInput({.label = QStringLiteral("Customer Name"), .hint = QStringLiteral("Enter customer name"),
                              .icon = QStringLiteral("person"),
                              .validator = [](const QString &text) { return Validators::required(text); },
                              .required = true, .textCapitalization = TextCapitalization::words},
                             form);
    column->addWidget(m_name);
    m_email = new CustomInput({.label = QStringLiteral("Email"), .hint = QStringLiteral("customer@example.com"),
                               .inputType = InputType::email, .icon = QStringLiteral("email"),
                               .validator = unlessEmpty([](const QString &text) { return Validators::email(text); })},
                              form);
    column->addWidget(m_email);
    // digitsOnly filters what can be typed, and the validator still checks the phone format
    // whenever the field is not empty.
    m_phone = new CustomInput({.label = QStringLiteral("Phone Number"), .hint = QStringLiteral("07012345678"),
                               .inputType = InputType::phone, .icon = QStringLiteral("phone"),
                               .validator = unlessEmpty([](const QString &text) { return Validators::phone(text); }),
                               .inputFormatters = QList<InputFormatter>{InputFormatters::digitsOnly()}},
                              form);
    column->addWidget(m_phone);
    // Address, company, tax number and notes have no validator, yet they are still passed to
    // validateAll.
    m_address = new CustomInput({.label = QStringLiteral("Address"), .hint = QStringLiteral("Enter customer address"),
                                 .icon = QStringLiteral("location_on"), .maxLines = 3,
                                 .textCapitalization = TextCapitalization::sentences},
                                form);
    column->addWidget(m_address);

    column->addWidget(sectionHeading(QStringLiteral("Company Information (Optional)"), form));
    m_companyName = new CustomInput({.label = QStringLiteral("Company Name"),
                                     .hint = QStringLiteral("Enter company name"),
                                     .icon = QStringLiteral("business"),
                                     .textCapitalization = TextCapitalization::words},
                                    form);
    column->addWidget(m_companyName);
    m_taxNumber = new CustomInput({.label = QStringLiteral("Tax Number / VAT"),
                                   .hint = QStringLiteral("Enter tax number"),
                                   .icon = QStringLiteral("receipt")},
                                  form);
    column->addWidget(m_taxNumber);

    column->addWidget(sectionHeading(QStringLiteral("Financial Settings"), form));
    m_creditLimit = new CustomInput(amountField(QStringLiteral("Credit Limit"), QStringLiteral("credit_card"),
                                                creditLimitCheck()),
                                    form);
    m_discount = new CustomInput(amountField(QStringLiteral("Discount %"), QStringLiteral("percent"), discountCheck()),
                                 form);
    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    // Both amount inputs share the row equally and align to the top, so an error message under one
    // does not shift the other.
    amounts->addWidget(m_creditLimit, 1, Qt::AlignTop);
    amounts->addWidget(m_discount, 1, Qt::AlignTop);
    column->addLayout(amounts);

    column->addWidget(sectionHeading(QStringLiteral("Additional Notes"), form));
    m_notes = new CustomInput({.label = QStringLiteral("Notes"),
                               .hint = QStringLiteral("Add any additional notes about the customer"),
                               .icon = QStringLiteral("note"), .maxLines = 4,
                               .textCapitalization = TextCapitalization::sentences},
                              form);
    column->addWidget(m_notes);

    // The switch starts checked, so a new customer defaults to active; fill overrides it with the
    // stored flag.
    m_active = new ToggleSwitch(AppTheme::primaryColor);
    m_active->setObjectName(QStringLiteral("activeSwitch"));
    m_active->setChecked(true);
    column->addWidget(activeBox(m_active, form));

    column->addSpacing(8);
    // This is the same m_onSave that setSaveEnabled later removes and restores.
    m_save = new CustomButton({.text = m_saveTexts.label, .onPressed = m_onSave,
                               .variant = ButtonVariant::primary, .size = ButtonSize::large,
                               .icon = m_saveTexts.icon, .isFullWidth = true},
                              form);
    m_save->setObjectName(QStringLiteral("saveCustomerButton"));
    column->addWidget(m_save);
    // The trailing stretch keeps the fields packed at the top when the window is taller than the
    // form.
    column->addStretch();
    scroll->setWidget(outer);
    return scroll;
}

void CustomerFormFields::fill(const CustomerModel &customer)
{
    // Absent optional texts become empty fields. Amounts go through amountText, so a stored 0
    // shows empty.
    m_name->setText(customer.name);
    m_email->setText(customer.email.value_or(QString()));
    m_phone->setText(customer.phone.value_or(QString()));
    m_address->setText(customer.address.value_or(QString()));
    m_companyName->setText(customer.companyName.value_or(QString()));
    m_taxNumber->setText(customer.taxNumber.value_or(QString()));
    m_creditLimit->setText(amountText(customer.creditLimit));
    m_discount->setText(amountText(customer.discountPercentage));
    m_notes->setText(customer.notes.value_or(QString()));
    m_active->setChecked(customer.isActive);
}

bool CustomerFormFields::validate()
{
    // All nine inputs are checked in one call, so every error message appears at once; the switch
    // has nothing to check. The snackbar stays for 4000 ms.
    const bool valid = CustomInput::validateAll(
        {m_name, m_email, m_phone, m_address, m_companyName, m_taxNumber, m_creditLimit, m_discount, m_notes});
    if (!valid)
        SnackBar::error(this, QStringLiteral("Please fix the errors in the form"), 4000);
    return valid;
}

Json CustomerFormFields::requestBody(const std::optional<CustomerModel> &loaded) const
{
    // "name" and "is_active" are always present; the name is trimmed but may be empty if validate
    // was not run first.
    Json body{{"name", json::toStd(m_name->text().trimmed())}, {"is_active", m_active->isChecked()}};
    // Emptiness is tested on the untrimmed text while the trimmed text is sent, so a field holding
    // only spaces is sent as "".
    const auto addText = [&body](const char *key, const CustomInput *input, bool showedValue) {
        if (!input->text().isEmpty())
            body[key] = json::toStd(input->text().trimmed());
        else if (showedValue)
            body[key] = "";
    };
    // Text that readDecimalText cannot read is sent as 0.0. validate rejects such text, so this
    // fallback matters only when requestBody runs without it.
    const auto addAmount = [&body](const char *key, const CustomInput *input, bool showedValue) {
        if (!input->text().isEmpty())
            body[key] = readDecimalText(input->text()).value_or(0.0);
        else if (showedValue)
            body[key] = 0.0;
    };
    // Example: editing a customer loaded with an email and clearing the field sends "email": "".
    // When no customer is given, as when adding, an empty field is left out of the body.
    addText("email", m_email, loaded && showedText(loaded->email));
    addText("phone", m_phone, loaded && showedText(loaded->phone));
    addText("address", m_address, loaded && showedText(loaded->address));
    addText("company_name", m_companyName, loaded && showedText(loaded->companyName));
    addText("tax_number", m_taxNumber, loaded && showedText(loaded->taxNumber));
    // Amounts use the same "> 0" test as amountText. A stored limit of 0 that stays empty is
    // omitted, while a stored 500 cleared to empty sends 0.0.
    addAmount("credit_limit", m_creditLimit, loaded && loaded->creditLimit > 0);
    addAmount("discount_percentage", m_discount, loaded && loaded->discountPercentage > 0);
    addText("notes", m_notes, loaded && showedText(loaded->notes));
    return body;
}

void CustomerFormFields::setSaveEnabled(bool enabled)
{
    // Disabling swaps in an empty callback instead of disabling the widget; enabling restores the
    // callback given to the constructor.
    m_save->setOnPressed(enabled ? m_onSave : std::function<void()>());
}

void CustomerFormFields::setSaving(bool saving)
{
    // isSaving reads this flag. While it is true the button shows busyLabel and its loading state.
    m_saving = saving;
    m_save->setText(saving ? m_saveTexts.busyLabel : m_saveTexts.label);
    m_save->setLoading(saving);
}
