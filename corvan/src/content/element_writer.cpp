/*
 * Turns page elements, one at a time, into PDF content operators and stores them as the data of a
 * stream object. A begin method picks the stream and its resource dictionary and calls Start;
 * Write then appends to m_out, and Flush or End puts that buffer into the stream. m_levels mirrors
 * the q operators still open: a level holds the graphics state, matrix and clip in force, so only
 * differences need writing. Objects get their names through Resource, after Local has imported
 * foreign ones. A begin call must come first, since Write, Flush and End throw while m_open is
 * false.
 */
#include "content/element_writer.hpp"

#include "content/content_syntax.hpp"
#include "content/object_reading.hpp"
#include "engine/object_import.hpp"
#include "filters/codec.hpp"

namespace corvan::content {

namespace {

using engine::ObjAddress;
using engine::ObjKind;
using engine::Value;

// Exact comparison, with no tolerance: a tiny rounding difference costs an extra cm but never
// drops one that was needed.
bool Same(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.h == b.h && a.v == b.v;
}

/// The matrix that, applied before `base`, gives `target`. A singular base leaves nothing visible to place.
Matrix Relative(const Matrix& target, const Matrix& base) {
    // With a base that scales by 2 and a target that scales by 6 and shifts by 10, x goes to 6x+10
    // and then through the inverse to 3x+5. Applying that and then the base gives 6x+10 again.
    try {
        return target.Then(base.Inverse());
    } catch (const Error&) {
        return {0, 0, 0, 0, 0, 0};
    }
}

// Gives the stem of a new resource name, to which Resource adds a number. Categories not listed,
// such as Properties, fall through to MC.
const char* PrefixOf(const std::string& category) {
    if (category == "Font") return "F";
    if (category == "XObject") return "X";
    if (category == "ExtGState") return "GS";
    if (category == "ColorSpace") return "CS";
    if (category == "Pattern") return "P";
    if (category == "Shading") return "Sh";
    return "MC";
}

/// How far the q and Q of content stray from balance: the lowest depth it reaches and the depth it ends at.
std::pair<int, int> Balance(const std::string& content) {
    // Lexing rather than searching the text keeps a letter q inside a string or a name from being
    // counted.
    engine::ContentLexer lexer(content);
    engine::Operation op;
    int depth = 0, lowest = 0;
    while (lexer.Next(op)) {
        if (op.op == "q") ++depth;
        // The lowest depth starts at 0, so it is never positive. For "Q q q" the depth runs -1, 0,
        // 1 and the result is {-1, 1}.
        if (op.op == "Q") lowest = std::min(lowest, --depth);
    }
    return {lowest, depth};
}

// Spells out a path as operators. The coordinates lie in one flat list that the segments consume
// in order: two for a move or line, six for a curve, four for a rectangle, none for a close.
// MoveTo, LineTo, ClosePath with 0 0 10 0 gives "0 0 m", "10 0 l" and "h".
std::string Operators(const std::vector<uint8_t>& segments, const std::vector<double>& p) {
    std::string out;
    // Shared by all calls of take, so each segment goes on where the one before it stopped.
    size_t i = 0;
    auto take = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) out += Number(p[i++]) + " ";
    };
    for (uint8_t code : segments) {
        switch (code) {
            case ZDL_PathSegment_MoveTo:
                take(2), out += "m\n";
                break;
            case ZDL_PathSegment_LineTo:
                take(2), out += "l\n";
                break;
            case ZDL_PathSegment_CubicTo:
                take(6), out += "c\n";
                break;
            case ZDL_PathSegment_ClosePath:
                out += "h\n";
                break;
            case ZDL_PathSegment_Rect:
                take(4), out += "re\n";
                break;
            default:
                throw Error("Unknown path segment " + std::to_string(code));
        }
    }
    return out;
}

}  // namespace

// Common end of the begin methods. It resets the buffer and the name caches, whose entries hold
// only for one document and resource dictionary.
void ElementWriter::Start(std::shared_ptr<Document> document, int stream, ObjAddress resources, bool compress) {
    m_document = std::move(document);
    m_stream = stream;
    m_resources = std::move(resources);
    m_compress = compress;
    // Must precede the Flush below, which throws on a writer that is not open.
    m_open = true;
    // The bottom level stands for the stream itself and has no q of its own. The loops that close
    // levels stop at size 1 so that Top() stays valid.
    m_levels.assign(1, Level{});
    m_out.clear();
    m_names.clear();
    m_extgstates.clear();
    m_forms.clear();
    m_imported.clear();
    // Writing the empty buffer at once gives the target its stream data, even if it was a plain
    // dictionary until now, and replaces any data it held before.
    Flush();
}

void ElementWriter::RequireOpen() const {
    if (!m_open) throw Error("The writer has not begun");
}

