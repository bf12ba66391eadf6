#pragma once

#include <QWidget>

class QScrollArea;

// A page that keeps its content in the middle: the content grows up to its
// maximum width and the room left over is split evenly on both sides.
class CentredPage : public QWidget
{
    Q_OBJECT
public:
    explicit CentredPage(QWidget *content, QWidget *parent = nullptr);

    // A frameless, resizing scroll area around a centred page of content.
    static QScrollArea *scrolling(QWidget *content);
    // A page showing the content at its own size, centred both ways.
    static QWidget *middle(QWidget *content, const QString &objectName = {});
};
