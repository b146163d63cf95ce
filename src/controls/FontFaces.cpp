#include "controls/FontFaces.h"

namespace numbrook {

void installFontSubstitutions() {
    // Liberation Serif shares Times New Roman's metrics; the other two have no metric twin,
    // which is why the layout tests check that every text still fits its control.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
}

QFont plannedFont(const FontPlan& plan) {
    QFont font(plan.face);
    font.setPointSizeF(plan.points);
    font.setWeight(plan.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace numbrook
