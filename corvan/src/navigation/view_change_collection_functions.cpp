// The flat interface of view change collections.
#include "navigation/action_runner.hpp"
#include "navigation/destinations.hpp"

using corvan::Guard;
using corvan::Out;

namespace destinations = corvan::destinations;

// The new collection is default-constructed and reachable through the registered handle.
ZDL_Exception ZDL_ViewChangeCollectionCreate(ZDL_ViewChangeCollection* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_ViewChangeCollection>(std::make_shared<corvan::ViewChangeCollection>());
    });
}
// Ends the registration that ZDL_ViewChangeCollectionCreate made, so the handle must not be used
// after this call.
ZDL_Exception ZDL_ViewChangeCollectionDestroy(ZDL_ViewChangeCollection auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
