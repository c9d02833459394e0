/*
 * Reads JSON descriptions of tiles, icons and box models into a book that is then asked by name.
 * Load fetches the text and hands it to Read, which parses it and runs a LookReader over its
 * sections; the reader checks each entry fully before storing it. A bad entry throws BadLook, is
 * logged and left out, and the rest of the file still counts. Sections are read in a fixed order
 * because later ones refer to palettes and shapes. References to other tiles or models through
 * "like" are stored as names and followed only at lookup.
 */
#include "platform/render/LookBook.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <cmath>
#include <stdexcept>

namespace Render
{

namespace
{
// Numbers a look may use: pictures are 32 pixels at most, models a few blocks.
constexpr float CoordinateLimit = 256.0f;
constexpr int CountLimit = 4096;

// Ends the reading of one entry: the readers below throw it, and LookReader::Each catches it, logs
// its text and goes on with the next entry.
struct BadLook : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The words a step's "op" may hold. The map is built on the first call, so it does not depend on
// the order in which static objects are set up.
const std::map<std::string, PaintStep::Op, std::less<>>& Ops()
{
    static const std::map<std::string, PaintStep::Op, std::less<>> ops = {
        {"line", PaintStep::Op::Line},       {"rect", PaintStep::Op::Rect},
        {"oval", PaintStep::Op::Oval},       {"disc", PaintStep::Op::Disc},
        {"set", PaintStep::Op::Set},         {"frame", PaintStep::Op::Frame},
        {"pattern", PaintStep::Op::Pattern}, {"scatter", PaintStep::Op::Scatter},
        {"specks", PaintStep::Op::Specks},   {"pebbles", PaintStep::Op::Pebbles},
        {"fringe", PaintStep::Op::Fringe},   {"holes", PaintStep::Op::Holes},
    };
    return ops;
}

// The words a tile's "base" may hold. A technique added here also needs a case in the switch of
// LookReader::Tile, or its palette and colours go unchecked.
const std::map<std::string, TileBase, std::less<>>& Bases()
{
    static const std::map<std::string, TileBase, std::less<>> bases = {
        {"clear", TileBase::Clear},     {"fill", TileBase::Fill},     {"noise", TileBase::Noise},
        {"mottled", TileBase::Mottled}, {"flecks", TileBase::Flecks}, {"cobbles", TileBase::Cobbles},
        {"boards", TileBase::Boards},   {"bark", TileBase::Bark},     {"rings", TileBase::Rings},
        {"waves", TileBase::Waves},     {"molten", TileBase::Molten}, {"stalks", TileBase::Stalks},
        {"sprig", TileBase::Sprig},     {"blades", TileBase::Blades},
    };
    return bases;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<std::uint32_t> ParseHex(std::string_view text)
{
    // Counts the '#': six or eight digits, nothing shorter.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text.substr(1))
    {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(digit);
    }
    // Six digits get an opaque alpha appended: "#102030" becomes 0x102030FF. Eight digits already
    // fill the 32 bits and stay as they are.
    return text.size() == 7 ? (v << 8) | 0xFFu : v;
}

// Splits the packed value, since Rgba::Hex takes the alpha apart from the colour: 0x10203080
// becomes 0x102030 with an alpha of 128.
Rgba ToRgba(std::uint32_t rgba)
{
    return Rgba::Hex(rgba >> 8, static_cast<std::uint8_t>(rgba & 0xFF));
}

// 0xRRGGBBAA of a colour.
std::uint32_t ReadHex(const Stage::Json& j, std::string_view field)
{
    if (!j.is_string()) throw BadLook(std::string(field) + " is not a colour");
    const auto v = ParseHex(j.get<std::string>());
    if (!v) throw BadLook(std::string(field) + " is not a colour: " + j.get<std::string>());
    return *v;
}

Rgba ReadRgba(const Stage::Json& j, std::string_view field)
{
    return ToRgba(ReadHex(j, field));
}

float ReadNumber(const Stage::Json& j, std::string_view field)
{
    if (!j.is_number()) throw BadLook(std::string(field) + " is not a number");
    const double v = j.get<double>();
    // Checked as a double, before narrowing. Both -256 and 256 are still accepted.
    if (!std::isfinite(v) || std::abs(v) > CoordinateLimit)
        throw BadLook(std::string(field) + " is out of range");
    return static_cast<float>(v);
}

// An empty list passes here; callers that need a certain length check it themselves.
std::vector<float> ReadNumbers(const Stage::Json& j, std::string_view field)
{
    if (!j.is_array()) throw BadLook(std::string(field) + " is not a list of numbers");
    std::vector<float> out;
    for (const auto& v : j)
        out.push_back(ReadNumber(v, field));
    return out;
}

// lo and hi are both allowed values. The comparison is made in long long, so a number too large
// for int is refused and not wrapped into the range.
int ReadCount(const Stage::Json& j, std::string_view field, int lo, int hi)
{
    if (!j.is_number_integer()) throw BadLook(std::string(field) + " is not a whole number");
    const long long v = j.get<long long>();
    if (v < lo || v > hi) throw BadLook(std::string(field) + " is out of range");
    return static_cast<int>(v);
}

// Callers pass a null value for a field that is absent, so a missing name fails here in the same
// way as one of the wrong type.
std::string ReadString(const Stage::Json& j, std::string_view field)
{
    if (!j.is_string()) throw BadLook(std::string(field) + " is not a name");
    return j.get<std::string>();
}

// An optional name: empty when absent.
std::string Text(const Stage::Json& j, const char* field)
{
    auto it = j.find(field);
    return it == j.end() ? std::string() : ReadString(*it, field);
}

glm::vec3 ReadVec3(const Stage::Json& j, std::string_view field)
{
    const std::vector<float> v = ReadNumbers(j, field);
    if (v.size() != 3) throw BadLook(std::string(field) + " needs three numbers");
    return {v[0], v[1], v[2]};
}

// How many numbers each operation's "at" holds (0: none; -1: pairs, at least one).
int Arity(PaintStep::Op op)
{
    switch (op)
    {
    case PaintStep::Op::Line:
        return 4;
    case PaintStep::Op::Rect:
        return 4;
    case PaintStep::Op::Oval:
        return 4;
    case PaintStep::Op::Disc:
        return 3;
    case PaintStep::Op::Set:
        return -1;
    case PaintStep::Op::Scatter:
        return 4;
    // For the remaining operations Step does not read "at" at all, so numbers given there are
    // ignored.
    default:
        return 0;
    }
}

// How many colours each operation needs (-1: one per pattern key, or a palette).
int ColorCount(PaintStep::Op op)
{
    switch (op)
    {
    case PaintStep::Op::Pebbles:
        return 2;
    case PaintStep::Op::Holes:
        // A "color" given for holes is not read.
        return 0;
    case PaintStep::Op::Pattern:
    case PaintStep::Op::Fringe:
        // Step has a branch of its own for each of these two and takes their colours there.
        return -1;
    default:
        return 1;
    }
}
} // namespace

// Reads the sections of one file into the book.
struct LookReader
{
    // Written to directly, entry by entry, so what was stored before a bad entry stays, and later
    // entries can look up earlier ones.
    LookBook& book;
    // Where the text came from; it only appears in warnings.
    std::string what;

