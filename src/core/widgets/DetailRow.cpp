/*
 * Builds one row of icon, label and value, and reads the value back from the label that shows it,
 * so value() returns the text the row was built with.
 */
#include "core/widgets/DetailRow.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>

DetailRow::DetailRow(const QString &icon, const QString &label, const QString &value, QColor valueColor,
                     QWidget *parent)
    : QWidget(parent), m_label(label), m_valueColor(valueColor.isValid() ? valueColor : AppColors::textPrimary)
{
    setObjectName(QStringLiteral("detailRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 20, IconStyle::outlined, this));
    row->addWidget(WidgetKit::textLabel(label + QStringLiteral(": "), AppTypography::bodyMedium().font(),
                                        AppColors::grey600, this));
    m_value = WidgetKit::textLabel(value, AppTypography::bodyMedium().withWeight(600).font(), m_valueColor, this);
    m_value->setObjectName(QStringLiteral("detailValue"));
    m_value->setWordWrap(true);
    // Stretch factor 1 gives the value all the width left after the icon and label; word wrap then
    // breaks a long value onto more lines.
    row->addWidget(m_value, 1);
}

QString DetailRow::value() const
{
    return m_value->text();
}
