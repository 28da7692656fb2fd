#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_SoundAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("soundAnnotCreateFromObj", ZDL_SoundAnnotCreateFromObj, {"d"});
    group.Add("soundAnnotCreateFromAnnot", ZDL_SoundAnnotCreateFromAnnot, {"ann"});
    group.Add("soundAnnotCreate", ZDL_SoundAnnotCreate, {"doc", "pos"});
    group.Add("soundAnnotCreateWithData", ZDL_SoundAnnotCreateWithData,
              {"doc", "pos", "no_own_stream", "sample_bits", "sample_freq", "num_channels"});
    group.Add("soundAnnotCreateAtPoint", ZDL_SoundAnnotCreateAtPoint, {"doc", "pos"});
    group.Add("SoundAnnot.getSoundStream", ZDL_SoundAnnotGetSoundStream, {"sound"});
    group.Add("SoundAnnot.setSoundStream", ZDL_SoundAnnotSetSoundStream, {"sound", "icon"});
    group.Add("SoundAnnot.getIcon", ZDL_SoundAnnotGetIcon, {"sound"});
    group.Add("SoundAnnot.setIcon", ZDL_SoundAnnotSetIcon, {"sound", "type"});
    group.Add("SoundAnnot.getIconName", ZDL_SoundAnnotGetIconName, {"sound"});
    group.Add("SoundAnnot.setIconName", ZDL_SoundAnnotSetIconName, {"sound", "type"});
}

}  // namespace zandrel
