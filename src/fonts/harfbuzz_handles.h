// Owners of the HarfBuzz handles that only code including HarfBuzz itself holds.
#pragma once

#include <hb.h>

#include "base/unique_handle.h"

namespace quillet {

using HbBlobPtr = UniqueHandle<hb_blob_t, hb_blob_destroy>;
using HbFacePtr = UniqueHandle<hb_face_t, hb_face_destroy>;

}  // namespace quillet