    // A colour: "#hex", or a name the palette gives (or, for a shape, left as a reference).
    void Color(const Stage::Json& j, const LookBook::Palette* palette, bool shape, LookBook::ShapeStep& out)
    {
        // A non-empty string without a leading '#' is taken as a name. Everything else, the empty
        // string and a missing field included, goes to ReadRgba, which throws when it is no
        // colour.
        if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] != '#')
        {
            const std::string name = j.get<std::string>();
            if (shape)
            {
                // A shape is read before it is known which palette will colour it. A blank colour
                // holds the place and refs keeps the name at the same index, for Icon to fill in
                // later. Each path through this method adds one entry to both lists, so their
                // indices keep matching.
                out.step.colors.push_back({});
                out.refs.push_back(name);
                return;
            }
            // Without a palette the iterator is an empty one that must not be compared; the test
            // below asks for the palette first.
            auto it = palette ? palette->named.find(name) : decltype(palette->named.end()){};
            if (!palette || it == palette->named.end())
                throw BadLook("no colour '" + name + "' in the palette");
            out.step.colors.push_back(it->second);
            // An empty reference marks a colour that is already final.
            out.refs.emplace_back();
            return;
        }
        out.step.colors.push_back(ReadRgba(j, "color"));
        out.refs.emplace_back();
    }