// Adds a new content stream to a page, below, above or instead of what is there, and makes it the
// target of the writer. Placement and resources are checked before the file is changed, so a bad
// argument leaves the page as it was.
void ElementWriter::BeginOnPage(const Page& page, ZDL_WriterPlacement placement, bool page_coord_sys, bool compress,
                                const std::shared_ptr<ObjNode>& resources) {
    if (placement < ZDL_WriterPlacement_Underlay || placement > ZDL_WriterPlacement_Replacement)
        throw Error("Unknown placement " + std::to_string(placement));
    auto document = page.Doc();
    if (resources && resources->Doc() != document) throw Error("The resources belong to another document");
    auto node = Resolve(ObjNode::HandleOf(*document, page.ObjectNumber()));
    auto& file = document->File();

    // The page gets resources of its own, inherited ones copied, so that new names land on it alone.
    ObjAddress resource_address;
    if (resources) {
        resource_address = resources->Address();
    } else {
        resource_address = Below(*node, {{"Resources"}});
        // Tested by kind, so an entry that is missing or is not a dictionary leads to the search
        // among the parents.
        if (KindAt(*document, resource_address) != ObjKind::Dict) {
            ObjAddress inherited;
            bool found = false;
            ZDL_Obj parent = ChildHandle(node, "Parent");
            // The limit of 64 steps ends the climb even if the Parent entries form a loop.
            for (int depth = 0; parent && depth < 64 && !found; ++depth) {
                auto up = Resolve(parent);
                inherited = Below(*up, {{"Resources"}});
                found = KindAt(*document, inherited) == ObjKind::Dict;
                parent = ChildHandle(up, "Parent");
            }
            if (found) {
                file.Visit(node->Address(), inherited,
                           [](engine::ObjCursor& p, engine::ObjCursor& r) { p.PutCopy("Resources", r); });
            } else {
                // No ancestor has resources either, so the page starts with an empty dictionary
                // for Resource to fill.
                file.Visit(node->Address(), [](engine::ObjCursor& p) { p.Put("Resources", Value::Dict()); });
            }
        }
    }

    // Object numbers of the old content streams, in drawing order. They are gathered now because
    // the Contents entry is replaced further down.
    std::vector<int> existing;
    const ObjAddress contents = Below(*node, {{"Contents"}});
    if (KindAt(*document, contents) == ObjKind::Array) {
        size_t size = 0;
        file.Visit(contents, [&](engine::ObjCursor& c) {
            size = c.Size();
            for (size_t i = 0; i < size; ++i) {
                const auto child = c.ChildAt({"", int(i)});
                if (child && child->indirect) existing.push_back(child->number);
            }
        });
    } else {
        // Contents is not an array here: it is a single stream or absent, and if absent the list
        // stays empty.
        file.Visit(node->Address(), [&](engine::ObjCursor& c) {
            const auto child = c.ChildAt({"Contents"});
            if (child && child->indirect) existing.push_back(child->number);
        });
    }
    // Made as a bare dictionary; it becomes a stream when Start flushes.
    const int stream = file.CreateObject(Value::Dict());
    std::vector<int> order;
    if (placement == ZDL_WriterPlacement_Underlay) {
        order.push_back(stream);
        order.insert(order.end(), existing.begin(), existing.end());
    } else if (placement == ZDL_WriterPlacement_Overlay && !existing.empty()) {
        // Enough q before the old content that none of its Q reaches ours, and enough Q after it to close them.
        std::string old;
        // The line break keeps the last token of one stream from running into the first token of
        // the next.
        for (int number : existing) old += ContentBytes(*document, {number, {}}) + "\n";
        const auto [lowest, end] = Balance(old);
        // One q more than the old content can undo, so the outermost one survives until the
        // closing Q and restores the untouched state for the new stream. For old content "Q q q",
        // lowest is -1 and end is 1: two q go before it and three Q after it, and the depth runs
        // 2, 1, 2, 3, 0.
        const int opened = 1 - lowest;
        std::string before, after = "\n";
        for (int i = 0; i < opened; ++i) before += "q\n";
        for (int i = 0; i < opened + end; ++i) after += "Q\n";
        // Writes the two wrapper streams as separate objects, with the old streams listed between
        // them. The old streams themselves are not altered.
        for (const std::string* data : {&before, &after}) {
            const int number = file.CreateObject(Value::Dict());
            file.Visit({number, {}}, [&](engine::ObjCursor& c) {
                c.SetStreamData(reinterpret_cast<const uint8_t*>(data->data()), data->size());
            });
            order.push_back(number);
            if (data == &before) order.insert(order.end(), existing.begin(), existing.end());
        }
        order.push_back(stream);
    } else {
        // Reached for a replacement, where the old streams are left out of the list, and for an
        // overlay on a page without content, where there is nothing to wrap.
        order.push_back(stream);
    }
    // A fresh array takes the place of the old entry, whatever its kind, so the loop below can
    // insert from index 0.
    file.Visit(node->Address(), [](engine::ObjCursor& c) { c.Put("Contents", Value::Array()); });
    file.Visit(contents, [&](engine::ObjCursor& c) {
        for (size_t i = 0; i < order.size(); ++i) c.Insert(i, Value::Reference(order[i]));
    });
    Start(document, stream, resource_address, compress);
    if (page_coord_sys) {
        const auto geometry = page.Geometry();
        // The inverse of the view matrix leads from view coordinates back to the page's own.
        // m_user is applied after an element's matrix, as Place does with the soft mask's.
        m_user = ViewMatrix(geometry.crop, geometry.rotation, false).Inverse();
    } else {
        m_user = Matrix();
    }
}

