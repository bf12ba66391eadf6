/*
 * Lays out a column with the route name, a fixed note, and one line for each argument that has a
 * value. Stretches above and below keep the column vertically centred. argument looks a value up
 * by name in the stored list.
 */
#include "core/widgets/PlaceholderScreen.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &routeName, Arguments arguments, QWidget *parent)
    : QWidget(parent), m_routeName(routeName), m_arguments(std::move(arguments))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    auto *title = WidgetKit::plainLabel(routeName, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setFont(AppTypography::titleLarge().withWeight(700));
    title->setAlignment(Qt::AlignCenter);
    auto *note = WidgetKit::plainLabel(tr("This screen is not available yet."), this);
    note->setFont(AppTypography::bodyMedium());
    note->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppColors::grey600)));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(note);
    // std::as_const stops the range-for from detaching the shared QList. Arguments without a value
    // get no line.
    for (const auto &[name, value] : std::as_const(m_arguments)) {
        if (!value)
            continue;
        auto *line = WidgetKit::plainLabel(name + QStringLiteral(": ") + *value, this);
        line->setFont(AppTypography::bodySmall());
        line->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppColors::grey500)));
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
    }
    layout->addStretch();
}

std::optional<QString> PlaceholderScreen::argument(const QString &name) const
{
    // A linear search where the first pair with a matching name wins. A present name with no value
    // returns nullopt, the same as an unknown name.
    for (const auto &[key, value] : m_arguments) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}
