/*
 * A bottom sheet for picking the customer a credit sale is charged to, or for adding one. The
 * constructor builds a drag handle, a header with the amount, and a two-page stack: a searchable
 * list and an add form. It then starts one load of active customers. When the load ends, the
 * current search text is applied and the rows are rebuilt. Each keystroke repeats that
 * filter-and-rebuild. Clicking a row reports that customer through the chosen callback, and the
 * form hands the trimmed name and phone to the create callback. The list area switches between
 * page 0 (spinner), page 1 (empty message) and page 2 (rows), and the getters read these same
 * indices.
 */
#include "features/sale/screens/CreditorSelectionSheet.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/WidgetKit.h"
#include "features/shared/services/CustomerService.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Only one request is made with this page size, and no further pages are fetched, so search covers
// only the customers that request returned.
constexpr int pageSize = 100;

// The grip at the top of the sheet: dragging it sets the sheet's height.
class DragHandle : public QWidget
{
public:
    // The sheet is kept so the overlay can be found later as the sheet's parent widget.
    explicit DragHandle(QWidget *sheet) : QWidget(sheet), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("dragHandle"));
        setFixedHeight(20);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::grey300);
        // The grip is a 40×4 pill centred horizontally; with a width of 400 it spans x 180 to 220
        // at y 8 to 12.
        painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
    }

    // The height is the share of the overlay below the pointer. With an overlay 800 high and the
    // pointer at y 200, the share is (800 − 200) / 800 = 0.75, which is then clamped to the
    // sheet's minimum and maximum. Nothing happens without a held left button or a ModalOverlay
    // parent, and the zero-height check avoids dividing by zero.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        auto *overlay = qobject_cast<ModalOverlay *>(m_sheet->parentWidget());
        if (!overlay || !(event->buttons() & Qt::LeftButton) || overlay->height() <= 0)
            return;
        const qreal y = overlay->mapFromGlobal(event->globalPosition()).y();
        const qreal share = (overlay->height() - y) / overlay->height();
        overlay->setPanelHeightFactor(
            qBound(CreditorSelectionSheet::minHeight, share, CreditorSelectionSheet::maxHeight));
    }

private:
    QWidget *m_sheet;
};

