#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

enum class InputType { text, number, decimal, phone, email, multiline };
enum class TextCapitalization { none, words, sentences, characters };

// "InputType.decimal".
QString toString(InputType type);

// A field check: the message to show under the field, or nothing when the
// text is acceptable.
using FieldValidator = std::function<std::optional<QString>(const QString &text)>;

// An input filter: takes the text the user's edit would produce and returns
// the text the field keeps.
using InputFormatter = std::function<QString(const QString &text)>;

namespace InputFormatters {
// Keeps only the digits 0-9.
InputFormatter digitsOnly();
// Keeps the leading part that reads as digits, at most one point and at most
// two decimals ("12.345" keeps "12.34"; ".5" or "a1" keep nothing).
InputFormatter decimal();
} // namespace InputFormatters

struct CustomInputOptions
{
    QString label{};                                  // the caption above the field
    std::optional<QString> hint{};                    // placeholder inside the empty field
    InputType inputType = InputType::text;          // keyboard and filter unless given below
    QString icon{};                                   // Material icon name at the start; empty: none
    QString prefixText{};                             // fixed text before the editor ("UGX "); empty: none
    FieldValidator validator{};                       // run by validate()
    bool enabled = true;
    bool readOnly = false;
    bool required = false;                          // appends " *" to the caption
    std::optional<int> maxLines = 1;                // visible lines; nothing: grows with its text
    std::optional<TextCapitalization> textCapitalization{};
    std::optional<Qt::InputMethodHints> keyboardType{};         // overrides inputType's keyboard
    std::optional<QList<InputFormatter>> inputFormatters{};     // override inputType's filters
    bool obscureText = false;                       // hidden text with a show/hide eye at the end
    QString suffixIcon{};                             // Material icon name at the end; empty: none
    std::function<void()> onSuffixPressed{};          // makes the suffix icon a button
};

// The shared labelled text field: a caption, a rounded white field with an
// optional leading icon, and the validator's message under it. The filters
// and keyboard follow the input type.
//
//   auto *price = new CustomInput({.label = "Selling Price", .hint = "0.00",
//                                  .icon = "payments", .validator = ..., .required = true}, this);
//   if (CustomInput::validateAll({name, price})) ...
class CustomInput : public QWidget
{
    Q_OBJECT
public:
    explicit CustomInput(CustomInputOptions options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // Runs the validator and shows its message under the field (or clears
    // it). The message stays until the next validation.
    bool validate();
    // Validates every field (not stopping at the first failure).
    static bool validateAll(std::initializer_list<CustomInput *> inputs);

    std::optional<QString> errorText() const { return m_errorText; }
    void setErrorText(const std::optional<QString> &message);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_options.readOnly; }
    bool isObscured() const;
    void setObscured(bool obscured);

    QString caption() const;
    QString hint() const { return m_options.hint.value_or(QString()); }
    InputType inputType() const { return m_options.inputType; }
    Qt::InputMethodHints keyboardHints() const;

    // The text editor inside: a QLineEdit for one line, else a QPlainTextEdit.
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPlainTextEdit *plainTextEdit() const { return m_plainTextEdit; }
    QToolButton *suffixButton() const { return m_suffixButton; }

    // The colours the field is drawn with in its current state.
    QColor fillColor() const;
    QColor borderColor() const;
    qreal borderWidth() const;

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _buildEditor();
    void _buildSuffix();
    QList<InputFormatter> _formatters() const;
    QString _format(const QString &text) const;
    void _formatPlainText();
    void _fitPlainTextHeight();
    void _focusNextField();
    void _updateObscureIcon();

    CustomInputOptions m_options;
    QLabel *m_caption = nullptr;
    QWidget *m_field = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QToolButton *m_suffixButton = nullptr;
    QLabel *m_errorLabel = nullptr;
    std::optional<QString> m_errorText;
    bool m_formatting = false;
};
