/*
 * Builds a labelled text field: a caption, a FieldFrame that paints a rounded box, an editor
 * inside that box, optional icon, prefix and suffix button, and an error label underneath.
 * FieldFrame reads its fill, border colour and border width back from the CustomInput on every
 * paint, so focus changes (seen through eventFilter), errors (setErrorText) and enable changes
 * (changeEvent) only need to repaint the frame. A maxLines of exactly 1 gives a HintLineEdit, and
 * any other setting gives a HintPlainTextEdit. Typing runs through the filter chain from
 * _formatters(): a FormattingValidator does this for the line editor, and _formatPlainText does it
 * on textChanged for the plain editor. m_formatting marks text resets made by code so they are
 * neither filtered nor emitted twice.
 */
#include "core/widgets/CustomInput.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Pixel metrics: padding insets the editor and the error label, radius rounds the frame's corners,
// and iconSize sizes both the leading icon and the suffix icon.
constexpr int padding = 16;
constexpr int radius = 12;
constexpr int iconSize = 24;
constexpr QColor captionColor = AppColors::grey700;
constexpr QColor hintColor = AppColors::grey400;
constexpr QColor iconColor = AppColors::grey600;
constexpr QColor enabledBorder = AppColors::grey300;
constexpr QColor disabledBorder = AppColors::grey200;
constexpr QColor disabledFill = AppColors::grey50;
constexpr QColor disabledText = AppColors::black38;

// Removes the editors' own background, border and spacing so only FieldFrame's box shows;
// changeEvent appends a text colour to this sheet.
const QString editorSheet = QStringLiteral("background: transparent; border: none; padding: 0; margin: 0;");

// The rounded box around the editor; its colours come from the input's state.
class FieldFrame : public QWidget
{
public:
    // The frame is a Qt child of the input, so the back pointer stays valid for the frame's whole
    // life.
    explicit FieldFrame(CustomInput *input) : QWidget(input), m_input(input) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = m_input->borderWidth();
        // Insets the box by half the pen width on every side, so a stroke centred on the path
        // stays inside the widget: a 2-pixel border insets it by 1 pixel.
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, m_input->fillColor());
        painter.setPen(QPen(m_input->borderColor(), width));
        painter.drawPath(path);
    }

private:
    CustomInput *m_input;
};

// Draws the hint in bodyMedium and elides it with a trailing ellipsis when it is wider than area;
// callers paint it after the editor's own paint so it lies on top.
void paintHint(QWidget *target, const QRect &area, const QString &hint, int flags)
{
    QPainter painter(target);
    painter.setFont(AppTypography::bodyMedium().font());
    painter.setPen(hintColor);
    const QFontMetrics metrics(painter.font());
    painter.drawText(area, flags, metrics.elidedText(hint, Qt::ElideRight, area.width()));
}