// Starts a new stream object that belongs to no page. Its resources sit in its own dictionary, so
// names given out by Resource travel with the stream.
void ElementWriter::Begin(const std::shared_ptr<Document>& document, bool compress) {
    auto& file = document->File();
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [](engine::ObjCursor& c) { c.Put("Resources", Value::Dict()); });
    Start(document, stream, {stream, {{"Resources"}}}, compress);
    m_user = Matrix();
}

// Writes into an existing object, whose old data is lost as soon as Start flushes. Given resources
// are used in place of the object's own entry, which is then neither read nor created.
void ElementWriter::BeginOnObj(const std::shared_ptr<ObjNode>& stream, bool compress,
                               const std::shared_ptr<ObjNode>& resources) {
    auto document = stream->Doc();
    // A direct object has no number, and Flush finds its target by number.
    if (stream->Number() <= 0) throw Error("Only an indirect stream can be written to");
    const auto kind = KindAt(*document, stream->Address());
    // A plain dictionary is accepted too, since storing data turns it into a stream.
    if (kind != ObjKind::Stream && kind != ObjKind::Dict) throw Error("The object to write to is not a stream");
    ObjAddress resource_address;
    if (resources) {
        if (resources->Doc() != document) throw Error("The resources belong to another document");
        resource_address = resources->Address();
    } else {
        resource_address = Below(*stream, {{"Resources"}});
        if (KindAt(*document, resource_address) != ObjKind::Dict)
            document->File().Visit(stream->Address(), [](engine::ObjCursor& c) { c.Put("Resources", Value::Dict()); });
    }
    Start(document, stream->Number(), resource_address, compress);
    m_user = Matrix();
}

// Stores the whole buffer as the stream's data. m_out is kept, so writing can go on, and a later
// call replaces the data with the longer text. Open levels are not closed here; End does that.
void ElementWriter::Flush() {
    RequireOpen();
    std::vector<uint8_t> bytes(m_out.begin(), m_out.end());
    std::vector<std::string> filters;
    if (m_compress) {
        filters::Bytes encoded;
        auto encoder = filters::NewFlateEncoder(-1);
        encoder->Feed(bytes, encoded);
        encoder->Finish(encoded);
        bytes = std::move(encoded);
        filters = {"FlateDecode"};
    }
    m_document->File().Visit({m_stream, {}},
                             [&](engine::ObjCursor& c) { c.SetStreamData(bytes.data(), bytes.size(), filters); });
}

// Closes what is still open, in order: the text object first, since its ET must come before its Q,
// then the remaining levels down to the bottom one. After this the writer refuses work until
// another begin call.
ZDL_Obj ElementWriter::End() {
    RequireOpen();
    LeaveText();
    while (m_levels.size() > 1) Pop();
    Flush();
    m_open = false;
    return ObjNode::HandleOf(*m_document, m_stream);
}

// Tells the writer which state to compare with, without writing an operator. Later elements then
// write only what differs from this state, so it must match what really holds at this point of the
// stream.
void ElementWriter::SetDefault(const GraphicsState& state) {
    RequireOpen();
    Top().state = state;
    // The clip is tracked by the clip_id of the levels and not through this state, so there is no
    // need to hold on to the chain.
    Top().state.clip.reset();
}

// The bytes are not parsed, and m_levels does not learn of any change they make. They should
// therefore leave the q and Q balanced and the graphics state as it was.
void ElementWriter::WriteRaw(std::string_view bytes) {
    RequireOpen();
    m_out.append(bytes);
    m_out += '\n';
}

void ElementWriter::Line(const std::string& text) {
    m_out += text;
    m_out += '\n';
}

// Opens a level with q. Just as q saves the current state, the new level starts as a copy of the
// one above it, so nothing already in force is written again.
void ElementWriter::Push(bool text, bool group) {
    Line("q");
    Level level = Top();
    // The clip belongs to the level that set it. A copied id would make AlignClips close this
    // level as well.
    level.clip_id = 0;
    level.text = text;
    level.group = group;
    m_levels.push_back(std::move(level));
}

// Dropping the level also brings back the tracked state and matrix from before its q, which is
// what Q does for the reader of the stream.
void ElementWriter::Pop() {
    Line("Q");
    m_levels.pop_back();
}

// Ends an open text object, if there is one. Text opens q first and BT last, so ET has to come
// before the Q.
void ElementWriter::LeaveText() {
    if (!Top().text) return;
    Line("ET");
    Pop();
}