    // Reads one drawing step and checks it. The operation comes first because it decides how many
    // numbers and colours are needed; the checks on radii come last because they rely on "at"
    // having the right length. With shape set, colour names stay open as references; otherwise
    // they are looked up in palette, and a null palette allows only "#" colours.
    LookBook::ShapeStep Step(const Stage::Json& j, const LookBook::Palette* palette, bool shape)
    {
        if (!j.is_object()) throw BadLook("a step is not an object");
        LookBook::ShapeStep out;
        PaintStep& s = out.step;
        const std::string opName = ReadString(j.value("op", Stage::Json()), "op");
        auto op = Ops().find(opName);
        if (op == Ops().end()) throw BadLook("no drawing operation '" + opName + "'");
        s.op = op->second;
        const int arity = Arity(s.op);
        if (arity != 0)
        {
            s.at = ReadNumbers(j.value("at", Stage::Json()), "at");
            if (arity > 0 && static_cast<int>(s.at.size()) != arity)
                throw BadLook(opName + " needs " + std::to_string(arity) + " numbers in at");
            // Pairs of x and y: [3, 4, 5, 4] is two points, while [3, 4, 5] is refused.
            if (arity < 0 && (s.at.empty() || s.at.size() % 2 != 0))
                throw BadLook(opName + " needs pairs in at");
        }
        if (j.contains("thick")) s.thick = ReadCount(j["thick"], "thick", 1, 8);
        if (j.contains("count")) s.count = ReadCount(j["count"], "count", 0, CountLimit);
        if (j.contains("size")) s.size = ReadNumbers(j["size"], "size");
        const int colors = ColorCount(s.op);
        if (s.op == PaintStep::Op::Pattern)
        {
            // value() returns a copy, and binding it to a const reference keeps that copy alive
            // for the loop below.
            const auto& rows = j.value("rows", Stage::Json());
            if (!rows.is_array() || rows.empty() || rows.size() > 32)
                throw BadLook("a pattern needs 1 to 32 rows");
            for (const auto& r : rows)
            {
                s.rows.push_back(ReadString(r, "rows"));
                if (s.rows.back().size() > 32) throw BadLook("a pattern row is longer than 32");
            }
            const auto& keys = j.value("keys", Stage::Json());
            if (!keys.is_object() || keys.empty()) throw BadLook("a pattern needs keys");
            for (const auto& [key, colour] : keys.items())
            {
                // The size is in bytes, so a letter outside ASCII, which takes two or more in
                // UTF-8, is refused as well.
                if (key.size() != 1 || key == ".")
                    throw BadLook("a pattern key is one character other than '.'");
                // keys and colors grow together: the character at index i belongs to the colour at
                // index i.
                s.keys += key;
                Color(colour, palette, shape, out);
            }
        }
        else if (s.op == PaintStep::Op::Fringe)
        {
            // A fringe takes the palette named or written in the step itself, not the one of the
            // icon around it. It needs a list of shades: a palette of named colours has none and
            // fails the next test.
            const auto& p = j.value("palette", Stage::Json());
            const LookBook::Palette fringe = PaletteOf(p);
            if (fringe.shades.size() < 4) throw BadLook("a fringe needs a palette of four shades");
            for (Rgba c : fringe.shades)
            {
                s.colors.push_back(c);
                // Shades are final colours, but refs still has to grow along with colors.
                out.refs.emplace_back();
            }
        }
        else if (colors == 1)
            Color(j.value("color", Stage::Json()), palette, shape, out);
        else if (colors == 2)
        {
            const auto& list = j.value("colors", Stage::Json());
            if (!list.is_array() || list.size() != 2) throw BadLook(opName + " needs two colours");
            for (const auto& c : list)
                Color(c, palette, shape, out);
        }
        if (s.op == PaintStep::Op::Scatter)
        {
            const std::string kind = j.value("shape", std::string("disc"));
            // An oval has two radii in size and a disc has one, which the length test below
            // insists on.
            s.oval = kind == "oval";
            if (!s.oval && kind != "disc") throw BadLook("a scatter draws discs or ovals");
            if (s.size.size() != (s.oval ? 2u : 1u))
                throw BadLook("a scatter needs its shape's radii in size");
            // at holds exactly four numbers here, as the arity check has already made sure.
            if (s.at[2] < 0 || s.at[3] < 0) throw BadLook("a scatter's spread is not negative");
        }
        // Radii divide: an oval or a scattered shape of no size would draw nothing but NaNs.
        const bool radii = s.op == PaintStep::Op::Oval || s.op == PaintStep::Op::Disc;
        // at[2] is a disc's radius, and an oval's two radii are at[2] and at[3]. A disc has only
        // three numbers, so at[3] may be read only after the operation is known to be an oval.
        if (radii && (s.at[2] <= 0 || (s.op == PaintStep::Op::Oval && s.at[3] <= 0)))
            throw BadLook(opName + " needs radii above 0");
        if (s.op == PaintStep::Op::Scatter)
            for (float r : s.size)
                if (r <= 0) throw BadLook("a scatter needs radii above 0");
        if (s.op == PaintStep::Op::Pebbles && (s.size.size() != 1 || s.size[0] < 1 || s.size[0] > 16))
            throw BadLook("pebbles need a size of 1 to 16");
        if (s.op == PaintStep::Op::Holes && s.count < 1) throw BadLook("holes need a count of at least 1");
        return out;
    }