// A line editor that draws the hint in its own (smaller) style.
class HintLineEdit : public QLineEdit
{
public:
    HintLineEdit(QString hint, QWidget *parent) : QLineEdit(parent), m_hint(std::move(hint)) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        // The hint shows only while the editor is empty, inset 2 pixels on each side of the
        // contents rect.
        if (text().isEmpty() && !m_hint.isEmpty())
            paintHint(this, contentsRect().adjusted(2, 0, -2, 0), m_hint, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString m_hint;
};

class HintPlainTextEdit : public QPlainTextEdit
{
public:
    HintPlainTextEdit(QString hint, QWidget *parent) : QPlainTextEdit(parent), m_hint(std::move(hint)) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPlainTextEdit::paintEvent(event);
        // The hint is painted on the viewport in a band one line tall, sized by the editor's own
        // font metrics, so it sits on the first text line even though it is drawn in the smaller
        // bodyMedium font.
        if (document()->isEmpty() && !m_hint.isEmpty()) {
            const QFontMetrics editorMetrics(font());
            const QRect firstLine(0, 0, viewport()->width(), editorMetrics.lineSpacing());
            paintHint(viewport(), firstLine, m_hint, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

private:
    QString m_hint;
};

// Runs the field's filters over every edit of a line editor, like a text
// formatter: the edit's result is replaced by what the filters keep.
class FormattingValidator : public QValidator
{
public:
    FormattingValidator(std::function<QString(const QString &)> format, QObject *parent)
        : QValidator(parent), m_format(std::move(format))
    {
    }

    // Replaces the edit with the filtered text and moves the cursor back by the number of
    // characters removed, clamped to the new length. For example, "12a3" with the cursor at 4
    // becomes "123" with the cursor at 3. It always returns Acceptable, so only the filters decide
    // what stays.
    State validate(QString &input, int &pos) const override
    {
        const QString kept = m_format(input);
        if (kept != input) {
            pos = qBound(0, pos - int(input.size() - kept.size()), int(kept.size()));
            input = kept;
        }
        return Acceptable;
    }

private:
    std::function<QString(const QString &)> m_format;
};

// Maps the input type to a keyboard hint; the return after the switch covers values outside the
// enumerators.
Qt::InputMethodHints hintsFor(InputType type)
{
    switch (type) {
    case InputType::text: return Qt::ImhNone;
    case InputType::number: return Qt::ImhDigitsOnly;
    case InputType::decimal: return Qt::ImhFormattedNumbersOnly;
    case InputType::phone: return Qt::ImhDialableCharactersOnly;
    case InputType::email: return Qt::ImhEmailCharactersOnly;
    case InputType::multiline: return Qt::ImhMultiLine;
    }
    return Qt::ImhNone;
}

// No setting, or none, asks the keyboard not to auto-uppercase; characters prefers uppercase;
// words and sentences add no hint.
Qt::InputMethodHints hintsFor(std::optional<TextCapitalization> mode)
{
    if (!mode || *mode == TextCapitalization::none)
        return Qt::ImhNoAutoUppercase;
    return *mode == TextCapitalization::characters ? Qt::ImhPreferUppercase : Qt::ImhNone;
}

} // namespace

QString toString(InputType type)
{
    // The array is indexed by the enum's underlying value, so it must stay in the enum's order;
    // InputType::text gives "InputType.text".
    static const char *names[] = {"text", "number", "decimal", "phone", "email", "multiline"};
    return QStringLiteral("InputType.") + QLatin1String(names[int(type)]);
}

InputFormatter InputFormatters::digitsOnly()
{
    // Drops every character outside ASCII 0-9 and keeps the rest in order: "07-12 a" becomes
    // "0712".
    return [](const QString &text) {
        QString digits;
        for (const QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        }
        return digits;
    };
}

InputFormatter InputFormatters::decimal()
{
    return [](const QString &text) {
        // The match is anchored at the start and takes digits, an optional point and up to two
        // decimals, so "1.2.3" keeps "1.2". Text that does not start with a digit has no match,
        // and captured(0) returns an empty result.
        static const QRegularExpression leading(QStringLiteral("^[0-9]+\\.?[0-9]{0,2}"));
        return leading.match(text).captured(0);
    };
}

CustomInput::CustomInput(CustomInputOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_caption = WidgetKit::plainLabel(caption(), this);
    m_caption->setFont(AppTypography::bodyMedium().withWeight(600).font());
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(captionColor)));
    column->addWidget(m_caption);
    column->addSpacing(8);

    // The frame must exist before _buildEditor, which gives it its row layout and parents the
    // editor to it.
    m_field = new FieldFrame(this);
    column->addWidget(m_field);
    _buildEditor();