// Closes the clips that do not apply to the next element. With open clips 3 and 5 and an element
// whose chain holds only 3, level 5 is popped and 3 stays; with an empty chain both go. The walk
// halts at a level with clip_id 0, so groups are not closed from here.
void ElementWriter::AlignClips(const GraphicsState& gs) {
    // Without knowledge of the element's clip, the open levels are left as they are.
    if (!gs.clip_known) return;
    std::set<uint64_t> chain;
    for (const ClipNode* node = gs.clip.get(); node; node = node->parent.get()) chain.insert(node->id);
    while (m_levels.size() > 1 && Top().clip_id != 0 && !chain.count(Top().clip_id)) Pop();
}

// Returns the node itself if it is already in this document, otherwise its imported counterpart.
std::shared_ptr<ObjNode> ElementWriter::Local(std::shared_ptr<ObjNode> node) {
    const auto source = node->Doc();
    if (source == m_document) return node;
    if (source->IsDetached()) throw Error("The element uses an object of no document");
    engine::ImportRequest request;
    request.roots = {node->Address()};
    // There is one map for each source document, since object numbers from two documents can
    // coincide. The maps last until the next Start, across all calls made for one stream.
    request.known = &m_imported[source];
    const std::vector<int> numbers = engine::Import(m_document->File(), source->File(), request);
    return Resolve(ObjNode::HandleOf(*m_document, numbers.at(0)));
}

// Returns the name under which an object can be used in this stream, adding it to the resources if
// needed. It looks in three steps: the cache, then the entries already in the dictionary, then a
// new name.
std::string ElementWriter::Resource(const std::string& category, ZDL_Obj object) {
    // The category is part of the key because each category is a dictionary of its own, with its
    // own names.
    const auto key = std::make_pair(category, HandleValue(object));
    if (auto found = m_names.find(key); found != m_names.end()) return found->second;
    const auto node = Local(object);
    auto& file = m_document->File();
    ObjAddress dict = m_resources;
    dict.steps.push_back({category});
    if (KindAt(*m_document, dict) != ObjKind::Dict)
        file.Visit(m_resources, [&](engine::ObjCursor& c) { c.Put(category, Value::Dict()); });
    std::string name;
    // A name that already stands for the same object serves again.
    if (node->Number() > 0) {
        file.Visit(dict, [&](engine::ObjCursor& c) {
            for (const std::string& k : c.Keys()) {
                const auto child = c.ChildAt({k});
                if (child && child->indirect && child->number == node->Number()) {
                    name = k;
                    return;
                }
            }
        });
    }
    if (name.empty()) {
        // Takes the first free number, so existing entries are not overwritten: with F1 and F2
        // present, a new font becomes F3.
        for (int i = 1;; ++i) {
            name = PrefixOf(category) + std::to_string(i);
            ObjAddress entry = dict;
            entry.steps.push_back({name});
            if (!KindAt(*m_document, entry)) break;
        }
        file.Visit(dict, node->Address(), [&](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy(name, s); });
    }
    m_names[key] = name;
    return name;
}

// Makes an ExtGState from plain entries and objects, or finds the one made earlier from the same
// lists. The key follows the order of the lists, so callers should add entries in a fixed order,
// as SetExtGState does.
std::string ElementWriter::ExtGStateNamed(const std::vector<std::pair<std::string, Value>>& entries,
                                          const std::vector<std::pair<std::string, ZDL_Obj>>& objects) {
    std::string key;
    // The kind goes into the key so that values of different kinds with the same number and text
    // stay apart.
    for (const auto& [k, v] : entries) key += k + "=" + std::to_string(int(v.kind)) + Number(v.number) + v.text + ";";
    for (const auto& [k, o] : objects) key += k + "@" + std::to_string(HandleValue(o)) + ";";
    if (auto found = m_extgstates.find(key); found != m_extgstates.end()) return found->second;
    auto& file = m_document->File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](engine::ObjCursor& c) {
        c.Put("Type", Value::Name("ExtGState"));
        for (const auto& [k, v] : entries) c.Put(k, v);
    });
    for (const auto& [k, o] : objects) {
        const auto node = Local(o);
        file.Visit({number, {}}, node->Address(), [&](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy(k, s); });
    }
    std::string name = Resource("ExtGState", ObjNode::HandleOf(*m_document, number));
    m_extgstates[key] = name;
    return name;
}

