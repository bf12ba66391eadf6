/*
 * Builds the add or edit form for one supplier and sends it through the supplier list notifier.
 * The constructor fills six inputs from the given supplier, or from a default-constructed model
 * when there is none, and places them in a scroll area. Save runs _save, which checks the two
 * required fields and turns the texts into a body with requestBody. It then calls updateSupplier
 * when an id was kept, or createSupplier with the retry key. Before touching the dialog again,
 * _save checks that the dialog still exists.
 */
#include "features/suppliers/screens/SupplierFormDialog.h"

#include "core/utils/ErrorMessages.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "features/suppliers/providers/SupplierListNotifier.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Makes one input under the form, names it for lookup, fills it and appends it to the column. The
// order of the calls below is therefore the order of the fields on screen.
CustomInput *field(const char *objectName, CustomInputOptions options, const QString &value, QVBoxLayout *column,
                   QWidget *parent)
{
    auto *input = new CustomInput(std::move(options), parent);
    input->setObjectName(QString::fromLatin1(objectName));
    input->setText(value);
    column->addWidget(input);
    return input;
}

} // namespace

SupplierFormDialog::SupplierFormDialog(QWidget *context, SupplierListNotifier &suppliers,
                                       std::optional<SupplierModel> supplier)
    : AppDialog(context, {.title = supplier ? QStringLiteral("Edit Supplier") : QStringLiteral("Add Supplier"),
                          .icon = supplier ? QStringLiteral("edit") : QStringLiteral("person_add"), .width = 448}),
      m_suppliers(suppliers)
{
    // An edit starts from the supplier's values. An add starts from a default-constructed model,
    // and each absent optional field becomes an empty text.
    const SupplierModel values = supplier.value_or(SupplierModel{});
    // Only an edit keeps an id, and _save uses it to choose update over create.
    if (supplier)
        m_supplierId = supplier->id;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    m_name = field("supplierName", {.label = QStringLiteral("Name *"), .icon = QStringLiteral("person")}, values.name,
                   column, form);
    m_company = field("supplierCompany", {.label = QStringLiteral("Company"), .icon = QStringLiteral("business")},
                      values.company.value_or(QString()), column, form);
    // Passing an empty formatter list replaces whatever formatters the phone type would bring, so
    // the phone text is taken as typed.
    m_phone = field("supplierPhone",
                    {.label = QStringLiteral("Phone *"), .inputType = InputType::phone, .icon = QStringLiteral("phone"),
                     .inputFormatters = QList<InputFormatter>{}},
                    values.phone, column, form);
    m_email = field("supplierEmail",
                    {.label = QStringLiteral("Email"), .inputType = InputType::email, .icon = QStringLiteral("email")},
                    values.email.value_or(QString()), column, form);
    m_address = field("supplierAddress",
                      {.label = QStringLiteral("Address"), .inputType = InputType::multiline,
                       .icon = QStringLiteral("location_on"), .maxLines = 2},
                      values.address.value_or(QString()), column, form);
    m_notes = field("supplierNotes",
                    {.label = QStringLiteral("Notes"), .inputType = InputType::multiline, .icon = QStringLiteral("notes"),
                     .maxLines = 2},
                    values.notes.value_or(QString()), column, form);
    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(form);
    form->setAutoFillBackground(false);
    // The form's height is capped at 440. A 300 px form shows whole, while a 600 px form gets 440
    // px and scrolls the rest.
    scroll->setMinimumHeight(qMin(form->sizeHint().height(), 440));
    body()->addWidget(scroll);
    addAction(QStringLiteral("Cancel"), 0);
    addAction(supplier ? QStringLiteral("Save") : QStringLiteral("Add"), [this] { _save(); }, ButtonVariant::primary);
}

Json SupplierFormDialog::requestBody(const QString &name, const QString &company, const QString &phone,
                                     const QString &email, const QString &address, const QString &notes)
{
    // Only an exactly empty text becomes null. For example, a company of " " is sent as " ".
    const auto optional = [](const QString &text) { return text.isEmpty() ? Json() : Json(json::toStd(text)); };
    Json body = Json::object();
    body["name"] = json::toStd(name);
    body["company"] = optional(company);
    body["phone"] = json::toStd(phone);
    body["email"] = optional(email);
    body["address"] = optional(address);
    body["notes"] = optional(notes);
    return body;
}

QCoro::Task<> SupplierFormDialog::_save()
{
    // Checked as typed: a name of blanks passes.
    if (m_name->text().isEmpty() || m_phone->text().isEmpty()) {
        // Nothing is sent, and the dialog stays open with what was typed.
        SnackBar::error(this, QStringLiteral("Name and Phone are required"));
        co_return;
    }
    Json body = requestBody(m_name->text(), m_company->text(), m_phone->text(), m_email->text(), m_address->text(),
                            m_notes->text());
    // Watches whether the dialog outlives the awaited request, since it may be closed or destroyed
    // while the call runs.
    QPointer self(this);
    // The window is taken before the await, so the success message appears on the window rather
    // than on the dialog that done(1) closes.
    QWidget *window = this->window();
    // The coroutine frame keeps its own copy of the id for use after the await.
    const std::optional<QString> id = m_supplierId;
    try {
        if (id)
            co_await m_suppliers.updateSupplier(*id, std::move(body));
        else
            co_await m_suppliers.createSupplier(std::move(body), m_createKey.key());
        // If the dialog was destroyed during the request, nothing more is touched.
        if (!self)
            co_return;
        // The retry key is told of the success, so a later create gets a new key.
        m_createKey.succeeded();
        SnackBar::success(window, id ? QStringLiteral("Supplier updated successfully")
                                     : QStringLiteral("Supplier added successfully"));
        done(1);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // The failure is kept by the retry key, so a repeated Add reuses the same key.
        m_createKey.failed(failure);
        // When showIfKept handles the failure, the dialog closes as on success. Otherwise the
        // error appears on the dialog and the typed values stay.
        if (KeptWrite::showIfKept(window, failure))
            done(1);
        else
            SnackBar::error(this, getErrorMessage(failure));
    }
}
