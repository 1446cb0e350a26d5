// Style names of the installed font families, for presetting the font dialog and showing
// the chosen font.
#pragma once

#include <QString>

namespace quillet {

// The family's style that is bold or italic as asked and otherwise closest to the regular
// weight ("Book" or "Regular" when neither is asked); empty when the family is unknown.
QString styleNameFor(const QString& family, bool bold, bool italic);

// The family name and its style ("DejaVu Sans Mono Book"), so a slanted or bold body font
// is never chosen unseen.
QString fontFieldText(const QString& family, bool bold, bool italic);

// A family name without the foundry Qt appends when two foundries share the name
// ("Nimbus Mono PS [urw]"): the font system, and so a job, knows the name alone.
QString plainFamilyName(const QString& family);

// The installed family a requested one resolves to, as the font system matches it
// ("Courier" is "Nimbus Mono PS" where the URW fonts stand in for it); the family itself
// when installed, empty when the name is empty.
QString installedFamilyFor(const QString& family);

}  // namespace quillet
