// The flat interface of functions.
#include "colour/function.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Function;
using corvan::Guard;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;

ZDL_Exception ZDL_FunctionCreate(ZDL_Obj funct_dict, ZDL_Function* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto function = Function::FromObject(funct_dict);
        // Taken before the move below empties `function`. The document's handle becomes the owner
        // of the new one.
        const ZDL_PDFDoc owner = function->Place().root->Doc()->Handle();
        out = corvan::Register<ZDL_Function>(std::move(function), owner);
    });
}

ZDL_Exception ZDL_FunctionDestroy(ZDL_Function auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_FunctionGetType(ZDL_Function f, ZDL_FunctionType* result) {
    return Query(f, result, [](const Function& function) { return function.Type(); });
}

ZDL_Exception ZDL_FunctionGetInputCardinality(ZDL_Function f, int32_t* result) {
    return Query(f, result, [](const Function& function) { return int32_t(function.Inputs()); });
}

ZDL_Exception ZDL_FunctionGetOutputCardinality(ZDL_Function f, int32_t* result) {
    return Query(f, result, [](const Function& function) { return int32_t(function.Outputs()); });
}

// Looks the object up again on each call by walking its place, and fails if a step no longer leads
// to an object.
ZDL_Exception ZDL_FunctionGetSDFObj(ZDL_Function f, ZDL_Obj* result) {
    return Query(f, result, [](const Function& function) { return function.Place().Handle(); });
}

ZDL_Exception ZDL_FunctionEval(ZDL_Function f, ZDL_DoubleList inputs, ZDL_DoubleList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null list with a count of 0 gets past this test, but Evaluate then refuses it, because
        // a function has at least one input.
        if (inputs.items == nullptr && inputs.count > 0) throw corvan::Error("The inputs are missing");
        std::vector<double> values = Resolve(f)->Evaluate({inputs.items, inputs.count});
        // Filled as a local and assigned last, so an error while evaluating or filling does not
        // leave a half-made list in the result.
        ZDL_DoubleList made{};
        corvan::FillList(made, std::move(values));
        out = made;
    });
}
