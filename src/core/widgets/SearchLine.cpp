/*
 * Styles a QLineEdit as a white rounded search line whose border thickens to the primary colour on
 * focus, with a leading search icon and a trailing clear action.
 */
#include "core/widgets/SearchLine.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QAction>

SearchLine::SearchLine(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setMinimumHeight(44);
    setFont(AppTypography::bodyMedium().font());
    setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 12px;"
                                 " padding: 0 8px; }"
                                 "QLineEdit:focus { border: 2px solid %2; }")
                      .arg(AppTheme::cssColor(AppColors::border), AppTheme::cssColor(AppColors::primary)));
    addAction(AppIcons::icon(QStringLiteral("search"), AppColors::textHint), QLineEdit::LeadingPosition);
    m_clear = addAction(AppIcons::icon(QStringLiteral("clear"), AppColors::textHint), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    // The clear action starts hidden; the owner shows it and connects it through clearAction().
    m_clear->setVisible(false);
}
