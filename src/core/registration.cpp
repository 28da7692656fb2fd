// The registration roots of the library commands.
#include "commands/families.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void PDFWorkerInstance::RegisterSharedCommands() {
    // One registration function for each class of src/commands/; no two register the same name.
    RegisterSharedCommandGroup_corvanGetVersion(*this);
    RegisterSharedCommandGroup_PDFDoc(*this);
    RegisterSharedCommandGroup_Page(*this);
    RegisterSharedCommandGroup_Obj(*this);
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands, each with its own body. None is built yet.
}

}  // namespace zandrel
