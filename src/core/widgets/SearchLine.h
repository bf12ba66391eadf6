#pragma once

#include <QLineEdit>

class QAction;

// The white, rounded search line of the list screens: a search icon before
// the text and a clear action after it, hidden until the screen shows it.
class SearchLine : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchLine(const QString &hint, QWidget *parent = nullptr);
    QAction *clearAction() const { return m_clear; }

private:
    QAction *m_clear = nullptr;
};
