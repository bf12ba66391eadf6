#pragma once

// The private parts of AddProductScreen, here so tests can reach them.

#include "core/scanner/BarcodeCapture.h"
#include "core/widgets/ModalOverlay.h"

#include <QWidget>

#include <functional>
#include <optional>

class BarcodeScannerController;
class BarcodeScannerView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace add_product_detail {

// The category or unit block: a thin progress bar while the list loads, a
// red line when it failed, a box inviting to create the first entry when it
// is empty, else a drop-down with an "Add New ..." button under it. Without
// onCreate there is neither the box nor the button: an empty list is an
// empty drop-down.
class ChoiceBlock : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString failedPrefix;   // "Failed to load categories: "
        QString emptyTitle;     // "No categories yet"
        QString emptyMessage;   // "Tap to create your first category"
        QString emptyIcon;      // "category"
        QString label;          // "Category"
        QString hint;           // "Select a category"
        QString missingMessage; // "Please select a category"
        QString addLabel;       // "Add New Category"
    };
    struct Entry
    {
        QString id;
        QString text;
    };
    enum class Mode { loading, failed, empty, choices };

    ChoiceBlock(Texts texts, std::function<void()> onCreate, std::function<void(const QString &)> onSelect,
                QWidget *parent = nullptr);

    void showLoading();
    void showFailure(const QString &errorText);
    void showEntries(const QList<Entry> &entries, const std::optional<QString> &selectedId);

    Mode mode() const { return m_mode; }
    // True when the drop-down takes part in the form's checks and passes;
    // shows or clears the message under it.
    bool validate(const std::optional<QString> &selectedId);
    QString failureText() const;
    std::optional<QString> errorText() const;
    QComboBox *dropdown() const { return m_dropdown; }
    QWidget *emptyBox() const { return m_emptyBox; }
    QPushButton *addButton() const { return m_addButton; }
    QString currentText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _show(QWidget *part);

    Texts m_texts;
    std::function<void()> m_onCreate;
    std::function<void(const QString &)> m_onSelect;
    Mode m_mode = Mode::loading;
    QProgressBar *m_progress = nullptr;
    QLabel *m_failure = nullptr;
    QWidget *m_emptyBox = nullptr;
    QWidget *m_choices = nullptr;
    QComboBox *m_dropdown = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_addButton = nullptr;
    bool m_filling = false;
};

// The scanner sheet: a white panel along the bottom 0.8 of the window with
// the live scanner view between its title row and a line of advice.
class BarcodeScannerSheet : public ModalOverlay
{
    Q_OBJECT
public:
    BarcodeScannerSheet(QWidget *context, BarcodeScannerController *controller);

    BarcodeScannerView *view() const { return m_view; }
    QToolButton *closeButton() const { return m_close; }

private:
    BarcodeScannerView *m_view = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace add_product_detail