    // With shape false no reference is left open, so only the step itself is kept and refs is
    // dropped.
    std::vector<PaintStep> Steps(const Stage::Json& j, const LookBook::Palette* palette)
    {
        if (!j.is_array()) throw BadLook("steps is not a list");
        std::vector<PaintStep> out;
        for (const auto& s : j)
            out.push_back(Step(s, palette, false).step);
        return out;
    }

    // A palette: a name of one defined before, a list of shades or an object of named colours.
    LookBook::Palette PaletteOf(const Stage::Json& j)
    {
        LookBook::Palette p;
        if (j.is_string())
        {
            // A name is found only if that palette is already in the book, from a file read before
            // or from earlier in this one. The result is a copy, so the caller may change it.
            auto it = book._palettes.find(j.get<std::string>());
            if (it == book._palettes.end()) throw BadLook("no palette '" + j.get<std::string>() + "'");
            return it->second;
        }
        if (j.is_array())
            for (const auto& c : j)
                p.shades.push_back(ReadRgba(c, "palette"));
        else if (j.is_object())
            for (const auto& [name, c] : j.items())
                p.named[name] = ReadRgba(c, "palette");
        else
            throw BadLook("a palette is a name, a list or an object");
        return p;
    }

    // Reads one tile recipe and makes sure its lists are long enough for its technique. A tile
    // with "like" carries nothing but its own name and the other's; whether that other tile exists
    // is found out at lookup, so the two may come in either order.
    TileRecipe Tile(const std::string& name, const Stage::Json& j)
    {
        if (!j.is_object()) throw BadLook("not an object");
        TileRecipe t;
        t.name = name;
        if (j.contains("like"))
        {
            t.like = ReadString(j["like"], "like");
            return t;
        }
        const std::string baseName = ReadString(j.value("base", Stage::Json()), "base");
        auto base = Bases().find(baseName);
        if (base == Bases().end()) throw BadLook("no tile technique '" + baseName + "'");
        t.base = base->second;
        // Only the shades are kept. A palette of named colours therefore leaves the list empty,
        // and a technique that needs shades then refuses the tile.
        if (j.contains("palette")) t.palette = PaletteOf(j["palette"]).shades;
        if (j.contains("colors"))
        {
            if (!j["colors"].is_array()) throw BadLook("colors is not a list");
            for (const auto& c : j["colors"])
                t.colors.push_back(ReadRgba(c, "colors"));
        }
        if (j.contains("stage")) t.stage = ReadCount(j["stage"], "stage", 0, 7);
        if (j.contains("alpha")) t.alpha = static_cast<std::uint8_t>(ReadCount(j["alpha"], "alpha", 0, 255));
        // Without a palette here, a tile's steps have to give their colours as "#" values.
        if (j.contains("steps")) t.steps = Steps(j["steps"], nullptr);
        // What each technique draws from, so the painter never reads past a short list.
        auto needs = [&](std::size_t shades, std::size_t colours)
        {
            // These are minimums; longer lists are accepted. A sprig with three shades and one
            // colour, for example, fails here, since it needs four and one.
            if (t.palette.size() < shades)
                throw BadLook(baseName + " needs a palette of " + std::to_string(shades) + " shades");
            if (t.colors.size() < colours)
                throw BadLook(baseName + " needs " + std::to_string(colours) + " colours");
        };
        switch (t.base)
        {
        case TileBase::Clear:
            break;
        case TileBase::Fill:
            needs(0, 1);
            break;
        case TileBase::Noise:
            needs(1, 0);
            break;
        case TileBase::Mottled:
        case TileBase::Boards:
        case TileBase::Bark:
        case TileBase::Blades:
            needs(4, 0);
            break;
        case TileBase::Flecks:
            needs(4, 2);
            break;
        case TileBase::Cobbles:
            needs(3, 1);
            break;
        case TileBase::Rings:
            needs(3, 2);
            break;
        case TileBase::Waves:
            needs(3, 0);
            break;
        case TileBase::Molten:
            needs(0, 3);
            break;
        case TileBase::Stalks:
            needs(0, 2);
            break;
        case TileBase::Sprig:
            needs(4, 1);
            break;
        }
        return t;
    }