// Gives the form to draw. A form that relied on the resources of the content around it would lose
// them in a new stream, so it is copied with those resources written into it. The copy is kept in
// m_forms for the next use.
ZDL_Obj ElementWriter::FormOf(const Element& element) {
    if (!element.inherited_resources) return element.xobject;
    if (auto found = m_forms.find(element.xobject); found != m_forms.end()) return found->second;
    const auto form = Local(element.xobject);
    const auto resources = Local(element.inherited_resources);
    auto& file = m_document->File();
    const int copy = file.CreateObject(Value::Dict());
    std::vector<std::string> keys;
    file.Visit(form->Address(), [&](engine::ObjCursor& c) { keys = c.Keys(); });
    for (const std::string& key : keys) {
        // These entries describe the old encoding. The data is stored anew with Flate below, so
        // they would no longer fit it.
        if (key == "Length" || key == "Filter" || key == "DecodeParms") continue;
        file.Visit({copy, {}}, Below(*form, {{key}}),
                   [&](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy(key, s); });
    }
    // Comes after the loop, so it prevails over a Resources entry copied there.
    file.Visit({copy, {}}, resources->Address(),
               [](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy("Resources", s); });
    const std::string data = ContentBytes(*m_document, form->Address());
    filters::Bytes encoded;
    auto encoder = filters::NewFlateEncoder(-1);
    encoder->Feed({reinterpret_cast<const uint8_t*>(data.data()), data.size()}, encoded);
    encoder->Finish(encoded);
    file.Visit({copy, {}},
               [&](engine::ObjCursor& c) { c.SetStreamData(encoded.data(), encoded.size(), {"FlateDecode"}); });
    const ZDL_Obj handle = ObjNode::HandleOf(*m_document, copy);
    m_forms[element.xobject] = handle;
    return handle;
}

// The same idea as FormOf, for a font whose glyphs need resources from their surroundings. Here
// there is no stream data to carry over, only dictionary entries.
ZDL_Obj ElementWriter::FontOf(const GraphicsState& gs) {
    if (!gs.font_resources) return gs.font;
    // The resources are part of the key: one font seen with two sets of resources needs two
    // copies.
    const auto key = std::make_pair(gs.font, gs.font_resources.get());
    if (auto found = m_type3_fonts.find(key); found != m_type3_fonts.end()) return found->second;
    const auto font = Local(gs.font);
    const auto resources = Local(gs.font_resources);
    auto& file = m_document->File();
    const int copy = file.CreateObject(Value::Dict());
    std::vector<std::string> keys;
    file.Visit(font->Address(), [&](engine::ObjCursor& c) { keys = c.Keys(); });
    for (const std::string& key : keys) {
        file.Visit({copy, {}}, Below(*font, {{key}}),
                   [&](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy(key, s); });
    }
    file.Visit({copy, {}}, resources->Address(),
               [](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy("Resources", s); });
    const ZDL_Obj handle = ObjNode::HandleOf(*m_document, copy);
    m_type3_fonts[key] = handle;
    return handle;
}

// Writes a colour if it differs from the current one and records it as current. The short device
// operators set space and values together; everything else takes the space operator, then the
// value operator.
void ElementWriter::SetColour(const Colour& target, Colour& current, bool stroking) {
    const bool space_differs = !(target.space == current.space);
    const bool value_differs = target.values != current.values || target.pattern != current.pattern;
    if (!space_differs && !value_differs) return;
    const std::string& family = target.space.family;
    const size_t count = target.values.size();
    std::string values;
    for (double v : target.values) values += Number(v) + " ";
    // The count must fit the space: DeviceRGB with 1 0 0 becomes "1 0 0 rg", but with any other
    // number of values it goes the long way, since rg takes exactly three operands.
    const bool device = !target.space.object && !target.pattern &&
                        ((family == "DeviceGray" && count == 1) || (family == "DeviceRGB" && count == 3) ||
                         (family == "DeviceCMYK" && count == 4));
    if (device) {
        const char* op = family == "DeviceGray" ? "g" : family == "DeviceRGB" ? "rg" : "k";
        Line(values + (stroking ? std::string(op == std::string("g")    ? "G"
                                              : op == std::string("rg") ? "RG"
                                                                        : "K")
                                : std::string(op)));
    } else {
        if (space_differs) {
            // A space without an object is known by its family name alone and needs no resource.
            const std::string name = target.space.object ? Resource("ColorSpace", target.space.object) : family;
            Line(NameToken(name) + (stroking ? " CS" : " cs"));
        }
        // Does not ask whether the values changed: setting a space resets the colour to that
        // space's initial value, so the values have to follow even if they are the same as before.
        if (count > 0 || target.pattern) {
            // The pattern name comes last, after the values that tint an uncoloured pattern.
            std::string pattern = target.pattern ? NameToken(Resource("Pattern", target.pattern)) + " " : "";
            Line(values + pattern + (stroking ? "SCN" : "scn"));
        }
    }
    current = target;
}

