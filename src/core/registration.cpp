// The registration roots of the library commands (Part 1.107).
#include "viewer/pdfworker.h"

namespace zandrel {

void PDFWorkerInstance::RegisterSharedCommands() {
    // The generated library commands: one RegisterSharedCommandGroup_<Class>(*this) call for each class of
    // src/commands/, in a fixed order. None is built yet.
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands of Part 1.107's table, in its order. None is built yet.
}

}  // namespace zandrel