    // The first of "cube", "flat" and "fence" that is present decides the kind, and the remaining
    // fields are then not read. Without those three the icon is pixel art, made of a shape, steps
    // of its own, or both. Tile names are stored as they are and not checked against the book.
    IconRecipe Icon(const Stage::Json& j)
    {
        if (!j.is_object()) throw BadLook("not an object");
        IconRecipe r;
        if (j.contains("cube"))
        {
            r.kind = IconRecipe::Kind::Cube;
            for (const auto& t : j["cube"])
                r.tiles.push_back(ReadString(t, "cube"));
            if (!j["cube"].is_array() || r.tiles.size() != 3)
                throw BadLook("a cube names three tiles: top, left, right");
            return r;
        }
        if (j.contains("flat"))
        {
            r.kind = IconRecipe::Kind::Flat;
            r.tiles.push_back(ReadString(j["flat"], "flat"));
            return r;
        }
        if (j.contains("fence"))
        {
            r.kind = IconRecipe::Kind::Fence;
            r.tiles.push_back(ReadString(j["fence"], "fence"));
            r.gate = j.value("gate", false);
            return r;
        }
        LookBook::Palette palette;
        if (j.contains("palette")) palette = PaletteOf(j["palette"]);
        if (j.contains("round")) r.round = ReadRgba(j["round"], "round");
        // Pixel art has a dark ink edge unless it says otherwise; a button's symbol has none.
        if (!j.contains("outline"))
        {
            // "outline": false gives no ink edge, a colour replaces the default one, and true is
            // refused because it is not a colour.
            if (!r.round) r.outline = Rgba::Hex(0x202020);
        }
        else if (!(j["outline"].is_boolean() && !j["outline"].get<bool>()))
            r.outline = ReadRgba(j["outline"], "outline");
        if (j.contains("shape"))
        {
            const std::string shape = ReadString(j["shape"], "shape");
            auto it = book._shapes.find(shape);
            if (it == book._shapes.end()) throw BadLook("no shape '" + shape + "'");
            for (const auto& s : it->second)
            {
                // A copy, so the shape in the book keeps its open references and other icons can
                // colour it differently.
                PaintStep step = s.step;
                for (std::size_t i = 0; i < s.refs.size(); ++i)
                {
                    // This colour was written as "#" in the shape itself, or came from a fringe.
                    if (s.refs[i].empty()) continue;
                    auto c = palette.named.find(s.refs[i]);
                    if (c == palette.named.end())
                        throw BadLook("shape '" + shape + "' needs colour '" + s.refs[i] +
                                      "' of the palette");
                    // If a shape's step names the colour "blade", refs[0] is "blade" and colors[0]
                    // is blank; an icon whose palette has "blade": "#C0C0C0" puts that value into
                    // colors[0].
                    step.colors[i] = c->second;
                }
                r.steps.push_back(std::move(step));
            }
        }
        // The icon's own steps follow those of the shape in the list.
        if (j.contains("steps"))
            for (auto& s : Steps(j["steps"], &palette))
                r.steps.push_back(std::move(s));
        if (r.steps.empty()) throw BadLook("an icon needs a cube, a flat tile, a fence, a shape or steps");
        return r;
    }

