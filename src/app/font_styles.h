// Style names of the installed font families, for presetting the font dialog and showing
// the chosen font.
#pragma once

#include <QString>

namespace quillet {

// The family's style that is bold or italic as asked and otherwise closest to the regular
// weight ("Book" or "Regular" when neither is asked); empty when the family is unknown.
QString styleNameFor(const QString& family, bool bold, bool italic);

// The family name, followed by the style when the font is bold or italic.
QString fontFieldText(const QString& family, bool bold, bool italic);

}  // namespace quillet
