// Owners of the FreeType and fontconfig handles, so none leaks on any path.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/unique_handle.h"

namespace quillet {

using FtLibraryPtr = UniqueHandle<FT_LibraryRec_, FT_Done_FreeType>;
using FtFacePtr = UniqueHandle<FT_FaceRec_, FT_Done_Face>;
using FcPatternPtr = UniqueHandle<FcPattern, FcPatternDestroy>;
using FcFontSetPtr = UniqueHandle<FcFontSet, FcFontSetDestroy>;
using FcObjectSetPtr = UniqueHandle<FcObjectSet, FcObjectSetDestroy>;

}  // namespace quillet