    // Reads the parts of a model and their boxes. With "like" it returns a model without parts and
    // puts the other's name into like, which is otherwise left untouched; the caller has to record
    // that name.
    Stage::BoxModel Model(const std::string& name, const Stage::Json& j, std::string& like)
    {
        if (!j.is_object()) throw BadLook("not an object");
        Stage::BoxModel m;
        m.name = name;
        if (j.contains("like"))
        {
            like = ReadString(j["like"], "like");
            return m;
        }
        m.armsForward = j.value("armsForward", false);
        const auto& parts = j.value("parts", Stage::Json());
        if (!parts.is_array() || parts.empty()) throw BadLook("a model needs parts");
        for (const auto& p : parts)
        {
            if (!p.is_object()) throw BadLook("a part is not an object");
            const std::string partName = ReadString(p.value("name", Stage::Json()), "name");
            // Parents are found by name, so a name may stand for one part only.
            if (m.FindPart(partName) >= 0) throw BadLook("part '" + partName + "' twice");
            int parent = -1;
            if (p.contains("parent"))
            {
                // Only parts added so far can be found. A parent thus comes before its children in
                // the file, and neither a cycle nor a part that is its own parent can be
                // described.
                parent = m.FindPart(ReadString(p["parent"], "parent"));
                if (parent < 0) throw BadLook("part '" + partName + "' comes before its parent");
            }
            const int index = m.AddPart(
                partName, parent, p.contains("pivot") ? ReadVec3(p["pivot"], "pivot") : glm::vec3(0.0f));
            if (p.contains("rotation")) m.parts.back().rotation = ReadVec3(p["rotation"], "rotation");
            // A part without "boxes" is allowed and can serve as a bare joint for others.
            for (const auto& b : p.value("boxes", Stage::Json::array()))
            {
                if (!b.is_object()) throw BadLook("a box is not an object");
                // Without a colour the box is opaque white.
                const std::uint32_t c = b.contains("color") ? ReadHex(b["color"], "color") : 0xFFFFFFFFu;
                m.AddBox(index, ReadVec3(b.value("from", Stage::Json()), "from"),
                         ReadVec3(b.value("to", Stage::Json()), "to"), Stage::Color::Hex(c),
                         Text(b, "texture"), Text(b, "front"), Text(b, "top"));
            }
        }
        return m;
    }

    // Runs read over every entry of a section, leaving out (with a warning) those that fail.
    template <class F> void Each(const Stage::Json& doc, const char* section, F read)
    {
        auto it = doc.find(section);
        // A file may leave out a section, so this is not worth a warning.
        if (it == doc.end()) return;
        if (!it->is_object())
        {
            Stage::Log::Warning("looks: " + what + ": " + section + " is not an object; left out");
            return;
        }
        for (const auto& [name, entry] : it->items())
        {
            // Inside the loop, so one failure costs one entry. Catching std::exception also covers
            // the errors the JSON library throws for a value of the wrong type, such as a "gate"
            // that is not a boolean.
            try
            {
                read(name, entry);
            }
            catch (const std::exception& e)
            {
                Stage::Log::Warning("looks: " + what + ": " + section + " '" + name + "': " + e.what() +
                                    "; left out");
            }
        }
    }

    template <class Map, class Value>
    void Put(Map& map, const std::string& name, Value value, const char* kind)
    {
        // emplace leaves an existing entry alone, so the first description of a name wins and a
        // second one, also from a later file, is reported and dropped.
        if (!map.emplace(name, std::move(value)).second)
            throw BadLook(std::string(kind) + " already described");
    }

