#include "commands/content/chardata.h"

#include <stdexcept>

#include "core/commandkinds.h"
#include "viewer/pdfworker.h"

namespace zandrel {

WorkerDictionary CharDataRecord(const ZDL_CharData& character) {
    WorkerDictionary record;
    record.set("char_code", WorkerVar(double(character.char_code)));
    record.set("x", WorkerVar(character.x));
    record.set("y", WorkerVar(character.y));
    const size_t size = character.bytes > 0 && character.char_data ? size_t(character.bytes) : 0;
    record.set("char_data", WorkerArrayBuffer(character.char_data, size));
    record.set("bytes", WorkerVar(int(character.bytes)));
    return record;
}

void ElementReaderType3FontBegin(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto reader = reinterpret_cast<ZDL_ElementReader>(uintptr_t(RequireHandle(data, "r")));
    const auto given = RequireRecordOrNull(data, "char_data");
    ZDL_CharData character{};
    WorkerArrayBuffer bytes;
    if (given) {
        character.char_code = NumberArgument<uint32_t>(*given, "char_code");
        character.x = RequireNumber(*given, "x");
        character.y = RequireNumber(*given, "y");
        bytes = RequireArrayBuffer(*given, "char_data");
        character.char_data = bytes.data();
        character.bytes = RequireInt(*given, "bytes");
        if (character.bytes < 0 || size_t(character.bytes) > bytes.size())
            throw std::invalid_argument("Argument \"bytes\" must lie between 0 and the length of \"char_data\"");
    }
    const auto resources = reinterpret_cast<ZDL_Obj>(uintptr_t(RequireHandle(data, "resource_dict")));
    Common::ThrowOnError(ZDL_ElementReaderType3FontBegin(reader, given ? &character : nullptr, resources));
    worker.PostReply(given ? WorkerVar(CharDataRecord(character)) : WorkerVar::Null(), callbackId);
}

}  // namespace zandrel