// One customer of the list; tinted while the pointer is over it.
class CreditorRow : public QAbstractButton
{
public:
    explicit CreditorRow(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("creditorRow"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    // A button has no size of its own, so the row reports its layout's size. Without a layout it
    // reports an invalid size.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::divider, 1));
        // The WA_Hover set in the constructor makes Qt repaint on pointer enter and leave, so this
        // underMouse check keeps the tint current.
        painter.setBrush(underMouse() ? AppColors::grey50 : QColor(Qt::white));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The avatar shows the name's first letter in upper case, or "?" for an empty name. A fixed 40×40
// size with a 20px radius makes it a circle.
QLabel *badge(const QString &name, QWidget *parent)
{
    const QString letter = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    QLabel *label = WidgetKit::textLabel(letter, AppTypography::titleMedium().withWeight(700).font(), AppColors::primary,
                                         parent);
    label->setFixedSize(40, 40);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(AppTheme::cssColor(AppColors::orange50)));
    return label;
}

} // namespace

// The order of steps matters. setAddMode touches the header buttons, the search field and the name
// field, so all three pages must be built first. The load starts last because it ends by reading
// the search field.
CreditorSelectionSheet::CreditorSelectionSheet(CustomerService &service, double total, Chosen onChosen,
                                               Create onCreate, QWidget *parent)
    : QWidget(parent), m_service(service), m_onChosen(std::move(onChosen)), m_onCreate(std::move(onCreate))
{
    setObjectName(QStringLiteral("creditorSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#creditorSheet { background: white; border-top-left-radius: 20px;"
                                 " border-top-right-radius: 20px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(12);
    column->addWidget(new DragHandle(this));
    column->addWidget(_buildHeader(total));
    m_modes = new QStackedWidget(this);
    m_modes->addWidget(_buildCreditorList());
    m_modes->addWidget(_buildAddNewCreditorForm());
    column->addWidget(m_modes, 1);
    setAddMode(false);
    runUnawaited(_loadCustomers());
}

// The sheet is created without a parent and handed to a bottom-placed overlay at its initial
// height. The overlay is returned so the caller can act on it.
ModalOverlay *CreditorSelectionSheet::open(QWidget *context, CustomerService &service, double total, Chosen onChosen,
                                           Create onCreate)
{
    auto *sheet = new CreditorSelectionSheet(service, total, std::move(onChosen), std::move(onCreate));
    auto *overlay = new ModalOverlay(context, sheet, ModalOverlay::Placement::bottom);
    overlay->setPanelHeightFactor(initialHeight);
    overlay->open();
    return overlay;
}

QWidget *CreditorSelectionSheet::_buildHeader(double total)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("credit_card"), AppColors::primary, 28, IconStyle::filled, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(WidgetKit::textLabel(QStringLiteral("Select Creditor"),
                                           AppTypography::titleLarge().withWeight(700).font(), AppColors::textPrimary,
                                           header));
    QLabel *amount = WidgetKit::textLabel(QStringLiteral("Credit Amount: ") + Formatters::currency(total),
                                          AppTypography::bodyMedium().font(), AppColors::textSecondary, header);
    amount->setObjectName(QStringLiteral("creditAmount"));
    titles->addWidget(amount);
    row->addLayout(titles, 1);
    // At any time, setAddMode shows only one of these two buttons: the one that leads to the other
    // page.
    m_addNewButton = new CustomButton({.text = QStringLiteral("Add New"), .onPressed = [this] { setAddMode(true); },
                                       .variant = ButtonVariant::text, .icon = QStringLiteral("person_add")},
                                      header);
    m_selectExistingButton =
        new CustomButton({.text = QStringLiteral("Select Existing"), .onPressed = [this] { setAddMode(false); },
                          .variant = ButtonVariant::text, .icon = QStringLiteral("list")},
                         header);
    row->addWidget(m_addNewButton);
    row->addWidget(m_selectExistingButton);
    return header;
}

QWidget *CreditorSelectionSheet::_buildCreditorList()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_search = new CustomInput({.hint = QStringLiteral("Search by name or phone..."), .icon = QStringLiteral("search")},
                               page);
    m_search->setObjectName(QStringLiteral("creditorSearch"));
    // Every text change filters again and rebuilds every row.
    connect(m_search, &CustomInput::textChanged, this, &CreditorSelectionSheet::_filterCustomers);
    column->addWidget(m_search);

    m_listStates = new QStackedWidget(page);
    // The order of addWidget calls fixes the page indices: spinner 0, empty 1, list 2. _showList,
    // shownNames and emptyTitle depend on these numbers.
    m_spinner = new BusySpinner(36);
    auto *spinnerPage = new QWidget;
    auto *spinnerBox = new QVBoxLayout(spinnerPage);
    spinnerBox->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_listStates->addWidget(spinnerPage);

    m_empty = new QWidget;
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(WidgetKit::iconLabel(QStringLiteral("person_search"), AppColors::grey400, 56,
                                                IconStyle::filled, m_empty),
                           0, Qt::AlignHCenter);
    m_emptyTitle = WidgetKit::textLabel({}, AppTypography::bodyLarge().font(), AppColors::textSecondary, m_empty);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(m_emptyTitle);
    emptyColumn->addWidget(new CustomButton({.text = QStringLiteral("Add New Creditor"),
                                             .onPressed =
                                                 [this] {
                                                     // A search with no match becomes the new creditor's
                                                     // name, so the typed text is not lost when switching
                                                     // to the form.
                                                     m_name->setText(m_search->text());
                                                     setAddMode(true);
                                                 },
                                             .icon = QStringLiteral("person_add")},
                                            m_empty),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_listStates->addWidget(m_empty);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPage = new QWidget;
    m_listPage->setObjectName(QStringLiteral("creditorList"));
    m_rows = new QVBoxLayout(m_listPage);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    // This stretch always stays the last item. Rows are inserted before it, and _showList removes
    // everything except it.
    m_rows->addStretch();
    scroll->setWidget(m_listPage);
    m_listStates->addWidget(scroll);
    column->addWidget(m_listStates, 1);
    return page;
}

QWidget *CreditorSelectionSheet::_buildAddNewCreditorForm()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(WidgetKit::textLabel(QStringLiteral("Add New Creditor"),
                                           AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary,
                                           page));
    m_name = new CustomInput({.label = QStringLiteral("Name"),
                              .hint = QStringLiteral("Enter creditor name"),
                              .icon = QStringLiteral("person"),
                              .validator = [](const QString &text) -> std::optional<QString> {
                                  // A name made only of spaces counts as empty and is rejected.
                                  if (text.trimmed().isEmpty())
                                      return QStringLiteral("Name is required");
                                  return std::nullopt;
                              },
                              .required = true,
                              .textCapitalization = TextCapitalization::words},
                             page);
    m_name->setObjectName(QStringLiteral("creditorName"));
    m_phone = new CustomInput({.label = QStringLiteral("Phone"),
                               .hint = QStringLiteral("Enter phone number"),
                               .inputType = InputType::phone,
                               .icon = QStringLiteral("phone")},
                              page);
    m_phone->setObjectName(QStringLiteral("creditorPhone"));
    // The button only starts the submission coroutine and does not wait for it. The busy guard in
    // _submit stops repeated presses.
    m_submit = new CustomButton({.text = QStringLiteral("Add Creditor & Continue"), .onPressed = [this] { runUnawaited(_submit()); },
                                 .size = ButtonSize::large, .isFullWidth = true},
                                page);
    m_submit->setObjectName(QStringLiteral("addCreditorButton"));
    column->addWidget(m_name);
    column->addWidget(m_phone);
    column->addWidget(m_submit);
    column->addStretch();
    return page;
}

// Index 1 is the form and 0 is the list. Focus moves to the first field of whichever page is
// shown.
void CreditorSelectionSheet::setAddMode(bool addMode)
{
    m_addMode = addMode;
    m_modes->setCurrentIndex(addMode ? 1 : 0);
    m_addNewButton->setVisible(!addMode);
    m_selectExistingButton->setVisible(addMode);
    (addMode ? m_name : m_search)->setFocus();
}

QCoro::Task<> CreditorSelectionSheet::_loadCustomers()
{
    // The sheet may be closed while the request is pending. The guard is checked before any member
    // is touched after the await.
    QPointer<CreditorSelectionSheet> self(this);
    CustomerService &service = m_service;
    QList<CustomerModel> customers;
    try {
        const CustomerPageQuery query{.isActive = true, .pageSize = pageSize};
        // If the request throws, customers stays empty, so a failed load ends in the "No customers
        // found" state rather than an error.
        customers = co_await service.getCustomers(query);
    } catch (...) {
        // A failed load shows the empty list.
    }
    if (!self)
        co_return;
    m_customers = customers;
    m_loading = false;
    _filterCustomers(m_search->text());
}

// The name is matched case-insensitively, while the phone is matched against the text exactly as
// typed. A customer without a phone matches on name only. For example, "ann" matches "Joanne", and
// "55" matches the phone "555-1234". Empty text keeps everyone.
void CreditorSelectionSheet::_filterCustomers(const QString &text)
{
    if (text.isEmpty()) {
        m_filtered = m_customers;
    } else {
        const QString lowered = text.toLower();
        m_filtered.clear();
        for (const CustomerModel &customer : std::as_const(m_customers)) {
            if (customer.name.toLower().contains(lowered) || customer.phone.value_or(QString()).contains(text))
                m_filtered.append(customer);
        }
    }
    _showList();
}

void CreditorSelectionSheet::_showList()
{
    // While loading, the spinner stays up and no rows are built. _loadCustomers calls this again
    // once data arrives.
    if (m_loading) {
        m_listStates->setCurrentIndex(0);
        return;
    }
    // Rows are removed from the front until only the trailing stretch is left. Both the layout
    // item and its row widget are deleted.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    if (m_filtered.isEmpty()) {
        const QString search = m_search->text();
        // For example, searching "bo" with no match shows: No matches for "bo".
        m_emptyTitle->setText(search.isEmpty() ? QStringLiteral("No customers found")
                                               : QStringLiteral("No matches for \"") + search + QLatin1Char('"'));
        m_listStates->setCurrentIndex(1);
        return;
    }
    // Inserting at each index keeps the rows in filtered order, above the stretch.
    for (int index = 0; index < m_filtered.size(); ++index)
        m_rows->insertWidget(index, _row(m_filtered.at(index)));
    m_listStates->setCurrentIndex(2);
}

