#pragma once

#include <QToolButton>

class QLabel;

// An app-bar icon button with a red count badge at its upper right.
class CountBadgeButton : public QToolButton
{
    Q_OBJECT
public:
    CountBadgeButton(const QString &icon, const QString &toolTip, QWidget *parent = nullptr);

    void setCount(qsizetype count);
    QString countText() const;

private:
    QLabel *m_badge = nullptr;
};