// Gathers all changed parameters that have no operator of their own into a single gs. The soft
// mask is left out, because it depends on the matrix in force when it is set; Place and Text
// handle it.
void ElementWriter::SetExtGState(const GraphicsState& gs, GraphicsState& current) {
    std::vector<std::pair<std::string, Value>> entries;
    std::vector<std::pair<std::string, ZDL_Obj>> objects;
    auto number = [&](const char* key, double target, double& have) {
        // Recording the new value together with the entry keeps the next element from writing it
        // again.
        if (target != have) entries.emplace_back(key, Value::Number(target)), have = target;
    };
    auto flag = [&](const char* key, bool target, bool& have) {
        if (target != have) entries.emplace_back(key, Value::Bool(target)), have = target;
    };
    auto object = [&](const char* key, const char* none, ZDL_Obj target, ZDL_Obj& have) {
        if (target == have) return;
        if (target) {
            objects.emplace_back(key, target);
        } else {
            // A null target means a return to the default, which must be said by name because
            // leaving the key out would keep the old object.
            entries.emplace_back(key, Value::Name(none));
        }
        have = target;
    };
    if (gs.blend_mode != current.blend_mode) {
        entries.emplace_back("BM", Value::Name(BlendModeName(gs.blend_mode)));
        current.blend_mode = gs.blend_mode;
    }
    number("CA", gs.stroke_opacity, current.stroke_opacity);
    number("ca", gs.fill_opacity, current.fill_opacity);
    flag("AIS", gs.alpha_is_shape, current.alpha_is_shape);
    flag("TK", gs.knockout, current.knockout);
    flag("OP", gs.stroke_overprint, current.stroke_overprint);
    flag("op", gs.fill_overprint, current.fill_overprint);
    if (gs.overprint_mode != current.overprint_mode) {
        entries.emplace_back("OPM", Value::Number(gs.overprint_mode));
        current.overprint_mode = gs.overprint_mode;
    }
    flag("SA", gs.auto_stroke_adjust, current.auto_stroke_adjust);
    number("SM", gs.smoothness, current.smoothness);
    object("TR2", "Default", gs.transfer, current.transfer);
    object("BG2", "Default", gs.black_generation, current.black_generation);
    object("UCR2", "Default", gs.undercolor_removal, current.undercolor_removal);
    object("HT", "Default", gs.halftone, current.halftone);
    if (entries.empty() && objects.empty()) return;
    Line(NameToken(ExtGStateNamed(entries, objects)) + " gs");
}

// Writes the difference between the wanted state and that of the top level. No q is opened, so the
// changes hold for later elements too, until the level is popped.
void ElementWriter::SetState(const GraphicsState& gs, bool text_state) {
    GraphicsState& cur = Top().state;
    if (gs.line_width != cur.line_width) Line(Number(gs.line_width) + " w"), cur.line_width = gs.line_width;
    if (gs.line_cap != cur.line_cap) Line(std::to_string(gs.line_cap) + " J"), cur.line_cap = gs.line_cap;
    if (gs.line_join != cur.line_join) Line(std::to_string(gs.line_join) + " j"), cur.line_join = gs.line_join;
    if (gs.miter_limit != cur.miter_limit) Line(Number(gs.miter_limit) + " M"), cur.miter_limit = gs.miter_limit;
    if (gs.dashes != cur.dashes || gs.dash_phase != cur.dash_phase) {
        std::string array = "[";
        for (double d : gs.dashes) array += Number(d) + " ";
        // Dashes 3 and 2 with phase 0 come out as an array followed by the phase; an empty array
        // means a solid line.
        Line(array + "] " + Number(gs.dash_phase) + " d");
        cur.dashes = gs.dashes;
        cur.dash_phase = gs.dash_phase;
    }
    if (gs.intent != cur.intent) Line(NameToken(IntentName(gs.intent)) + " ri"), cur.intent = gs.intent;
    if (gs.flatness != cur.flatness) Line(Number(gs.flatness) + " i"), cur.flatness = gs.flatness;
    SetColour(gs.fill, cur.fill, false);
    SetColour(gs.stroke, cur.stroke, true);
    SetExtGState(gs, cur);
    // Text parameters are skipped for other elements. The tracked ones stay unchanged, so the next
    // text still sees and writes the difference.
    if (!text_state) return;
    auto number = [&](double target, double& have, const char* op) {
        if (target != have) Line(Number(target) + " " + op), have = target;
    };
    number(gs.char_spacing, cur.char_spacing, "Tc");
    number(gs.word_spacing, cur.word_spacing, "Tw");
    number(gs.horizontal_scale, cur.horizontal_scale, "Tz");
    number(gs.leading, cur.leading, "TL");
    number(gs.rise, cur.rise, "Ts");
    if (gs.render_mode != cur.render_mode)
        Line(std::to_string(gs.render_mode) + " Tr"), cur.render_mode = gs.render_mode;
    // Tf needs a font, so without one the size is not written either.
    if (gs.font && (gs.font != cur.font || gs.font_size != cur.font_size)) {
        Line(NameToken(Resource("Font", FontOf(gs))) + " " + Number(gs.font_size) + " Tf");
        // Records the element's own font handle and not the copy FontOf may have made, so that
        // comparison with the next element works.
        cur.font = gs.font;
        cur.font_size = gs.font_size;
    }
}

