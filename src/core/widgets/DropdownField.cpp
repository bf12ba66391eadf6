/*
 * Stacks a caption, an outlined frame holding an optional icon and a QComboBox, and a hidden error
 * label in one column. The combo box stores each entry's value as item data, and the choice is
 * read and written through that data: value() reads the current index's data, while setValue and
 * setEntries look the value up with findData. Programmatic changes run under a signal blocker. The
 * chosen signal is emitted only from the combo's activated signal and from choose(), so listeners
 * hear user-style choices but not setup. The error text is stored apart from the label, so
 * errorText() returns the optional itself.
 */
#include "core/widgets/DropdownField.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

DropdownField::DropdownField(DropdownFieldOptions options, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *caption = WidgetKit::textLabel(options.label, AppTypography::bodyMedium().withWeight(600).font(),
                                           AppColors::grey700, this);
    caption->setObjectName(QStringLiteral("caption"));
    column->addWidget(caption);

    auto *field = new QFrame(this);
    field->setObjectName(QStringLiteral("dropdownFrame"));
    field->setStyleSheet(QStringLiteral("QFrame#dropdownFrame { background: white; border: 1px solid %1;"
                                        " border-radius: 12px; }")
                             .arg(AppTheme::cssColor(AppColors::border)));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(12, 2, 8, 2);
    row->setSpacing(8);
    if (!options.icon.isEmpty())
        row->addWidget(WidgetKit::iconLabel(options.icon, AppColors::icon, 20, IconStyle::outlined, field));
    m_combo = new QComboBox(field);
    m_combo->setMinimumHeight(44);
    m_combo->setFont(AppTypography::bodyMedium().font());
    // With a minimum contents length of 12 characters, the combo's width stays stable however long
    // or short the entries are.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(12);
    m_combo->setPlaceholderText(options.hint);
    m_combo->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; }"));
    WheelGuard::install(m_combo);
    row->addWidget(m_combo, 1);
    column->addWidget(field);

    m_errorLabel = WidgetKit::plainLabel({}, this);
    m_errorLabel->setObjectName(QStringLiteral("error"));
    m_errorLabel->setFont(AppTypography::caption().font());
    m_errorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppTheme::errorColor)));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setVisible(false);
    column->addWidget(m_errorLabel);

    // activated fires only for a user's choice, not for setCurrentIndex, so programmatic changes
    // never reach chosen through this path.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { Q_EMIT chosen(m_combo->itemData(index)); });
}

void DropdownField::setEntries(const QList<QPair<QString, QVariant>> &entries)
{
    // The choice is read before the clear, because clear() drops the current index.
    const QVariant kept = value();
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const auto &[text, entryValue] : entries)
        m_combo->addItem(text, entryValue);
    // findData returns -1 when the kept value is no longer offered, so the choice becomes empty.
    // Example: kept 3 with new values {1, 2} gives index -1.
    m_combo->setCurrentIndex(kept.isValid() ? m_combo->findData(kept) : -1);
}

int DropdownField::count() const
{
    return m_combo->count();
}

QString DropdownField::entryText(int index) const
{
    return m_combo->itemText(index);
}

QVariant DropdownField::entryValue(int index) const
{
    return m_combo->itemData(index);
}

QVariant DropdownField::value() const
{
    const int index = m_combo->currentIndex();
    // An index of -1 means nothing is chosen (the placeholder shows), and it maps to an invalid
    // QVariant.
    return index < 0 ? QVariant() : m_combo->itemData(index);
}

void DropdownField::setValue(const QVariant &value)
{
    const QSignalBlocker blocker(m_combo);
    // An invalid value or an unoffered one both resolve to -1, which clears the choice.
    m_combo->setCurrentIndex(value.isValid() ? m_combo->findData(value) : -1);
}

void DropdownField::choose(int index)
{
    // An out-of-range index is ignored without emitting anything.
    if (index < 0 || index >= m_combo->count())
        return;
    m_combo->setCurrentIndex(index);
    // Emitted by hand, because setCurrentIndex does not raise activated.
    Q_EMIT chosen(m_combo->itemData(index));
}

void DropdownField::setErrorText(const std::optional<QString> &message)
{
    m_errorText = message;
    m_errorLabel->setText(message.value_or(QString()));
    // The label is shown only while a message is set. An empty string still counts as set and
    // shows an empty line.
    m_errorLabel->setVisible(message.has_value());
}
