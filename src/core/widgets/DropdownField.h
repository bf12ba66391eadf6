#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

struct DropdownFieldOptions
{
    QString label{};       // the caption above the field ("Product *")
    QString icon{};        // Material icon name at the start; empty: none
    QString hint{};        // shown while nothing is chosen
};

// A labelled drop-down in the look of CustomInput: a caption, an outlined
// field with a leading icon, and a message under it. Entries carry a value;
// nothing is chosen until the user or setValue chooses. Long entries are cut
// with an ellipsis.
class DropdownField : public QWidget
{
    Q_OBJECT
public:
    explicit DropdownField(DropdownFieldOptions options, QWidget *parent = nullptr);

    // Replaces the entries; the choice is kept when its value is still offered.
    void setEntries(const QList<QPair<QString, QVariant>> &entries);
    int count() const;
    QString entryText(int index) const;
    QVariant entryValue(int index) const;

    // The chosen value; invalid when nothing is chosen.
    QVariant value() const;
    // Chooses the entry of this value (none when it is not offered), without
    // announcing it.
    void setValue(const QVariant &value);
    // Chooses the entry at index as the user would (announced).
    void choose(int index);

    std::optional<QString> errorText() const { return m_errorText; }
    void setErrorText(const std::optional<QString> &message);

    QComboBox *comboBox() const { return m_combo; }

Q_SIGNALS:
    // The user chose an entry.
    void chosen(const QVariant &value);

private:
    QComboBox *m_combo = nullptr;
    QLabel *m_errorLabel = nullptr;
    std::optional<QString> m_errorText;
};