    void Read(const Stage::Json& doc)
    {
        // Palettes come first, since fringes, tiles and icons look them up by name; shapes come
        // before the sections with icons, which copy them. Changing this order would make valid
        // references fail.
        Each(doc, "palettes",
             [&](const std::string& name, const Stage::Json& j)
             { Put(book._palettes, name, PaletteOf(j), "palette"); });
        Each(doc, "shapes",
             [&](const std::string& name, const Stage::Json& j)
             {
                 if (!j.is_array()) throw BadLook("a shape is a list of steps");
                 std::vector<LookBook::ShapeStep> steps;
                 for (const auto& s : j)
                     steps.push_back(Step(s, nullptr, true));
                 Put(book._shapes, name, std::move(steps), "shape");
             });
        Each(doc, "tiles",
             [&](const std::string& name, const Stage::Json& j)
             { Put(book._tiles, name, Tile(name, j), "tile"); });
        Each(doc, "sprites",
             [&](const std::string& name, const Stage::Json& j) { Put(book._icons, name, Icon(j), "icon"); });
        // Both sections fill the same maps, so an item and a creature cannot both bring an icon
        // under one name; sprites share the icon map too.
        for (const char* section : {"items", "creatures"})
            Each(doc, section,
                 [&](const std::string& name, const Stage::Json& j)
                 {
                     if (!j.is_object()) throw BadLook("not an object");
                     // Both parts are read before either is kept, so a bad half leaves the whole entry out.
                     std::optional<IconRecipe> icon;
                     std::optional<Stage::BoxModel> model;
                     std::string like;
                     if (j.contains("icon")) icon = Icon(j["icon"]);
                     if (j.contains("model")) model = Model(name, j["model"], like);
                     if (!icon && !model) throw BadLook("neither an icon nor a model");
                     // Tested for both halves before either is stored: emplace would silently skip
                     // a name already taken and leave a mix of two descriptions.
                     if ((icon && book._icons.count(name)) || (model && book._models.count(name)))
                         throw BadLook("already described");
                     if (icon) book._icons.emplace(name, std::move(*icon));
                     if (model)
                     {
                         // A model with "like" is stored too, although it has no parts, so that
                         // its name is taken and listed; _modelLike then sends the lookup to the
                         // other model.
                         book._models.emplace(name, std::move(*model));
                         if (!like.empty()) book._modelLike[name] = like;
                     }
                 });
    }
};

// Adds the looks of one JSON text to those already in the book. False means that nothing was read,
// because the text does not parse or is not an object. True does not mean that every entry was
// accepted: those left out show up only as warnings.
bool LookBook::Read(std::string_view text, std::string_view what)
{
    const auto doc = Stage::ParseJson(text, what);
    if (!doc) return false;
    if (!doc->is_object())
    {
        Stage::Log::Warning("looks: " + std::string(what) + " is not a JSON object; nothing read");
        return false;
    }
    LookReader{*this, std::string(what)}.Read(*doc);
    return true;
}

bool LookBook::Load(std::string_view resource)
{
    const auto text = Stage::Resources::LoadText(resource);
    if (!text)
    {
        Stage::Log::Warning("looks: no content file '" + std::string(resource) + "'");
        return false;
    }
    return Read(*text, resource);
}

// Null when the name is unknown or its "like" leads nowhere. When tile A is like tile B, the
// result is B's own recipe, so its name field says B and not A.
const TileRecipe* LookBook::Tile(const std::string& name) const
{
    auto it = _tiles.find(name);
    if (it == _tiles.end()) return nullptr;
    if (it->second.like.empty()) return &it->second;
    auto target = _tiles.find(it->second.like);
    // One step only: a tile like another that is itself like a third is a mistake in the content.
    return target == _tiles.end() || !target->second.like.empty() ? nullptr : &target->second;
}

const IconRecipe* LookBook::Icon(const std::string& name) const
{
    auto it = _icons.find(name);
    return it == _icons.end() ? nullptr : &it->second;
}

// Follows "like" for one step, as Tile does. If A is like B, B's model is returned under B's name;
// if B is itself like C, the answer is null and not B's empty model.
const Stage::BoxModel* LookBook::Model(const std::string& name) const
{
    auto like = _modelLike.find(name);
    auto it = _models.find(like == _modelLike.end() ? name : like->second);
    if (it == _models.end() || (like != _modelLike.end() && _modelLike.count(like->second))) return nullptr;
    return &it->second;
}

namespace
{
// Entries with "like" are listed as well, even when their target is missing, so a name from these
// lists can still give null from Tile or Model.
template <class Map> std::vector<std::string> Keys(const Map& map)
{
    std::vector<std::string> out;
    for (const auto& [name, value] : map)
        out.push_back(name);
    return out;
}
} // namespace

std::vector<std::string> LookBook::TileNames() const
{
    return Keys(_tiles);
}
std::vector<std::string> LookBook::IconNames() const
{
    return Keys(_icons);
}
std::vector<std::string> LookBook::ModelNames() const
{
    return Keys(_models);
}

} // namespace Render
