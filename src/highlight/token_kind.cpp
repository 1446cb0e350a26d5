/*
 * Maps element names to token kinds by a linear search of one constant table, whose length is part
 * of its type and so must change in the declaration too when a row is added.
 */
#include "highlight/token_kind.h"

namespace quillet {

const std::array<std::pair<const char*, TokenKind>, 17>& elementKinds() {
    static constexpr std::array<std::pair<const char*, TokenKind>, 17> kinds{{
        {"comment", TokenKind::comment},
        {"todo", TokenKind::comment},
        {"string", TokenKind::string},
        {"specialchar", TokenKind::string},
        {"regexp", TokenKind::string},
        {"keyword", TokenKind::keyword},
        {"type", TokenKind::type},
        {"classname", TokenKind::type},
        {"usertype", TokenKind::type},
        {"number", TokenKind::number},
        {"preproc", TokenKind::preprocessor},
        {"function", TokenKind::function},
        {"predef_func", TokenKind::function},
        {"variable", TokenKind::variable},
        {"predef_var", TokenKind::variable},
        {"vardef", TokenKind::variable},
        {"property", TokenKind::variable},
    }};
    return kinds;
}

// Compares whole names, case included: "comment" matches, while "Comment" or an empty name runs
// through the table to the fallback.
TokenKind kindOfElement(std::string_view element) {
    for (const auto& [name, kind] : elementKinds())
        if (element == name)
            return kind;
    return TokenKind::plain;
}

}  // namespace quillet
