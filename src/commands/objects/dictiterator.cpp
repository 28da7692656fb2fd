#include <cstring>
#include <string_view>
#include "commands/content/chardata.h"
#include "commands/families.h"
#include "commands/objects/iterator.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_DictIterator(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("DictIterator.hasNext", ZDL_DictIteratorHasNext, {"itr"});
    group.Add("DictIterator.key", ZDL_DictIteratorKey, {"itr"});
    group.Add("DictIterator.value", ZDL_DictIteratorValue, {"itr"});
    group.Add("DictIterator.next", ZDL_DictIteratorNext, {"itr"});
    group.Add("DictIterator.destroy", ZDL_DictIteratorDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
