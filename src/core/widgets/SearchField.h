#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The search box of the product grids: a search icon, the text and a clear
// button while it holds text; white with an orange icon and border while
// focused, light grey otherwise.
class SearchField : public QWidget
{
    Q_OBJECT
public:
    explicit SearchField(const QString &hint, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    bool isFocused() const { return m_isFocused; }

Q_SIGNALS:
    void edited(const QString &text);  // every change the user makes
    void cleared();                    // the clear button emptied the field

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _updateIcon();

    QLabel *m_icon = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_clear = nullptr;
    bool m_isFocused = false;
};
