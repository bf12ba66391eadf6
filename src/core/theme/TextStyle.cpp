/*
 * Turns a TextStyle into a QFont or a style-sheet fragment. css() goes through font(), so the
 * family it names is the one resolved for the weight. The with* methods change a copy, so the
 * shared named styles stay untouched.
 */
#include "core/theme/TextStyle.h"

#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QFontDatabase>

QFont TextStyle::font() const
{
    QFont font(defaultFamily ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                             : AppTypography::familyForWeight(weight));
    // Rounds the size to whole pixels and never goes below 1: 0.4 gives 1 and 13.6 gives 14.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    font.setStyle(QFont::StyleNormal);
    // Near-zero spacing leaves the font's default spacing in place.
    if (!qFuzzyIsNull(letterSpacing))
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QString TextStyle::css() const
{
    QString text = QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3;")
                       .arg(font().family())
                       .arg(qRound(size))
                       .arg(weight);
    if (color)
        text += QStringLiteral(" color: %1;").arg(AppTheme::cssColor(*color));
    return text;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle copy = *this;
    copy.weight = w;
    return copy;
}

TextStyle TextStyle::withSize(qreal s) const
{
    TextStyle copy = *this;
    copy.size = s;
    return copy;
}

TextStyle TextStyle::withColor(const QColor &c) const
{
    TextStyle copy = *this;
    copy.color = c;
    return copy;
}

TextStyle TextStyle::withLetterSpacing(qreal spacing) const
{
    TextStyle copy = *this;
    copy.letterSpacing = spacing;
    return copy;
}
