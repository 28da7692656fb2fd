// The registration roots of the library commands (Part 1.107).
#include "commands/families.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void PDFWorkerInstance::RegisterSharedCommands() {
    // One registration function for each class of src/commands/; no two register the same name.
    RegisterSharedCommandGroup_Settings(*this);
    RegisterSharedCommandGroup_PDFDoc(*this);
    RegisterSharedCommandGroup_Page(*this);
    RegisterSharedCommandGroup_Obj(*this);
    RegisterSharedCommandGroup_Rect(*this);
    RegisterSharedCommandGroup_Matrix2D(*this);
    RegisterSharedCommandGroup_Date(*this);
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The library commands whose shape the template cannot give.
    RegisterHandWrittenCommand_Matrix2DMult(*this);
    RegisterHandWrittenCommand_corvanTerminate(*this);
}

}  // namespace zandrel
