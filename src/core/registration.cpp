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
    RegisterSharedCommandGroup_ObjSet(*this);
    RegisterSharedCommandGroup_SDFDoc(*this);
    RegisterSharedCommandGroup_UndoManager(*this);
    RegisterSharedCommandGroup_ResultSnapshot(*this);
    RegisterSharedCommandGroup_DocSnapshot(*this);
    RegisterSharedCommandGroup_NameTree(*this);
    RegisterSharedCommandGroup_NumberTree(*this);
}

void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands, in the order of their table.
    RegisterHandWrittenCommand_SDFDocApplyCustomQuery(*this);
}

}  // namespace zandrel
