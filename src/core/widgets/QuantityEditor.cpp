/*
 * Swaps a stacked tool button showing the quantity for a digit-only line edit while the user
 * types, then commits and swaps back. A click on the button calls _startEditing. Enter, or a
 * FocusOut seen by the event filter, calls _submitQuantity, which hands the value to onCommit
 * unless it is zero and zeros are ignored. m_editing guards every path, so one edit commits at
 * most once.
 */
#include "core/widgets/QuantityEditor.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QColor textDark = AppColors::slate800;
// Nine digits stay far below any stock and never overflow when read.
constexpr int maxDigits = 9;

} // namespace

QuantityEditor::QuantityEditor(TypedZero typedZero, std::function<void(qint64)> onCommit, QWidget *parent)
    : QWidget(parent), m_typedZero(typedZero), m_onCommit(std::move(onCommit))
{
    setFixedSize(44, 30);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_display = new QToolButton(this);
    m_display->setObjectName(QStringLiteral("quantityDisplay"));
    m_display->setAutoRaise(true);
    m_display->setCursor(Qt::IBeamCursor);
    m_display->setFont(AppTypography::titleSmall().withWeight(600).font());
    m_display->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_display->setStyleSheet(QStringLiteral("QToolButton { border: none; color: %1; }").arg(AppTheme::cssColor(textDark)));
    m_display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_display, &QToolButton::clicked, this, &QuantityEditor::_startEditing);

    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("quantityEditor"));
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFont(AppTypography::titleSmall().withWeight(600).font());
    m_editor->setMaxLength(maxDigits);
    // The pattern rejects any non-digit keystroke but accepts empty text, which _submitQuantity
    // reads as 0.
    m_editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editor));
    m_editor->setInputMethodHints(Qt::ImhDigitsOnly);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { padding: 0; border: 1px solid %1; border-radius: 6px;"
                                           " background: white; color: %2; }")
                                .arg(AppTheme::cssColor(AppTheme::primaryColor), AppTheme::cssColor(textDark)));
    // Watching the editor's focus-out lets a click elsewhere commit the edit without subclassing
    // QLineEdit.
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::returnPressed, this, &QuantityEditor::_submitQuantity);

    m_stack->addWidget(m_display);
    m_stack->addWidget(m_editor);
    _showNumber();
}

QuantityEditor::~QuantityEditor()
{
    // Going away never commits, even when the focus leaves the editor now.
    m_editing = false;
    // The filter is removed so the editor's events stop reaching this object while it is torn
    // down.
    m_editor->removeEventFilter(this);
}

void QuantityEditor::setQuantity(qint64 quantity)
{
    m_quantity = quantity;
    m_display->setText(QString::number(quantity));
    // Mid-edit the typed text is kept; _showNumber copies m_quantity into the editor once editing
    // ends.
    if (!m_editing)
        m_editor->setText(QString::number(quantity));
}

void QuantityEditor::_startEditing()
{
    m_editing = true;
    m_editor->setText(QString::number(m_quantity));
    m_stack->setCurrentWidget(m_editor);
    // Focus and selection wait one event-loop turn, until the stack has switched and the editor is
    // shown; with the editor as context, the call is dropped if the editor is gone.
    QTimer::singleShot(0, m_editor, [editor = m_editor] {
        editor->setFocus(Qt::MouseFocusReason);
        editor->selectAll();
    });
}

void QuantityEditor::_submitQuantity()
{
    if (!m_editing)
        return;
    bool readable = false;
    const qint64 typed = m_editor->text().toLongLong(&readable);
    // Example: empty text fails to parse, so value is 0; "007" gives 7.
    const qint64 value = readable ? typed : 0;
    // Cleared before the callback, so a focus-out fired during it finds editing over and does not
    // commit again.
    m_editing = false;
    // The QPointer tells whether the callback deleted this editor, so no member is touched
    // afterwards.
    QPointer<QuantityEditor> self(this);
    // With TypedZero::ignored a typed 0 sends nothing, and _showNumber restores the old quantity.
    if (value > 0 || m_typedZero == TypedZero::committed) {
        if (m_onCommit)
            m_onCommit(value); // may remove the line, and this editor with it
    }
    if (self)
        _showNumber();
}

void QuantityEditor::discardEdit()
{
    m_editing = false;
    _showNumber();
}

void QuantityEditor::_onFocusChange(bool hasFocus)
{
    if (!hasFocus && m_editing)
        _submitQuantity();
}

void QuantityEditor::_showNumber()
{
    m_editor->setText(QString::number(m_quantity));
    m_display->setText(QString::number(m_quantity));
    m_stack->setCurrentWidget(m_display);
}

bool QuantityEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        _onFocusChange(false);
    return QWidget::eventFilter(watched, event);
}