    m_errorLabel = WidgetKit::plainLabel({}, this);
    m_errorLabel->setFont(AppTypography::caption().font());
    m_errorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppTheme::errorColor)));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(padding, 6, padding, 0);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    // Focus given to the input is passed to its editor.
    setFocusProxy(editor());
    // A click on the frame's padding focuses the editor (policy first: set
    // after the proxy it would pass on to the editor).
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->setFocusProxy(editor());
    // Applied once the editor exists, because changeEvent restyles the editor and repaints the
    // frame when the enabled state changes.
    setEnabled(m_options.enabled);
    // The field never stretches vertically; its height follows the size hints of the caption, the
    // editor and the error label.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CustomInput::_buildEditor()
{
    // Only an explicit maxLines of 1 gives the line editor; any other count, or no count (grow
    // with the text), gives the plain text editor.
    const bool singleLine = m_options.maxLines && *m_options.maxLines == 1;
    auto *row = new QHBoxLayout(m_field);
    // With an icon, the left inset shrinks from 16 to 12 pixels.
    row->setContentsMargins(m_options.icon.isEmpty() ? padding : 12, 0, padding, 0);
    row->setSpacing(12);

    if (!m_options.icon.isEmpty()) {
        // Level with the first line of text.
        auto *iconBox = new QVBoxLayout;
        iconBox->setContentsMargins(0, padding, 0, 0);
        auto *icon = new QLabel(m_field);
        icon->setPixmap(AppIcons::pixmap(m_options.icon, iconColor, iconSize, IconStyle::filled, devicePixelRatioF()));
        icon->setFixedSize(iconSize, iconSize);
        iconBox->addWidget(icon);
        iconBox->addStretch();
        row->addLayout(iconBox);
    }

    if (!m_options.prefixText.isEmpty()) {
        auto *prefix = WidgetKit::textLabel(m_options.prefixText, AppTypography::bodyLarge().font(), iconColor, m_field);
        prefix->setObjectName(QStringLiteral("prefixText"));
        auto *prefixBox = new QVBoxLayout;
        prefixBox->setContentsMargins(0, padding, 0, 0);
        prefixBox->addWidget(prefix);
        prefixBox->addStretch();
        row->addLayout(prefixBox);
        // This spacing applies to the whole row, so a prefix also narrows the gap between the icon
        // and the prefix from 12 to 4 pixels.
        row->setSpacing(4);
    }

    auto *editorBox = new QVBoxLayout;
    // The 16-pixel top and bottom padding around the editor sets the frame's height around the
    // text.
    editorBox->setContentsMargins(0, padding, 0, padding);
    const QString hint = m_options.hint.value_or(QString());
    const TextStyle &textStyle = AppTypography::bodyLarge();
    const Qt::InputMethodHints hints = keyboardHints();
    if (singleLine) {
        m_lineEdit = new HintLineEdit(hint, m_field);
        m_lineEdit->setFrame(false);
        m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(editorSheet));
        m_lineEdit->setFont(textStyle.font());
        // The line editor is exactly one text line tall, rounded up: a line height of 22.4 gives
        // 23 pixels.
        m_lineEdit->setFixedHeight(qCeil(textStyle.lineHeight()));
        m_lineEdit->setReadOnly(m_options.readOnly);
        m_lineEdit->setInputMethodHints(hints);
        m_lineEdit->setEchoMode(m_options.obscureText ? QLineEdit::Password : QLineEdit::Normal);
        // The validator is installed only when filters exist, and its lambda calls _format so the
        // filter list is read on every edit.
        if (!_formatters().isEmpty())
            m_lineEdit->setValidator(new FormattingValidator([this](const QString &t) { return _format(t); }, this));
        // Lets eventFilter repaint the frame's border when the editor gains or loses focus.
        m_lineEdit->installEventFilter(this);
        connect(m_lineEdit, &QLineEdit::textChanged, this, &CustomInput::textChanged);
        // Pressing Return moves focus to the next field.
        connect(m_lineEdit, &QLineEdit::returnPressed, this, &CustomInput::_focusNextField);
        editorBox->addWidget(m_lineEdit);
    } else {
        m_plainTextEdit = new HintPlainTextEdit(hint, m_field);
        m_plainTextEdit->setFrameShape(QFrame::NoFrame);
        m_plainTextEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(editorSheet));
        m_plainTextEdit->setFont(textStyle.font());
        m_plainTextEdit->document()->setDocumentMargin(0);
        m_plainTextEdit->setReadOnly(m_options.readOnly);
        m_plainTextEdit->setInputMethodHints(hints);
        // Tab moves focus instead of inserting a tab character, just as it does in the line
        // editor.
        m_plainTextEdit->setTabChangesFocus(true);
        m_plainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plainTextEdit->installEventFilter(this);
        // On each change the text is filtered first and the height refitted second. While
        // m_formatting is set (during a reset in _formatPlainText or setText), the nested change
        // only refits and emits nothing, because those methods emit themselves.
        connect(m_plainTextEdit, &QPlainTextEdit::textChanged, this, [this] {
            _formatPlainText();
            _fitPlainTextHeight();
            if (!m_formatting)
                Q_EMIT textChanged(text());
        });
        editorBox->addWidget(m_plainTextEdit);
        // Sizes the empty editor up front to its fixed line count, or to one line when it grows
        // with its text.
        _fitPlainTextHeight();
    }
    // Stretch 1 gives the editor all the width that the icon, prefix and suffix leave.
    row->addLayout(editorBox, 1);
    // Built last so the suffix lands at the row's right end; it depends on m_lineEdit already
    // being set.
    _buildSuffix();
}

