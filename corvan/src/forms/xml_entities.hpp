// The parser takes an entity it does not know for text, and reads no document type: a reference to any entity
// but XML's own five would be stored as it was written. Such text is refused before it is parsed.
#pragma once

#include <string_view>

namespace corvan::forms {

/// Throws unless every '&' of `xml` outside comments, CDATA sections and processing instructions begins a
/// character reference or one of &lt; &gt; &amp; &quot; &apos;, and no entity is declared. `what` names the text.
void RequireOwnEntities(std::string_view xml, const char* what);

}  // namespace corvan::forms
