// How the creators store samples, as the caller's hint object asks.
#pragma once

#include "corvan/core.h"

namespace corvan::images {

enum class Encoding {
    /// A JPEG file as it is; other samples compressed by Flate.
    Default,
    Flate,
    Raw,
};

/// The encoding that `hints` ask for: null, a name, or an array of names. An unknown name is an error.
Encoding EncodingOf(ZDL_Obj hints);

}  // namespace corvan::images
