// The registration roots of the library commands (Part 1.107).
#include "commands/families.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void PDFWorkerInstance::RegisterSharedCommands() {
    // One registration function for each class of src/commands/; no two register the same name.
    RegisterSharedCommandGroup_corvanGetVersion(*this);
    RegisterSharedCommandGroup_PDFDoc(*this);
    RegisterSharedCommandGroup_Page(*this);
    RegisterSharedCommandGroup_Obj(*this);
    RegisterSharedCommandGroup_PDFDocPages(*this);
    RegisterSharedCommandGroup_Iterator(*this);
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands, in the order of their table; those not built yet are left out.
    RegisterHandWrittenCommandGroup_Iterator(*this);
    RegisterHandWrittenCommandGroup_PDFDocPages(*this);
}

}  // namespace zandrel
