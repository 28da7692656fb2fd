#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"
#include "corvan/images.h"

namespace zandrel {

void RegisterSharedCommandGroup_Image(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("imageCreateFromFile", ZDL_ImageCreateFromFile, {"doc", "filename", "encoder_hints"});
    group.Add("imageCreateFromMemory", ZDL_ImageCreateFromMemory,
              {"doc", "buf", "width", "height", "bpc", "color_space", "encoder_hints"});
    group.Add("imageCreateFromMemory2", ZDL_ImageCreateFromMemory2, {"doc", "buf", "encoder_hints"});
    group.Add("imageCreateFromStream2", ZDL_ImageCreateFromStream2, {"doc", "no_own_image_data", "encoder_hints"});
    group.Add("imageCreateFromStream", ZDL_ImageCreateFromStream,
              {"doc", "image_data", "width", "height", "bpc", "color_space", "encoder_hints"});
    group.Add("imageCreateImageMask", ZDL_ImageCreateImageMask, {"doc", "buf", "width", "height", "encoder_hints"});
    group.Add("imageCreateImageMaskFromStream", ZDL_ImageCreateImageMaskFromStream,
              {"doc", "image_data", "width", "height", "encoder_hints"});
    group.Add("imageCreateSoftMask", ZDL_ImageCreateSoftMask,
              {"doc", "buf", "width", "height", "bpc", "encoder_hints"});
    group.Add("imageCreateSoftMaskFromStream", ZDL_ImageCreateSoftMaskFromStream,
              {"doc", "image_data", "width", "height", "bpc", "encoder_hints"});
    group.Add("imageCreateDirectFromMemory", ZDL_ImageCreateDirectFromMemory,
              {"doc", "buf", "width", "height", "bpc", "color_space", "input_format"});
    group.Add("imageCreateDirectFromStream", ZDL_ImageCreateDirectFromStream,
              {"doc", "image_data", "width", "height", "bpc", "color_space", "input_format"});
    group.Add("imageCreateFromObj", ZDL_ImageCreateFromObj, {"image_xobject"});
    group.Add("Image.copy", ZDL_ImageCopy, {"c"});
    group.Add("Image.getSDFObj", ZDL_ImageGetSDFObj, {"img"});
    group.Add("Image.isValid", ZDL_ImageIsValid, {"img"});
    group.Add("Image.getImageData", ZDL_ImageGetImageData, {"img"});
    group.Add("Image.getImageColorSpace", ZDL_ImageGetImageColorSpace, {"img"});
    group.Add("Image.getImageDataSize", ZDL_ImageGetImageDataSize, {"img"});
    group.Add("Image.getImageWidth", ZDL_ImageGetImageWidth, {"img"});
    group.Add("Image.getImageHeight", ZDL_ImageGetImageHeight, {"img"});
    group.Add("Image.getDecodeArray", ZDL_ImageGetDecodeArray, {"img"});
    group.Add("Image.getBitsPerComponent", ZDL_ImageGetBitsPerComponent, {"img"});
    group.Add("Image.getComponentNum", ZDL_ImageGetComponentNum, {"img"});
    group.Add("Image.isImageMask", ZDL_ImageIsImageMask, {"img"});
    group.Add("Image.isImageInterpolate", ZDL_ImageIsImageInterpolate, {"img"});
    group.Add("Image.getMask", ZDL_ImageGetMask, {"img"});
    group.Add("Image.setMask", ZDL_ImageSetMask, {"img", "image_mask"});
    group.Add("Image.setMaskWithObj", ZDL_ImageSetMaskWithObj, {"img", "mask"});
    group.Add("Image.getSoftMask", ZDL_ImageGetSoftMask, {"img"});
    group.Add("Image.setSoftMask", ZDL_ImageSetSoftMask, {"img", "soft_mask"});
    group.Add("Image.getImageRenderingIntent", ZDL_ImageGetImageRenderingIntent, {"img"});
    group.Add("Image.export", ZDL_ImageExport, {"img", "filename"});
    group.Add("Image.exportFromStream", ZDL_ImageExportFromStream, {"img", "writer"});
    group.Add("Image.exportAsTiff", ZDL_ImageExportAsTiff, {"img", "filename"});
    group.Add("Image.exportAsTiffFromStream", ZDL_ImageExportAsTiffFromStream, {"img", "writer"});
    group.Add("Image.exportAsPng", ZDL_ImageExportAsPng, {"img", "filename"});
    group.Add("Image.exportAsPngFromStream", ZDL_ImageExportAsPngFromStream, {"img", "writer"});
    // The filters over an image's pixels belong to the Filter class, but stand on the images.
    group.Add("filterCreateImage2RGBFromObj", ZDL_FilterCreateImage2RGBFromObj, {"obj"});
    group.Add("filterCreateImage2RGB", ZDL_FilterCreateImage2RGB, {"img"});
    group.Add("filterCreateImage2RGBFromElement", ZDL_FilterCreateImage2RGBFromElement, {"elem"});
    group.Add("filterCreateImage2RGBAFromObj", ZDL_FilterCreateImage2RGBAFromObj, {"obj", "premultiply"});
    group.Add("filterCreateImage2RGBA", ZDL_FilterCreateImage2RGBA, {"img", "premultiply"});
    group.Add("filterCreateImage2RGBAFromElement", ZDL_FilterCreateImage2RGBAFromElement, {"elem", "premultiply"});
}

}  // namespace zandrel
