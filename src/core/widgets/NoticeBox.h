#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

struct NoticeBoxOptions
{
    QString objectName{}; // the box's name; its text label is objectName + "Text"
    QString icon{};       // Material icon name
    QColor iconColor{};
    QColor textColor{};
    QColor fill{};
    QColor border{};
};

// A rounded box holding an icon and a wrapped message: error banners and
// hints of the desktop forms.
class NoticeBox : public QFrame
{
    Q_OBJECT
public:
    NoticeBox(NoticeBoxOptions options, const QString &message, QWidget *parent = nullptr);

    QString message() const;
    void setMessage(const QString &message);

private:
    QLabel *m_text = nullptr;
};
