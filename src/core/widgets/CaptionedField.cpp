/*
 * Stacks a caption label over the given field with no outer margins; the style chooses only the
 * caption's font, colour and gap.
 */
#include "core/widgets/CaptionedField.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QVBoxLayout>

CaptionedField::CaptionedField(const QString &caption, QWidget *field, Style style, QWidget *parent)
    : QWidget(parent)
{
    const bool regular = style == Style::regular;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(regular ? 6 : 4);
    // Regular uses label-large at weight 500 in the primary text colour, 6 pixels above the field;
    // compact uses label-medium in the secondary colour, 4 pixels above.
    column->addWidget(regular ? WidgetKit::textLabel(caption, AppTypography::labelLarge().withWeight(500).font(),
                                                     AppColors::textPrimary)
                              : WidgetKit::textLabel(caption, AppTypography::labelMedium().font(),
                                                     AppColors::textSecondary));
    column->addWidget(field);
}
