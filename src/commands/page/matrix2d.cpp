#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/page.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// "Matrix2D.mult": the point goes in and comes out through the same two numbers, which the template cannot
/// express; the matrix must be a record, not null.
void Mult(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto record = RequireRecordOrNull(data, "matrix");
    if (!record) ThrowArgumentError("matrix", kKindDictionary);
    const ZDL_Matrix2D matrix = ReadRecord<ZDL_Matrix2D>(*record);
    double x = RequireNumber(data, "x"), y = RequireNumber(data, "y");
    Common::ThrowOnError(ZDL_Matrix2DMult(&matrix, &x, &y));
    WorkerDictionary reply;
    reply.set("x", WorkerVar(x));
    reply.set("y", WorkerVar(y));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_Matrix2D(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Matrix2D.copy", ZDL_Matrix2DCopy, {"m"});
    group.Add("Matrix2D.set", ZDL_Matrix2DSet, {"matrix", "a", "b", "c", "d", "h", "v"});
    group.Add("Matrix2D.concat", ZDL_Matrix2DConcat, {"matrix", "a", "b", "c", "d", "h", "v"});
    group.Add("Matrix2D.equals", ZDL_Matrix2DEquals, {"m1", "m2"});
    group.Add("Matrix2D.inverse", ZDL_Matrix2DInverse, {"matrix"});
    group.Add("Matrix2D.translate", ZDL_Matrix2DTranslate, {"matrix", "h", "v"});
    group.Add("Matrix2D.preTranslate", ZDL_Matrix2DPreTranslate, {"matrix", "h", "v"});
    group.Add("Matrix2D.postTranslate", ZDL_Matrix2DPostTranslate, {"matrix", "h", "v"});
    group.Add("Matrix2D.scale", ZDL_Matrix2DScale, {"matrix", "h", "v"});
    group.Add("matrix2DCreateZeroMatrix", ZDL_Matrix2DCreateZeroMatrix);
    group.Add("matrix2DCreateIdentityMatrix", ZDL_Matrix2DCreateIdentityMatrix);
    group.Add("matrix2DCreateRotationMatrix", ZDL_Matrix2DCreateRotationMatrix, {"angle"});
    group.Add("Matrix2D.multiply", ZDL_Matrix2DMultiply, {"matrix", "m"});
}

void RegisterHandWrittenCommand_Matrix2DMult(PDFWorkerInstance& worker) {
    /// The point (`x`, `y`) mapped through the matrix.
    /// Keys: `matrix`: {m_a, m_b, m_c, m_d, m_h, m_v}, `x`: number, `y`: number. Reply: {`x`, `y`}: numbers.
    worker.RegisterLibraryCommand("Matrix2D.mult", Mult);
}

}  // namespace zandrel
