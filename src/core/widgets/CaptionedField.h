#pragma once

#include <QWidget>

// A caption over a field: dark and medium weight (regular), or smaller, grey
// and closer to its field (compact).
class CaptionedField : public QWidget
{
    Q_OBJECT
public:
    enum class Style { regular, compact };

    CaptionedField(const QString &caption, QWidget *field, Style style = Style::regular, QWidget *parent = nullptr);
};
