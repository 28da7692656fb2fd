// Entries of dictionaries reached through object handles, for the families that keep their state in a document's
// own dictionaries (information entries, viewer preferences, page labels).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/objects.hpp"
#include "objects/obj.hpp"

namespace corvan {

enum class MakeDict { No, Direct, Indirect };

/// The handle of the dictionary under `key` of `holder`. When there is none, or something else is there, `make`
/// puts a new one there; otherwise the result is null.
ZDL_Obj DictUnder(const std::shared_ptr<ObjNode>& holder, const std::string& key, MakeDict make);
/// Runs `read` on the value under `key` of `dict`, if there is one; a null `dict` has no entries.
void VisitEntry(ZDL_Obj dict, const std::string& key, const std::function<void(engine::ObjCursor&)>& read);
/// The name under `key`, or empty text when there is no name.
std::string NameEntry(ZDL_Obj dict, const std::string& key);
/// Puts `value` under `key` of `dict`.
void PutEntry(ZDL_Obj dict, const std::string& key, const engine::Value& value);

}  // namespace corvan
