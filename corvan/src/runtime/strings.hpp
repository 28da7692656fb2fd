// Library strings and output lists.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvan/core.h"

struct ZDL_UStringData {
    std::string utf8;
    /// The text in UTF-16, made when it is first asked for.
    std::u16string utf16;
    bool has_utf16 = false;
};

struct ZDL_VectorData {
    virtual ~ZDL_VectorData() = default;
};

namespace corvan {

/// The text of a library string argument; null is an error naming the argument.
const std::string& TextOf(ZDL_UString text, const char* name);
/// A C string argument; null is an error naming the argument.
std::string CStringOf(const char* text, const char* name);
/// Throws unless `bytes` is well-formed UTF-8.
void RequireUtf8(std::string_view bytes, const char* what);
ZDL_UString NewUString(std::string utf8);
/// `value` with at most `decimals` digits after the point and no trailing zeros, as PDF content, SVG and XML want
/// numbers: "12.5", "3", never "-0" or an exponent; a value that is not finite is "0".
std::string DecimalText(double value, int decimals);
/// `bytes` in Base64, with padding and no line breaks.
std::string Base64(std::string_view bytes);
/// The bytes of Base64 text, padded or not, white space skipped; `what` names the text in the error for any other
/// character.
std::string FromBase64(std::string_view text, const std::string& what);
/// `bytes` as hexadecimal digits in capitals, `separator` between bytes.
std::string Hex(std::string_view bytes, std::string_view separator = {});
/// The bytes of hexadecimal text, white space skipped and an odd last digit followed by 0, as PDF reads
/// hexadecimal strings; `what` names the text in the error for any other character.
std::string FromHex(std::string_view text, const std::string& what);
/// `text` with every byte but ASCII letters, digits and those of `kept` written as %XX.
std::string PercentEncoded(std::string_view text, std::string_view kept);

/// The URI of the IRI `iri`: the UTF-8 bytes of every character beyond ASCII written as %XX, ASCII as it is
/// (RFC 3987 3.1), since a URI action's /URI is 7-bit ASCII.
std::string UriOfIri(std::string_view iri);
/// Refuses options of a comparison that hold anything: none are defined.
void RequireNoOptions(const ZDL_DiffOptions* options);
/// Keeps `text` for the caller until this thread's next call that lends one: the `const char*` outputs.
const char* LendText(std::string text);

template <class Item>
struct VectorStorage final : ZDL_VectorData {
    std::vector<Item> items;
};

/// Gives `items` to an output list, whose storage keeps them until ZDL_VectorDestroy.
template <class List, class Item>
void FillList(List& out, std::vector<Item> items) {
    auto storage = std::make_unique<VectorStorage<Item>>();
    storage->items = std::move(items);
    out.items = storage->items.data();
    out.count = storage->items.size();
    out.storage = storage.release();
}

/// The bytes of an input buffer named `name`, which may be empty but not null with a count.
std::string_view BytesView(ZDL_Bytes bytes, const char* name);

/// Gives `bytes` to an output list of bytes without copying them: a saved file can be large.
void FillBytes(ZDL_Bytes& out, std::string bytes);

/// Gives `texts` to an output list of strings, whose storage owns and frees them.
void FillStringList(ZDL_UStringList& out, const std::vector<std::string>& texts);

}  // namespace corvan
