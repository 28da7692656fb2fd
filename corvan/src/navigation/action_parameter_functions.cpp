// The flat interface of action parameters: an action with the field, annotation or page it runs for.
#include "annotations/annot.hpp"
#include "navigation/action_runner.hpp"
#include "navigation/actions.hpp"
#include "navigation/destinations.hpp"
#include "page/page.hpp"

using corvan::ActionParameter;
using corvan::Error;
using corvan::Guard;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::actions::ActionOf;
using corvan::actions::DictOf;

namespace a = corvan::access;
namespace actions = corvan::actions;
namespace destinations = corvan::destinations;

namespace {

ZDL_Exception NewParameter(ZDL_Action action, ZDL_Obj target, ZDL_ActionParameter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const bool stand_in = actions::IsStandIn(action);
        const ZDL_Obj dict = stand_in ? ObjOf(action) : DictOf(action);
        auto parameter = std::make_shared<ActionParameter>();
        parameter->action = stand_in ? nullptr : dict;
        parameter->stand_in = stand_in ? action : nullptr;
        parameter->target = target;
        // Checked before Register, so on a mismatch the parameter is freed with its shared pointer
        // and no handle to it exists.
        if (target && a::DocOf(target) != a::DocOf(dict))
            throw Error("The action and what it runs for belong to different documents");
        out = corvan::Register<ZDL_ActionParameter>(parameter);
    });
}

}  // namespace

ZDL_Exception ZDL_ActionParameterCreate(ZDL_Action action, ZDL_ActionParameter* result) {
    return NewParameter(action, nullptr, result);
}
ZDL_Exception ZDL_ActionParameterCreateWithField(ZDL_Action action, const ZDL_Field* field,
                                                 ZDL_ActionParameter* result) {
    return Guard([&] {
        if (field == nullptr || field->leaf_node == nullptr) throw Error("The field is null");
        if (!a::IsDict(field->leaf_node)) throw Error("The field is not a dictionary");
        if (auto error = NewParameter(action, field->leaf_node, result)) {
            // NewParameter has its own Guard and returns its failure as an exception object. The
            // text is copied before that object is destroyed, as the message may go with it, and
            // is then thrown again for the outer Guard to report.
            std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}
ZDL_Exception ZDL_ActionParameterCreateWithAnnot(ZDL_Action action, ZDL_Annot annot, ZDL_ActionParameter* result) {
    return Guard([&] {
        const ZDL_Obj dict = Resolve(annot)->ObjHandle();
        if (auto error = NewParameter(action, dict, result)) {
            std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}
ZDL_Exception ZDL_ActionParameterCreateWithPage(ZDL_Action action, ZDL_Page page, ZDL_ActionParameter* result) {
    return Guard([&] {
        const auto resolved = Resolve(page);
        // The page's dictionary handle is obtained from its object number, so that the target is
        // an object handle as it is for fields and annotations.
        const ZDL_Obj dict = corvan::ObjNode::HandleOf(*resolved->Doc(), resolved->ObjectNumber());
        if (auto error = NewParameter(action, dict, result)) {
            std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}
ZDL_Exception ZDL_ActionParameterGetAction(ZDL_ActionParameter ap, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto parameter = Resolve(ap);
        out = parameter->stand_in ? parameter->stand_in : ActionOf(parameter->action);
    });
}
ZDL_Exception ZDL_ActionParameterDestroy(ZDL_ActionParameter auto_dealloc_obj) {
    return Guard([&] {
        // Called for its error alone: a handle that is not a live parameter is refused here,
        // before Unregister touches it.
        Resolve(auto_dealloc_obj);
        corvan::Unregister(auto_dealloc_obj);
    });
}
