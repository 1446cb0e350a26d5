/*
 * Fills one static table of function pointers and hands out its address.
 */
#include "highlight/highlight_entry.h"

extern "C" const quillet::HighlightEntry* quilletHighlightEntry() {
    static const quillet::HighlightEntry entry{
        &quillet::openJobHighlighting, &quillet::listLanguages, &quillet::definitionForName};
    return &entry;
}