// Brings the matrix and soft mask of an element into force. Returns true if it opened a level,
// which the caller must then Pop after drawing. A cm can only be undone by Q, hence the level;
// with the matrix already right and no mask, nothing is written.
bool ElementWriter::Place(const GraphicsState& gs) {
    const Matrix target = Target(gs);
    if (Same(target, Top().base) && !gs.soft_mask) return false;
    Push(false, false);
    if (gs.soft_mask) {
        // A soft mask lies where the CTM was when it was set.
        const Matrix mask = gs.soft_mask_ctm.Then(m_user);
        if (!Same(mask, Top().base)) Line(MatrixOperands(Relative(mask, Top().base)) + " cm");
        Top().base = mask;
        const std::string name = ExtGStateNamed({}, {{"SMask", gs.soft_mask}});
        Line(NameToken(name) + " gs");
        Top().state.soft_mask = gs.soft_mask;
    }
    // Compared again because the mask may have moved the base. The operand is worked out from that
    // new base, since cm adds to the matrix in force.
    if (!Same(target, Top().base)) Line(MatrixOperands(Relative(target, Top().base)) + " cm");
    Top().base = target;
    return true;
}

// Writes the path and the operator that ends it. Even-odd fill with stroke gives "B*"; a path that
// only clips by the winding rule gives "W n".
void ElementWriter::PathOperators(const Element& element) {
    m_out += Operators(element.segments, element.points);
    std::string paint;
    if (element.fill && element.stroke) {
        paint = element.winding_fill ? "B" : "B*";
    } else if (element.fill) {
        paint = element.winding_fill ? "f" : "f*";
    } else if (element.stroke) {
        paint = "S";
    } else {
        paint = "n";
    }
    // W only marks the path for clipping and takes effect with the painting operator, so it must
    // stand before it.
    if (element.clip) paint = std::string(element.clip_winding ? "W " : "W* ") + paint;
    Line(paint);
}

// Writes the elements that are not text. Write has already set the state, outside any level opened
// here, so it stays in force after the Pop.
void ElementWriter::Body(Element& element) {
    const GraphicsState& gs = element.gs;
    switch (element.type) {
        case ZDL_ElementType_Path: {
            if (element.clip) {
                // The clip stays for the elements inside it: its level is closed when they are done.
                Push(false, false);
                const Matrix target = Target(gs);
                if (!Same(target, Top().base)) Line(MatrixOperands(Relative(target, Top().base)) + " cm");
                Top().base = target;
                PathOperators(element);
                // The id lets AlignClips close this level later. Without a clip node the id is 0,
                // which AlignClips passes over, so the level is marked as a group for GroupEnd to
                // close.
                Top().clip_id = element.starts_clip ? element.starts_clip->id : 0;
                if (!element.starts_clip) Top().group = true;
                return;
            }
            const bool placed = Place(gs);
            PathOperators(element);
            if (placed) Pop();
            return;
        }
        case ZDL_ElementType_Image:
        case ZDL_ElementType_Form:
        case ZDL_ElementType_Shading: {
            // Checked before Place, so the failure does not leave a level open for the missing
            // object.
            if (!element.xobject) throw Error("The element has no object to draw");
            const bool shading = element.type == ZDL_ElementType_Shading;
            const ZDL_Obj object = element.type == ZDL_ElementType_Form ? FormOf(element) : element.xobject;
            const std::string name = Resource(shading ? "Shading" : "XObject", object);
            const bool placed = Place(gs);
            Line(NameToken(name) + (shading ? " sh" : " Do"));
            if (placed) Pop();
            return;
        }
        case ZDL_ElementType_InlineImage: {
            // A copy, since the colour space name is replaced below and the element must keep its
            // own.
            Operand dict = element.inline_dict;
            if (element.xobject) {
                // For an inline image, xobject holds its colour space. The name in its dictionary
                // belongs to the source's resources and gives way to the one valid here.
                const std::string name = Resource("ColorSpace", element.xobject);
                for (auto& [key, value] : dict.entries)
                    if ((key == "CS" || key == "ColorSpace") && value.IsName()) value.text = name;
            }
            const bool placed = Place(gs);
            std::string head = "BI";
            for (const auto& [key, value] : dict.entries) head += " " + NameToken(key) + " " + OperandToken(value);
            // A single white-space character must separate ID from the data; any further one would
            // count as data.
            m_out += head + "\nID ";
            m_out += element.inline_data;
            Line("\nEI");
            if (placed) Pop();
            return;
        }
        case ZDL_ElementType_MarkedContentBegin:
        case ZDL_ElementType_MarkedContentPoint: {
            const bool begin = element.type == ZDL_ElementType_MarkedContentBegin;
            std::string properties;
            // Properties can come as an object to be written out in place, as a parsed operand, or
            // as an object to be named in the resources. With none of them, the forms without
            // properties, BMC and MP, are used.
            if (element.has_inline_properties && element.properties) {
                auto node = Resolve(element.properties);
                node->Visit([&](engine::ObjCursor& c) { properties = c.PdfText(); });
            } else if (element.has_inline_properties) {
                properties = OperandToken(element.inline_properties);
            } else if (element.properties) {
                properties = NameToken(Resource("Properties", element.properties));
            }
            const std::string tag = NameToken(element.tag);
            if (properties.empty()) {
                Line(tag + (begin ? " BMC" : " MP"));
            } else {
                Line(tag + " " + properties + (begin ? " BDC" : " DP"));
            }
            return;
        }
        case ZDL_ElementType_MarkedContentEnd:
            Line("EMC");
            return;
        case ZDL_ElementType_GroupBegin:
            Push(false, true);
            return;
        case ZDL_ElementType_GroupEnd:
            // An end without a matching begin writes nothing, so it cannot close a clip level or
            // the bottom level.
            if (m_levels.size() > 1 && Top().group) Pop();
            return;
        default:
            return;
    }
}

