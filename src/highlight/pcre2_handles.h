// Owners of the regular-expression engine's handles, and the one place its header is included
// with the code-unit width every pattern here uses (bytes: lines are matched as the library
// matches them, byte by byte).
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "base/unique_handle.h"

namespace quillet {

using Pcre2CodePtr = UniqueHandle<pcre2_code, pcre2_code_free>;
using Pcre2MatchDataPtr = UniqueHandle<pcre2_match_data, pcre2_match_data_free>;
using Pcre2MatchContextPtr = UniqueHandle<pcre2_match_context, pcre2_match_context_free>;

}  // namespace quillet