void CustomInput::_buildSuffix()
{
    // The show/hide toggle exists only for obscured single-line fields; an obscured plain text
    // editor gets no toggle.
    const bool toggle = m_options.obscureText && m_lineEdit;
    if (!toggle && m_options.suffixIcon.isEmpty())
        return;
    m_suffixButton = new QToolButton(m_field);
    m_suffixButton->setAutoRaise(true);
    m_suffixButton->setFocusPolicy(Qt::NoFocus);
    m_suffixButton->setIconSize(QSize(iconSize, iconSize));
    m_suffixButton->setFixedSize(40, 40);
    m_suffixButton->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                                 "QToolButton:hover { background: %1; }")
                                      .arg(AppTheme::cssColor(AppColors::black8)));
    // The frame's layout is the row built in _buildEditor; its right inset drops from 16 to 4
    // pixels to make room for the 40-pixel button.
    auto *row = static_cast<QHBoxLayout *>(m_field->layout());
    row->setContentsMargins(row->contentsMargins().left(), 0, 4, 0);
    // The button is centred beside a single line and pinned to the top beside a multiline editor.
    row->addWidget(m_suffixButton, 0, m_lineEdit ? Qt::AlignVCenter : Qt::AlignTop);
    if (toggle) {
        m_suffixButton->setCursor(Qt::PointingHandCursor);
        m_suffixButton->setToolTip(tr("Show or hide"));
        connect(m_suffixButton, &QToolButton::clicked, this, [this] { setObscured(!isObscured()); });
        // Sets the first eye icon from the current echo mode.
        _updateObscureIcon();
        return;
    }
    // Reached only without the toggle, so a suffixIcon is ignored on an obscured line field.
    m_suffixButton->setIcon(AppIcons::icon(m_options.suffixIcon, iconColor));
    if (m_options.onSuffixPressed) {
        m_suffixButton->setCursor(Qt::PointingHandCursor);
        connect(m_suffixButton, &QToolButton::clicked, this, [this] { m_options.onSuffixPressed(); });
    } else {
        // Without a handler the icon is decoration only, and clicks fall through to the frame,
        // which passes focus to the editor.
        m_suffixButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QString CustomInput::caption() const
{
    return m_options.required ? m_options.label + QStringLiteral(" *") : m_options.label;
}

Qt::InputMethodHints CustomInput::keyboardHints() const
{
    // A keyboardType, when given, replaces the input type's hint entirely. Capitalisation flags,
    // and for obscured text the hidden, sensitive and no-prediction flags, are ORed on top. For
    // example, phone with no capitalisation gives ImhDialableCharactersOnly | ImhNoAutoUppercase.
    const Qt::InputMethodHints keyboard = m_options.keyboardType.value_or(hintsFor(m_options.inputType));
    return keyboard | hintsFor(m_options.textCapitalization)
           | (m_options.obscureText ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                    : Qt::ImhNone);
}

QList<InputFormatter> CustomInput::_formatters() const
{
    // An explicit inputFormatters list, even an empty one, replaces the defaults; text, email and
    // multiline have no default filters.
    if (m_options.inputFormatters)
        return *m_options.inputFormatters;
    switch (m_options.inputType) {
    case InputType::number:
    case InputType::phone: return {InputFormatters::digitsOnly()};
    case InputType::decimal: return {InputFormatters::decimal()};
    default: return {};
    }
}

QString CustomInput::_format(const QString &text) const
{
    QString kept = text;
    // Filters run in list order, each on the previous one's output.
    for (const auto &formatter : _formatters())
        kept = formatter(kept);
    return kept;
}

void CustomInput::_formatPlainText()
{
    // Returns early during a reset or when there are no filters, so the setPlainText below cannot
    // recurse into filtering.
    if (m_formatting || _formatters().isEmpty())
        return;
    const QString current = m_plainTextEdit->toPlainText();
    const QString kept = _format(current);
    if (kept == current)
        return;
    QTextCursor cursor = m_plainTextEdit->textCursor();
    // The cursor moves back by the number of removed characters, clamped to the new length: "1a2"
    // with the cursor at 3 becomes "12" with the cursor at 2.
    const int position = qBound(0, cursor.position() - int(current.size() - kept.size()), int(kept.size()));
    m_formatting = true;
    m_plainTextEdit->setPlainText(kept);
    m_formatting = false;
    // setPlainText replaced the document, so a fresh cursor is taken before positioning it.
    cursor = m_plainTextEdit->textCursor();
    cursor.setPosition(position);
    m_plainTextEdit->setTextCursor(cursor);
    Q_EMIT textChanged(kept);
}

void CustomInput::_fitPlainTextHeight()
{
    // The line editor keeps the fixed height set in _buildEditor.
    if (!m_plainTextEdit)
        return;
    const int lineSpacing = QFontMetrics(m_plainTextEdit->font()).lineSpacing();
    int lines = m_options.maxLines.value_or(0);
    // The plain text layout reports its document height in lines, not pixels, so it is multiplied
    // by the line spacing below.
    if (!m_options.maxLines) // grows with its text
        lines = qMax(1, qCeil(m_plainTextEdit->document()->documentLayout()->documentSize().height()));
    // For example, 3 lines at a 20-pixel line spacing give 62 pixels.
    m_plainTextEdit->setFixedHeight(lines * lineSpacing + 2);
}

QString CustomInput::text() const
{
    // Exactly one of the two editors exists, chosen in _buildEditor.
    return m_lineEdit ? m_lineEdit->text() : m_plainTextEdit->toPlainText();
}

void CustomInput::setText(const QString &text)
{
    // Text set by the screen is shown as given; filters apply to typing.
    if (m_lineEdit) {
        const QValidator *validator = m_lineEdit->validator();
        m_lineEdit->setValidator(nullptr);
        m_lineEdit->setText(text);
        // The same validator object is put back, so typing is filtered again afterwards.
        m_lineEdit->setValidator(validator);
    } else {
        // Keeps _formatPlainText from filtering this text and the nested change from emitting, so
        // textChanged is emitted once, here.
        m_formatting = true;
        m_plainTextEdit->setPlainText(text);
        m_formatting = false;
        Q_EMIT textChanged(text);
    }
}

bool CustomInput::validate()
{
    // A missing validator clears any shown message; the result is true when no message remains.
    setErrorText(m_options.validator ? m_options.validator(text()) : std::nullopt);
    return !m_errorText;
}

bool CustomInput::validateAll(std::initializer_list<CustomInput *> inputs)
{
    bool valid = true;
    for (CustomInput *input : inputs)
        valid = input->validate() && valid;
    return valid;
}

void CustomInput::setErrorText(const std::optional<QString> &message)
{
    // The frame repaints below because borderColor and borderWidth depend on m_errorText; nullopt
    // hides the label.
    m_errorText = message;
    m_errorLabel->setText(message.value_or(QString()));
    m_errorLabel->setVisible(message.has_value());
    m_field->update();
}

void CustomInput::setReadOnly(bool readOnly)
{
    // Also stored in m_options, which isReadOnly reads.
    m_options.readOnly = readOnly;
    if (m_lineEdit)
        m_lineEdit->setReadOnly(readOnly);
    else
        m_plainTextEdit->setReadOnly(readOnly);
}

bool CustomInput::isObscured() const
{
    // Always false for the plain text editor, which has no echo mode.
    return m_lineEdit && m_lineEdit->echoMode() == QLineEdit::Password;
}

void CustomInput::setObscured(bool obscured)
{
    if (!m_lineEdit)
        return;
    m_lineEdit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    _updateObscureIcon();
}

void CustomInput::_updateObscureIcon()
{
    // Skips fields without the eye toggle.
    if (!m_suffixButton || !m_options.obscureText)
        return;
    // An open eye while the text shows, a crossed-out eye while it is hidden.
    m_suffixButton->setIcon(AppIcons::icon(isObscured() ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                           iconColor));
}

QWidget *CustomInput::editor() const
{
    return m_lineEdit ? static_cast<QWidget *>(m_lineEdit) : m_plainTextEdit;
}

QColor CustomInput::fillColor() const
{
    // The fill is white while enabled and grey when disabled; errors do not change it.
    return isEnabled() ? QColor(Qt::white) : disabledFill;
}

// Priority is disabled, then error, then focus, so a focused field with an error keeps the error
// colour.
QColor CustomInput::borderColor() const
{
    if (!isEnabled())
        return disabledBorder;
    if (m_errorText)
        return AppTheme::errorColor;
    return editor()->hasFocus() ? AppTheme::primaryColor : enabledBorder;
}

// Here focus outweighs an error: a focused field with an error draws a 2-pixel error border, and
// an unfocused one draws 1.5 pixels.
qreal CustomInput::borderWidth() const
{
    if (!isEnabled())
        return 1;
    if (editor()->hasFocus())
        return 2;
    return m_errorText ? 1.5 : 1;
}

void CustomInput::_focusNextField()
{
    // Walks the focus chain from the editor and stops after one full loop, leaving focus unchanged
    // if nothing qualifies. Widgets with a focus proxy are skipped, so another CustomInput is
    // reached through its editor rather than its container.
    QWidget *start = editor();
    for (QWidget *next = start->nextInFocusChain(); next && next != start; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()
            && next->window() == start->window() && !next->focusProxy()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool CustomInput::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's focus changes matter; the frame repaints to pick up the new border. The
    // event is always passed on.
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_field->update();
    return QWidget::eventFilter(watched, event);
}

void CustomInput::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // On enable or disable, the editor's sheet is rebuilt with black text or the disabled text
        // colour, and the frame repaints with its disabled fill and border.
        const QString color = AppTheme::cssColor(isEnabled() ? QColor(Qt::black) : disabledText);
        const QString sheet = QStringLiteral("%1 color: %2;").arg(editorSheet, color);
        if (m_lineEdit)
            m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(sheet));
        if (m_plainTextEdit)
            m_plainTextEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(sheet));
        m_field->update();
    }
    QWidget::changeEvent(event);
}