// Writes text elements and keeps track of the open text object. Such an object is a level of its
// own, q, cm, BT, because cm is not allowed between BT and ET.
void ElementWriter::Text(Element& element) {
    const GraphicsState& gs = element.gs;
    auto open = [&] {
        AlignClips(gs);
        // Set before the q, so that the state outlasts this text object and the next one need not
        // repeat it.
        SetState(gs, true);
        Push(true, false);
        // The same order as in Place: the mask's matrix, the mask, then the step to the matrix of
        // the text.
        if (gs.soft_mask) {
            const Matrix mask = gs.soft_mask_ctm.Then(m_user);
            if (!Same(mask, Top().base)) Line(MatrixOperands(Relative(mask, Top().base)) + " cm");
            Top().base = mask;
            Line(NameToken(ExtGStateNamed({}, {{"SMask", gs.soft_mask}})) + " gs");
            Top().state.soft_mask = gs.soft_mask;
        }
        const Matrix target = Target(gs);
        if (!Same(target, Top().base)) Line(MatrixOperands(Relative(target, Top().base)) + " cm");
        Top().base = target;
        Line("BT");
    };
    switch (element.type) {
        case ZDL_ElementType_TextBegin:
            LeaveText();
            open();
            return;
        case ZDL_ElementType_TextEnd:
            if (!Top().text) return;
            Line("ET");
            // Text used as a clip takes effect at ET, and a Q would end it at once. The level
            // turns from a text level into a clip level, which AlignClips closes when an element
            // outside the clip comes.
            if (element.starts_clip) {
                // Clipping text keeps its level open for what it clips.
                Top().text = false;
                Top().clip_id = element.starts_clip->id;
            } else {
                Pop();
            }
            return;
        case ZDL_ElementType_TextNewLine:
            if (!Top().text) open();
            Line(element.line_by_leading ? std::string("T*")
                                         : Number(element.line_dx) + " " + Number(element.line_dy) + " Td");
            return;
        default:
            break;
    }
    // A run outside a text object, or under another CTM than its text object's, gets a text object of its own.
    if (!Top().text || !Same(Target(gs), Top().base)) {
        LeaveText();
        open();
    }
    // Right after open() this writes nothing; it serves runs whose state differs within the same
    // text object. Those changes end with the Q of the text level.
    SetState(gs, true);
    // A run without a font draws nothing, here as where it was read; it is kept all the same.
    if (element.has_text_matrix) Line(MatrixOperands(element.text_matrix) + " Tm");
    if (element.adjustment != 0) {
        // The adjustment stands before the string, so it shifts this run and not the one after it.
        Line("[" + Number(element.adjustment) + " " + StringToken(element.text) + "] TJ");
    } else {
        Line(StringToken(element.text) + " Tj");
    }
}

// Writes one element. With placed set, it is wrapped in a group of its own, and everything it
// opens is closed again; otherwise a clip or text object it starts stays open for the elements
// that follow.
void ElementWriter::Write(Element& element, bool placed) {
    RequireOpen();
    if (element.type == ZDL_ElementType_Path) element.CheckPath();
    const bool text = element.type == ZDL_ElementType_TextBegin || element.type == ZDL_ElementType_Text ||
                      element.type == ZDL_ElementType_TextNewLine || element.type == ZDL_ElementType_TextEnd;
    // A placed element also leaves the text object, since its q may not stand between BT and ET.
    if (!text || placed) LeaveText();
    if (!Top().text) AlignClips(element.gs);
    // Taken after the text object and stale clips are closed, so the loop at the end returns to
    // exactly this depth.
    const size_t depth = m_levels.size();
    // The group level has clip_id 0, which keeps AlignClips from reaching past it into the outer
    // levels.
    if (placed) Push(false, true);
    if (text) {
        Text(element);
    } else {
        SetState(element.gs, false);
        Body(element);
    }
    if (placed) {
        // ET has to be written before the levels are popped, as the loop below writes only Q.
        LeaveText();
        while (m_levels.size() > depth) Pop();
    }
}

// Writes the changed state, text parameters included, without drawing. Matrix, clip and soft mask
// are not touched here, as SetState does not deal with them.
void ElementWriter::WriteStateChanges(const Element& element) {
    RequireOpen();
    SetState(element.gs, true);
}

}  // namespace corvan::content
