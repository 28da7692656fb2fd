/*
 * Turns the bits of the flat interface into the writer's separate switches, after refusing any bit
 * it does not know.
 */
#include "open_document/save_options.hpp"

#include <string>

#include "corvan/pdfdoc.h"
#include "runtime/errors.hpp"

namespace corvan {

engine::WriteOptions WriteOptionsOf(uint32_t flags) {
    constexpr uint32_t known = ZDL_SaveOptions_Incremental | ZDL_SaveOptions_RemoveUnused | ZDL_SaveOptions_HexStrings |
                               ZDL_SaveOptions_ObjectStreams | ZDL_SaveOptions_Linearized;
    // A newly added flag must go into known as well as get its own line below, or it is refused
    // here. The message names only the unknown bits.
    if (flags & ~known) throw Error("Unknown save flags " + std::to_string(flags & ~known));
    engine::WriteOptions options;
    options.incremental = (flags & ZDL_SaveOptions_Incremental) != 0;
    options.remove_unused = (flags & ZDL_SaveOptions_RemoveUnused) != 0;
    options.hex_strings = (flags & ZDL_SaveOptions_HexStrings) != 0;
    options.object_streams = (flags & ZDL_SaveOptions_ObjectStreams) != 0;
    options.linearize = (flags & ZDL_SaveOptions_Linearized) != 0;
    return options;
}

}  // namespace corvan
