#include "app/font_styles.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <cstdlib>
#include <limits>

namespace quillet {

namespace {

constexpr int kProbePoints = 12;  // any size: only the style's slant is asked

}  // namespace

QString styleNameFor(const QString& family, bool bold, bool italic) {
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    // The families list their styles in no fixed order (Oblique may come first), so each
    // is judged by its own slant and weight.
    for (const QString& style : QFontDatabase::styles(family)) {
        // QFontDatabase::italic() is false for an oblique style, which slants all the same.
        const bool slanted =
            QFontDatabase::font(family, style, kProbePoints).style() != QFont::StyleNormal;
        if (slanted != italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - wanted);
        // Of equal weights the plainest name: "Bold Italic" rather than "Condensed Bold
        // Italic", which fontconfig files under the same family.
        const bool better =
            distance < bestDistance || (distance == bestDistance && style.size() < best.size());
        if (better) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

QString fontFieldText(const QString& family, bool bold, bool italic) {
    if (family.isEmpty())
        return family;
    QString style = styleNameFor(family, bold, italic);
    if (style.isEmpty()) {
        if (!bold && !italic)
            return family;  // not installed: no style name to give
        style = bold && italic ? QStringLiteral("Bold Italic")
                : bold         ? QStringLiteral("Bold")
                               : QStringLiteral("Italic");
    }
    return family + ' ' + style;
}

QString plainFamilyName(const QString& family) {
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    if (open <= 0 || !family.endsWith(QLatin1Char(']')))
        return family;
    return family.left(open);
}

QString installedFamilyFor(const QString& family) {
    if (family.isEmpty() || QFontDatabase::hasFamily(family))
        return family;
    // Qt asks fontconfig for the substitute, the same rules the jobs' fonts follow.
    return plainFamilyName(QFontInfo(QFont(family)).family());
}

}  // namespace quillet
