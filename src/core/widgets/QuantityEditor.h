#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QStackedLayout;
class QToolButton;

// A basket line's quantity, edited in place. It shows the number; a click
// turns it into an editor holding the number, focused with its whole text
// selected, that takes digits only. Enter, or the editor losing the focus,
// commits: the text read as a whole number (empty counts as 0) goes to
// onCommit, and the number is shown again. A typed 0 either changes nothing
// or is committed like any number (the basket screen removes the line then).
//
// While it is not being edited, setQuantity copies a change made elsewhere
// into the editor; while it is, the typed text stays.
class QuantityEditor : public QWidget
{
    Q_OBJECT
public:
    enum class TypedZero { ignored, committed };

    QuantityEditor(TypedZero typedZero, std::function<void(qint64)> onCommit, QWidget *parent = nullptr);
    ~QuantityEditor() override;

    void setQuantity(qint64 quantity);
    qint64 quantity() const { return m_quantity; }
    bool isEditing() const { return m_editing; }

    QToolButton *display() const { return m_display; }
    QLineEdit *editor() const { return m_editor; }

    void _startEditing();
    void _submitQuantity();
    // Leaves editing without committing (the line went away).
    void discardEdit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onFocusChange(bool hasFocus);
    void _showNumber();

    TypedZero m_typedZero;
    std::function<void(qint64)> m_onCommit;
    qint64 m_quantity = 0;
    bool m_editing = false;
    QStackedLayout *m_stack = nullptr;
    QToolButton *m_display = nullptr;
    QLineEdit *m_editor = nullptr;
};