QWidget *CreditorSelectionSheet::_row(const CustomerModel &customer)
{
    auto *row = new CreditorRow(m_listPage);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(badge(customer.name, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *name = WidgetKit::textLabel(customer.name, AppTypography::bodyLarge().withWeight(600).font(),
                                        AppColors::textPrimary, row);
    name->setObjectName(QStringLiteral("creditorRowName"));
    texts->addWidget(name);
    if (customer.phone && !customer.phone->isEmpty())
        texts->addWidget(WidgetKit::textLabel(*customer.phone, AppTypography::bodySmall().font(),
                                              AppColors::textSecondary, row));
    layout->addLayout(texts, 1);
    // The red "Owes" amount appears only when the customer's current credit is above zero.
    if (customer.currentCredit > 0)
        layout->addWidget(WidgetKit::textLabel(QStringLiteral("Owes: ") + Formatters::currency(customer.currentCredit),
                                               AppTypography::bodyMedium().withWeight(600).font(), AppColors::error,
                                               row));
    // The labels are made transparent to the mouse so that a click anywhere on the row reaches the
    // row button. This runs after every child has been added, so only children already present are
    // affected.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The callback captures its own copy, so it stays valid after m_filtered is rebuilt.
    const CustomerModel chosen = customer;
    connect(row, &QAbstractButton::clicked, this, [this, chosen] { m_onChosen(chosen); });
    return row;
}

QStringList CreditorSelectionSheet::shownNames() const
{
    QStringList names;
    // Names are listed only when the rows page is current. The loading state and the empty state
    // both give an empty list.
    if (m_loading || m_listStates->currentIndex() != 2)
        return names;
    for (const CustomerModel &customer : m_filtered)
        names << customer.name;
    return names;
}

QString CreditorSelectionSheet::emptyTitle() const
{
    // The title is reported only while the empty page is current, even though the label keeps its
    // old text afterwards.
    return m_listStates->currentIndex() == 1 ? m_emptyTitle->text() : QString();
}

QCoro::Task<> CreditorSelectionSheet::_submit()
{
    // The busy flag stops a second submission while one is pending. validate also marks the name
    // field when it fails.
    if (m_busy || !m_name->validate())
        co_return;
    QString name = m_name->text().trimmed();
    const QString typedPhone = m_phone->text().trimmed();
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    std::optional<QString> phone;
    // A blank phone is passed as no phone rather than an empty string.
    if (!typedPhone.isEmpty())
        phone = typedPhone;
    m_busy = true;
    m_submit->setLoading(true);
    QPointer<CreditorSelectionSheet> self(this);
    // The callable is copied to a local so it stays alive across the await even if the sheet is
    // destroyed.
    Create create = m_onCreate; // the sheet may go while it runs
    co_await create(std::move(name), std::move(phone));
    // If the sheet was destroyed during creation, its members are gone, so the busy flag and the
    // spinner are reset only when it still exists.
    if (!self)
        co_return;
    m_busy = false;
    m_submit->setLoading(false);
}
