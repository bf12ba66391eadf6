#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>

namespace testing {

// The text a widget's tooltip shows: Qt draws a tooltip as rich text when it
// looks like markup ("<h1>X</h1>" shows as a heading reading "X").
inline QString shownToolTip(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace testing
