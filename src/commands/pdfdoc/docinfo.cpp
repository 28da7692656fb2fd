/*
 * Binds the commands that read and write a document's information, such as its title and author. A
 * caller gets the `info` handle from PDFDoc.getDocInfo, pdfDocInfoCreate or PDFDocInfo.copy and
 * sends it with each get or set command. The fields are independent of each other, so their
 * commands can come in any order.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/pdfdoc.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocInfo(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDocInfo.getTitle", ZDL_PDFDocInfoGetTitle, {"info"});
    // Each of the six text fields has three commands: one for the value, one with the suffix Obj
    // for the object that holds it, and a setter whose second key is the field's own name, here
    // `title`.
    group.Add("PDFDocInfo.getTitleObj", ZDL_PDFDocInfoGetTitleObj, {"info"});
    group.Add("PDFDocInfo.setTitle", ZDL_PDFDocInfoSetTitle, {"info", "title"});
    group.Add("PDFDocInfo.getAuthor", ZDL_PDFDocInfoGetAuthor, {"info"});
    group.Add("PDFDocInfo.getAuthorObj", ZDL_PDFDocInfoGetAuthorObj, {"info"});
    group.Add("PDFDocInfo.setAuthor", ZDL_PDFDocInfoSetAuthor, {"info", "author"});
    group.Add("PDFDocInfo.getSubject", ZDL_PDFDocInfoGetSubject, {"info"});
    group.Add("PDFDocInfo.getSubjectObj", ZDL_PDFDocInfoGetSubjectObj, {"info"});
    group.Add("PDFDocInfo.setSubject", ZDL_PDFDocInfoSetSubject, {"info", "subject"});
    group.Add("PDFDocInfo.getKeywords", ZDL_PDFDocInfoGetKeywords, {"info"});
    group.Add("PDFDocInfo.getKeywordsObj", ZDL_PDFDocInfoGetKeywordsObj, {"info"});
    group.Add("PDFDocInfo.setKeywords", ZDL_PDFDocInfoSetKeywords, {"info", "keywords"});
    group.Add("PDFDocInfo.getCreator", ZDL_PDFDocInfoGetCreator, {"info"});
    group.Add("PDFDocInfo.getCreatorObj", ZDL_PDFDocInfoGetCreatorObj, {"info"});
    group.Add("PDFDocInfo.setCreator", ZDL_PDFDocInfoSetCreator, {"info", "creator"});
    group.Add("PDFDocInfo.getProducer", ZDL_PDFDocInfoGetProducer, {"info"});
    group.Add("PDFDocInfo.getProducerObj", ZDL_PDFDocInfoGetProducerObj, {"info"});
    group.Add("PDFDocInfo.setProducer", ZDL_PDFDocInfoSetProducer, {"info", "producer"});
    // The two dates have no Obj form, only a getter and a setter; the setters' keys are spelled
    // `creation_date` and `mod_date`.
    group.Add("PDFDocInfo.getCreationDate", ZDL_PDFDocInfoGetCreationDate, {"info"});
    group.Add("PDFDocInfo.setCreationDate", ZDL_PDFDocInfoSetCreationDate, {"info", "creation_date"});
    group.Add("PDFDocInfo.getModDate", ZDL_PDFDocInfoGetModDate, {"info"});
    group.Add("PDFDocInfo.setModDate", ZDL_PDFDocInfoSetModDate, {"info", "mod_date"});
    group.Add("PDFDocInfo.getSDFObj", ZDL_PDFDocInfoGetSDFObj, {"info"});
    group.Add("pdfDocInfoCreate", ZDL_PDFDocInfoCreate, {"tr"});
    group.Add("PDFDocInfo.copy", ZDL_PDFDocInfoCopy, {"info"});
    // Bound under PDFDoc because it starts from the document, so its key is `doc` and not `info`.
    group.Add("PDFDoc.getDocInfo", ZDL_PDFDocGetDocInfo, {"doc"});
}

}  // namespace zandrel
