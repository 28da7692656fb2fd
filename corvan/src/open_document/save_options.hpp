// The save flags of the flat interface, as the writer takes them.
#pragma once

#include <cstdint>

#include "engine/pdf_file.hpp"

namespace corvan {

/// The writer's options for ZDL_SaveOptions `flags`; an unknown flag is an error.
engine::WriteOptions WriteOptionsOf(uint32_t flags);

}  // namespace corvan
