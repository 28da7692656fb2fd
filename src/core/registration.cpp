// The registration roots of the library commands (Part 1.107).
#include "commands/families.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void PDFWorkerInstance::RegisterSharedCommands() {
    // One registration function for each class of src/commands/; no two register the same name.
    RegisterSharedCommandGroup_corvanGetVersion(*this);
    RegisterSharedCommandGroup_PDFDoc(*this);
    RegisterSharedCommandGroup_PDFDocInfo(*this);
    RegisterSharedCommandGroup_PDFDocViewPrefs(*this);
    RegisterSharedCommandGroup_PageSet(*this);
    RegisterSharedCommandGroup_Page(*this);
    RegisterSharedCommandGroup_Obj(*this);
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands of Part 1.107's table, in its order. None is built yet.
}

}  // namespace zandrel
