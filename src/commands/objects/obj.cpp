#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Obj.getType", ZDL_ObjGetType, {"o"});
    group.Add("Obj.getDoc", ZDL_ObjGetDoc, {"o"});
    group.Add("Obj.write", ZDL_ObjWrite, {"o", "stream"});
    group.Add("Obj.isEqual", ZDL_ObjIsEqual, {"o", "to"});
    group.Add("Obj.isBool", ZDL_ObjIsBool, {"o"});
    group.Add("Obj.getBool", ZDL_ObjGetBool, {"o"});
    group.Add("Obj.setBool", ZDL_ObjSetBool, {"o", "b"});
    group.Add("Obj.isNumber", ZDL_ObjIsNumber, {"o"});
    group.Add("Obj.getNumber", ZDL_ObjGetNumber, {"o"});
    group.Add("Obj.setNumber", ZDL_ObjSetNumber, {"o", "n"});
    group.Add("Obj.isNull", ZDL_ObjIsNull, {"o"});
    group.Add("Obj.isString", ZDL_ObjIsString, {"o"});
    group.Add("Obj.setString", ZDL_ObjSetString, {"o", "value"});
    group.Add("Obj.setUString", ZDL_ObjSetUString, {"o", "value"});
    group.Add("Obj.isName", ZDL_ObjIsName, {"o"});
    group.Add("Obj.getName", ZDL_ObjGetName, {"o"});
    group.Add("Obj.setName", ZDL_ObjSetName, {"o", "name"});
    group.Add("Obj.isIndirect", ZDL_ObjIsIndirect, {"o"});
    group.Add("Obj.getObjNum", ZDL_ObjGetObjNum, {"o"});
    group.Add("Obj.getGenNum", ZDL_ObjGetGenNum, {"o"});
    group.Add("Obj.getOffset", ZDL_ObjGetOffset, {"o"});
    group.Add("Obj.isFree", ZDL_ObjIsFree, {"o"});
    group.Add("Obj.setMark", ZDL_ObjSetMark, {"o", "mark"});
    group.Add("Obj.isMarked", ZDL_ObjIsMarked, {"o"});
    group.Add("Obj.isLoaded", ZDL_ObjIsLoaded, {"o"});
    group.Add("Obj.isContainer", ZDL_ObjIsContainer, {"o"});
    group.Add("Obj.size", ZDL_ObjSize, {"o"});
    group.Add("Obj.isDict", ZDL_ObjIsDict, {"o"});
    group.Add("Obj.isArray", ZDL_ObjIsArray, {"o"});
    group.Add("Obj.isStream", ZDL_ObjIsStream, {"o"});
    group.Add("Obj.getAsPDFText", ZDL_ObjGetAsPDFText, {"o"});

    group.Add("Obj.getRawStreamLength", ZDL_ObjGetRawStreamLength, {"o"});
    group.Add("Obj.setStreamData", ZDL_ObjSetStreamData, {"obj", "data_buf"});
    group.Add("Obj.setStreamDataWithFilter", ZDL_ObjSetStreamDataWithFilter,
              {"obj", "data_buf", "no_own_filter_chain"});
    group.Add("Obj.getRawStream", ZDL_ObjGetRawStream, {"o", "decrypt"});
    group.Add("Obj.getDecodedStream", ZDL_ObjGetDecodedStream, {"o"});

    group.Add("Obj.getDictIterator", ZDL_ObjGetDictIterator, {"o"});
    group.Add("Obj.find", ZDL_ObjFind, {"o", "key"});
    group.Add("Obj.get", ZDL_ObjGet, {"o", "key"});
    group.Add("Obj.findObj", ZDL_ObjFindObj, {"o", "key"});
    group.Add("Obj.putName", ZDL_ObjPutName, {"o", "key", "name"});
    group.Add("Obj.putArray", ZDL_ObjPutArray, {"o", "key"});
    group.Add("Obj.putBool", ZDL_ObjPutBool, {"o", "key", "value"});
    group.Add("Obj.putDict", ZDL_ObjPutDict, {"o", "key"});
    group.Add("Obj.putNumber", ZDL_ObjPutNumber, {"o", "key", "value"});
    group.Add("Obj.putString", ZDL_ObjPutString, {"o", "key", "value"});
    group.Add("Obj.putText", ZDL_ObjPutText, {"o", "key", "t"});
    group.Add("Obj.putNull", ZDL_ObjPutNull, {"o", "key"});
    group.Add("Obj.put", ZDL_ObjPut, {"o", "key", "input_obj"});
    group.Add("Obj.putRect", ZDL_ObjPutRect, {"o", "key", "x1", "y1", "x2", "y2"});
    group.Add("Obj.putMatrix", ZDL_ObjPutMatrix, {"o", "key", "mtx"});
    group.Add("Obj.eraseFromKey", ZDL_ObjEraseFromKey, {"o", "key"});
    group.Add("Obj.erase", ZDL_ObjErase, {"o", "pos"});
    group.Add("Obj.rename", ZDL_ObjRename, {"o", "old_key", "new_key"});

    group.Add("Obj.getAt", ZDL_ObjGetAt, {"o", "index"});
    group.Add("Obj.insertName", ZDL_ObjInsertName, {"o", "pos", "name"});
    group.Add("Obj.insertArray", ZDL_ObjInsertArray, {"o", "pos"});
    group.Add("Obj.insertBool", ZDL_ObjInsertBool, {"o", "pos", "value"});
    group.Add("Obj.insertDict", ZDL_ObjInsertDict, {"o", "pos"});
    group.Add("Obj.insertNumber", ZDL_ObjInsertNumber, {"o", "pos", "value"});
    group.Add("Obj.insertString", ZDL_ObjInsertString, {"o", "pos", "value"});
    group.Add("Obj.insertText", ZDL_ObjInsertText, {"o", "pos", "t"});
    group.Add("Obj.insertNull", ZDL_ObjInsertNull, {"o", "pos"});
    group.Add("Obj.insert", ZDL_ObjInsert, {"o", "pos", "input_obj"});
    group.Add("Obj.insertRect", ZDL_ObjInsertRect, {"o", "pos", "x1", "y1", "x2", "y2"});
    group.Add("Obj.insertMatrix", ZDL_ObjInsertMatrix, {"o", "pos", "mtx"});
    group.Add("Obj.pushBackName", ZDL_ObjPushBackName, {"o", "name"});
    group.Add("Obj.pushBackArray", ZDL_ObjPushBackArray, {"o"});
    group.Add("Obj.pushBackBool", ZDL_ObjPushBackBool, {"o", "value"});
    group.Add("Obj.pushBackDict", ZDL_ObjPushBackDict, {"o"});
    group.Add("Obj.pushBackNumber", ZDL_ObjPushBackNumber, {"o", "value"});
    group.Add("Obj.pushBackString", ZDL_ObjPushBackString, {"o", "value"});
    group.Add("Obj.pushBackText", ZDL_ObjPushBackText, {"o", "t"});
    group.Add("Obj.pushBackNull", ZDL_ObjPushBackNull, {"o"});
    group.Add("Obj.pushBack", ZDL_ObjPushBack, {"o", "input_obj"});
    group.Add("Obj.pushBackRect", ZDL_ObjPushBackRect, {"o", "x1", "y1", "x2", "y2"});
    group.Add("Obj.pushBackMatrix", ZDL_ObjPushBackMatrix, {"o", "mtx"});
    group.Add("Obj.eraseAt", ZDL_ObjEraseAt, {"o", "pos"});
    group.Add("PDFDoc.getTrailer", ZDL_PDFDocGetTrailer, {"doc"});
    group.Add("PDFDoc.getRoot", ZDL_PDFDocGetRoot, {"doc"});
    group.Add("PDFDoc.createIndirectName", ZDL_PDFDocCreateIndirectName, {"doc", "name"});
    group.Add("PDFDoc.createIndirectArray", ZDL_PDFDocCreateIndirectArray, {"doc"});
    group.Add("PDFDoc.createIndirectBool", ZDL_PDFDocCreateIndirectBool, {"doc", "value"});
    group.Add("PDFDoc.createIndirectDict", ZDL_PDFDocCreateIndirectDict, {"doc"});
    group.Add("PDFDoc.createIndirectNull", ZDL_PDFDocCreateIndirectNull, {"doc"});
    group.Add("PDFDoc.createIndirectNumber", ZDL_PDFDocCreateIndirectNumber, {"doc", "value"});
    group.Add("PDFDoc.createIndirectStringFromUString", ZDL_PDFDocCreateIndirectStringFromUString, {"doc", "str"});
    group.Add("PDFDoc.createIndirectStreamFromFilter", ZDL_PDFDocCreateIndirectStreamFromFilter,
              {"doc", "data", "no_own_filter_chain"});
    group.Add("PDFDoc.createIndirectStream", ZDL_PDFDocCreateIndirectStream,
              {"doc", "data_buf", "no_own_filter_chain"});
}

}  // namespace zandrel
