#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// A named text style: Poppins at a size and weight, with a line height and
// letter spacing, optionally a colour. Converts to QFont for setFont() and
// writes style-sheet declarations for places that are styled by sheet.
struct TextStyle
{
    qreal size = 14;               // logical pixels
    int weight = 400;              // 100-900
    qreal height = 1.0;            // line height as a multiple of the size
    qreal letterSpacing = 0;       // logical pixels
    std::optional<QColor> color;   // none: the colour of the surroundings
    bool defaultFamily = false;    // the toolkit's own family instead of Poppins

    QFont font() const;
    operator QFont() const { return font(); }

    qreal lineHeight() const { return size * height; }

    // "font-family: ...; font-size: ...px; font-weight: ...;" and the colour
    // when set; letter spacing and line height have no style-sheet form.
    QString css() const;

    TextStyle withWeight(int w) const;
    TextStyle withSize(qreal s) const;
    TextStyle withColor(const QColor &c) const;
    TextStyle withLetterSpacing(qreal spacing) const;

    bool operator==(const TextStyle &) const = default;
};
