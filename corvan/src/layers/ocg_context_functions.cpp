// The flat interface of layer contexts: the states of layers for one drawing.
#include "layers/layers.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Change;
using corvan::Guard;
using corvan::LayerConfiguration;
using corvan::LayerContext;
using corvan::Query;
using corvan::Resolve;

ZDL_Exception ZDL_OCGContextCreateFromConfig(ZDL_OCGConfig cfg, ZDL_OCGContext* context) {
    return Query(cfg, context, [](LayerConfiguration& config) {
        const auto document = config.Doc();
        const auto address = config.node->Address();
        // Reads the configuration found at the dictionary's address in the file. The result is
        // then moved into the context, so `read` must not be used after the next line.
        auto read = corvan::engine::ReadLayerConfig(document->File(), &address);
        return corvan::Register<ZDL_OCGContext>(std::make_shared<LayerContext>(document, std::move(read)));
    });
}
ZDL_Exception ZDL_OCGContextCopy(ZDL_OCGContext c, ZDL_OCGContext* context) {
    // The copy gets its own handle and needs its own call to ZDL_OCGContextDestroy.
    return Query(c, context, [](LayerContext& ctx) { return corvan::Register<ZDL_OCGContext>(ctx.Copy()); });
}
ZDL_Exception ZDL_OCGContextDestroy(ZDL_OCGContext c) {
    // Ends the registration made on creation or copying. The handle must not be used afterwards.
    return Guard([&] { corvan::Unregister(c); });
}
ZDL_Exception ZDL_OCGContextGetState(ZDL_OCGContext c, ZDL_OCG grp, bool* state) {
    // The group is resolved inside the callback, after the context, so both handles have to be
    // valid.
    return Query(c, state, [&](LayerContext& ctx) { return ctx.State(*Resolve(grp)); });
}
ZDL_Exception ZDL_OCGContextSetState(ZDL_OCGContext c, ZDL_OCG grp, bool state) {
    return Change(c, [&](LayerContext& ctx) { ctx.SetState(*Resolve(grp), state); });
}
ZDL_Exception ZDL_OCGContextResetStates(ZDL_OCGContext c, bool all_on) {
    // One value is applied to the context as a whole, where ZDL_OCGContextSetState changes a
    // single group.
    return Change(c, [&](LayerContext& ctx) { ctx.Reset(all_on); });
}
ZDL_Exception ZDL_OCGContextSetNonOCDrawing(ZDL_OCGContext c, bool draw_non_OC) {
    return Change(c, [&](LayerContext& ctx) { ctx.SetNonOCDrawing(draw_non_OC); });
}
ZDL_Exception ZDL_OCGContextGetNonOCDrawing(ZDL_OCGContext c, bool* result) {
    return Query(c, result, [](LayerContext& ctx) { return ctx.NonOCDrawing(); });
}
ZDL_Exception ZDL_OCGContextSetOCDrawMode(ZDL_OCGContext c, ZDL_OCDrawMode oc_draw_mode) {
    // The mode is passed on as given, with no range check at this level.
    return Change(c, [&](LayerContext& ctx) { ctx.SetMode(oc_draw_mode); });
}
ZDL_Exception ZDL_OCGContextGetOCMode(ZDL_OCGContext c, ZDL_OCDrawMode* result) {
    return Query(c, result, [](LayerContext& ctx) { return ctx.Mode(); });
}
