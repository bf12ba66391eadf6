/*
 * Builds the tile for one sale line on the process-return screen, and turns a raw sale line into a
 * ReturnLine. The tile keeps a copy of the last ReturnLine passed to setLine and never changes
 * that copy itself. The check box, the minus and plus buttons and the typed quantity only report
 * what was asked for, through the Actions callbacks. The owner then calls setLine with the updated
 * line so the widgets catch up. The constructor builds every widget first and calls setLine last,
 * because setLine writes into all of them.
 */
#include "features/returns/screens/ReturnItemTile.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/QuantityEditor.h"
#include "core/widgets/WidgetKit.h"
#include "features/returns/screens/ReturnScreenParts.h"
#include "features/sale/models/SaleFields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace returns_detail {

namespace {

constexpr QColor returnRed = AppColors::systemRed;

// Round stepper button: a radius of 15 on a 30×30 button draws a circle, and a disabled button
// gets a light grey fill.
QToolButton *stepButton(const QString &icon, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::icon(icon, AppColors::grey800));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(30, 30);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 15px; background: white; }"
                                         "QToolButton:disabled { background: %2; }")
                              .arg(AppTheme::cssColor(AppColors::grey300), AppTheme::cssColor(AppColors::grey100)));
    return button;
}

} // namespace

// The two ids stay as the raw JSON values rather than converted, and returnQuantity and selected
// keep their defaults, so a new line starts unticked with 0 to return.
ReturnLine ReturnLine::fromSaleLine(const Json &line)
{
    ReturnLine result;
    result.saleItemId = json::member(line, "id");
    result.productId = json::member(line, "product_id");
    const Json &name = json::member(line, "product_name");
    // Only a null name falls back to "Unknown"; any other value, a number for instance, is shown
    // through displayText.
    result.productName = name.is_null() ? QStringLiteral("Unknown") : json::displayText(name);
    result.originalQuantity = SaleFields::_parseInt(json::member(line, "quantity"));
    result.unitPrice = amountOf(json::member(line, "unit_price"));
    return result;
}

ReturnItemTile::ReturnItemTile(const ReturnLine &line, Actions actions, QWidget *parent)
    : QFrame(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("returnItemTile"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("returnItemCheck"));
    m_check->setCursor(Qt::PointingHandCursor);
    // clicked is emitted only for user clicks, not for the setChecked in setLine, so redrawing a
    // line never reports a toggle back to the owner.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) { m_actions.onToggle(checked); });
    top->addWidget(m_check, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = WidgetKit::textLabel(QString(), AppTypography::bodyLarge().withWeight(700).font(), AppColors::grey900, this);
    m_name->setObjectName(QStringLiteral("productName"));
    texts->addWidget(m_name);
    m_purchased = WidgetKit::textLabel(QString(), AppTypography::bodySmall().font(), AppColors::grey600, this);
    m_purchased->setObjectName(QStringLiteral("purchased"));
    texts->addWidget(m_purchased);
    top->addLayout(texts, 1);
    column->addLayout(top);
    column->addWidget(_buildQuantityRow());
    // Last, because it fills in every widget built above, including the quantity row.
    setLine(line);
}

QWidget *ReturnItemTile::_buildQuantityRow()
{
    m_quantityRow = new QWidget(this);
    m_quantityRow->setObjectName(QStringLiteral("quantityRow"));
    auto *row = new QHBoxLayout(m_quantityRow);
    row->setContentsMargins(30, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(WidgetKit::textLabel(tr("Return Qty: "), AppTypography::bodyMedium().font(), AppColors::grey700,
                                        m_quantityRow));
    m_minus = stepButton(QStringLiteral("remove"), QStringLiteral("minusButton"), m_quantityRow);
    // Steps are worked out from m_line, not from the editor, and the owner decides whether to
    // accept them; with returnQuantity 3, a minus click asks for 2.
    connect(m_minus, &QToolButton::clicked, this, [this] { m_actions.onQuantity(m_line.returnQuantity - 1); });
    row->addWidget(m_minus);
    // With TypedZero::ignored, a typed 0 is not passed on, so a line cannot be emptied by typing.
    m_quantity = new QuantityEditor(QuantityEditor::TypedZero::ignored,
                                    [this](qint64 typed) { m_actions.onQuantity(typed); }, m_quantityRow);
    row->addWidget(m_quantity);
    m_plus = stepButton(QStringLiteral("add"), QStringLiteral("plusButton"), m_quantityRow);
    connect(m_plus, &QToolButton::clicked, this, [this] { m_actions.onQuantity(m_line.returnQuantity + 1); });
    row->addWidget(m_plus);
    row->addStretch(1);
    m_refund = WidgetKit::textLabel(QString(), AppTypography::titleSmall().withWeight(700).font(), returnRed,
                                    m_quantityRow);
    m_refund->setObjectName(QStringLiteral("lineRefund"));
    row->addWidget(m_refund);
    return m_quantityRow;
}

void ReturnItemTile::setLine(const ReturnLine &line)
{
    m_line = line;
    m_check->setChecked(line.selected);
    // A line with originalQuantity 0 cannot be ticked.
    m_check->setEnabled(line.isReturnable());
    m_name->setText(line.productName);
    m_purchased->setText(purchasedText());
    m_quantityRow->setVisible(line.selected);
    m_quantity->setQuantity(line.returnQuantity);
    // Minus needs 2 or more so a step never asks for 0; unticking is how a line drops out. Plus
    // stops at the quantity sold: with 5 sold and 5 chosen it is disabled.
    m_minus->setEnabled(line.returnQuantity >= 2);
    m_plus->setEnabled(line.returnQuantity < line.originalQuantity);
    m_refund->setText(refundText());
    // The style sheet is rebuilt on each call: a ticked line gets a red border and a 5% red fill,
    // an unticked one a grey border on white.
    const QString border = line.selected ? AppTheme::cssColor(returnRed) : AppTheme::cssColor(AppColors::grey300);
    const QString fill = line.selected ? tintCss(returnRed, 0.05) : QStringLiteral("white");
    setStyleSheet(QStringLiteral("#returnItemTile { border: 1px solid %1; border-radius: 10px; background: %2; }")
                      .arg(border, fill));
}

QString ReturnItemTile::purchasedText() const
{
    // For example, 2 bought at 4.5 reads "Purchased: 2 × " followed by 4.5 in currency form.
    return QStringLiteral("Purchased: ") + QString::number(m_line.originalQuantity) + QStringLiteral(" × ")
         + Formatters::currency(m_line.unitPrice);
}

QString ReturnItemTile::refundText() const
{
    // returnQuantity times unitPrice, e.g. 3 × 4.5 = 13.5, as currency; the label is filled in
    // even while its row is hidden.
    return Formatters::currency(m_line.refund());
}

} // namespace returns_detail
