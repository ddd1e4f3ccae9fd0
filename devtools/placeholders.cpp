// Writes placeholder art for the UI kit and the world screens into a resource directory: the
// button sheets (coloured frames with their names, descriptors beside them, grey masks for the jpg
// sheets), the box, bubble
// and three-slice images, the bars, emblems and pointers of the HUD, the resource icons, the page
// dots, the slider, the city's town, buildings and places and the mine's tiles, mask, fog and
// brush, at the sizes the code draws them, light or dark so that the texts drawn over
// them read in their colours.
//
//   orv_placeholders <resource directory> <font file>
//
// A file that exists and was not written by this tool (real art) is never replaced. The files it
// wrote are listed in game/assets/img/ui/.placeholders and ignored by the .gitignore beside it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Alpha defaults to 255, so a colour written with three numbers is opaque and a see-through one
// must name all four. The Shape code returns four zeros for "no pixel here", and callers test the
// alpha to tell that apart from opaque black.
struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 255;
};

// Multiplies the three colour channels and keeps the alpha, so a darker border stays as opaque as
// its base. Results are cut to 0 to 255 before the cast, which lets callers pass factors above 1,
// and fractions are dropped: {58, 140, 62} at 0.55 gives 31, 77, 34.
Rgba scaled(Rgba c, double f) {
    auto ch = [f](Uint8 v) { return static_cast<Uint8>(std::clamp(v * f, 0.0, 255.0)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Linear blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b. The bytes are
// widened to int before the subtraction, so a falling channel works: 140 towards 128 at 0.75 gives
// 131. Nothing is clamped here, so t has to stay within 0 to 1 or the cast back to a byte goes out
// of range.
Rgba mixed(Rgba a, Rgba b, double t) {
    auto ch = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(x + (y - x) * t); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Relative to the resource directory, like the other path constants below. Writer puts its root in
// front, and the relative text is also what the lists of written files hold.
const fs::path UI = "game/assets/img/ui";

// Single way to the disk for the drawing functions. A save first asks claim() whether the path may
// be written, then writes a temporary file and renames it into place; finish() turns the claimed
// paths into the two lists in the UI directory. A refused save returns silently, so drawing code
// need not know whether real art took its place. It also owns the fonts that blitText() uses.
class Writer {
public:
    Writer(fs::path root, std::string fontFile) : root_(std::move(root)), fontFile_(std::move(fontFile)) {
        // If no list exists yet the stream fails at once and previous_ stays empty; files already
        // on disk then count as real art and are kept.
        std::ifstream in(root_ / UI / ".placeholders");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) previous_.insert(line);
    }

    // Whether the tool may write this file (missing, or written by it before).
    bool mayWrite(const fs::path& rel) const {
        // The comparison is by exact text in generic form with forward slashes, so a path has to
        // be spelled the same way in each run. A path holding ".." must be normalised by the
        // caller first. A deleted file is written again whether it was listed or not.
        return !fs::exists(root_ / rel) || previous_.count(rel.generic_string()) != 0;
    }

    void savePng(SDL_Surface* s, const fs::path& rel) { save(s, rel, false); }
    void saveJpg(SDL_Surface* s, const fs::path& rel) { save(s, rel, true); }

    void saveText(const std::string& text, const fs::path& rel) {
        if (!claim(rel)) return;
        const fs::path tmp = tempOf(rel);
        // The stream is a temporary object that is destroyed at the end of the statement, which
        // flushes and closes the file before commit() renames it.
        std::ofstream(tmp, std::ios::binary) << text;
        commit(tmp, rel);
    }

    // Opens a size at its first use and keeps it, because blitText() asks for many sizes in a row
    // for each label. The returned font belongs to the Writer and stays valid until finish();
    // callers must not close it. A font that cannot be opened throws, which ends the run in
    // main().
    TTF_Font* font(int px) {
        for (auto& [size, f] : fonts_)
            if (size == px) return f;
        TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
        if (!f) throw std::runtime_error(std::string("cannot open font: ") + TTF_GetError());
        fonts_.emplace_back(px, f);
        return f;
    }

    // Call it once, after the last save: it records what was claimed in this run and closes the
    // fonts. The list is replaced and not extended, so a path that is no longer claimed drops out
    // of it.
    void finish() {
        std::ostringstream list, ignore;
        ignore << "# Placeholder art written by orv_placeholders at build time.\n/.gitignore\n/.placeholders\n";
        for (const auto& rel : written_) {
            list << rel << "\n";
            const std::string inUi = fs::path(rel).lexically_relative(UI).generic_string();
            // Only files below the UI directory can be named in the ignore file that lies there.
            // "game/assets/img/ui/buttons/arrow.jpg" becomes "/buttons/arrow.jpg", the leading
            // slash tying it to that directory. An effect image becomes "../effect/..." and is
            // left out here, though .placeholders still lists it.
            if (inUi.rfind("..", 0) != 0) ignore << "/" << inUi << "\n";
        }
        writeRaw(list.str(), UI / ".placeholders");
        writeRaw(ignore.str(), UI / ".gitignore");
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }

    int count() const { return static_cast<int>(written_.size()); }

private:
    // Gate in front of both save paths. The path is recorded and its directory made only after
    // permission, so real art is never entered in the list, which would allow its replacement in
    // the next run.
    bool claim(const fs::path& rel) {
        if (!mayWrite(rel)) return false;
        fs::create_directories((root_ / rel).parent_path());
        written_.insert(rel.generic_string());
        return true;
    }
    // The temporary file lies beside its target, so the rename stays within one file system, and
    // the process id keeps two runs at the same time from sharing a name.
    fs::path tempOf(const fs::path& rel) const {
        return root_ / (rel.generic_string() + ".tmp" + std::to_string(static_cast<long>(::getpid())));
    }
    // Renaming replaces an existing target in one step: a reader finds the old file or the
    // complete new one, not a half-written image. A failure throws.
    void commit(const fs::path& tmp, const fs::path& rel) { fs::rename(tmp, root_ / rel); }
    // Encodes the surface but does not take it over; the caller still frees it. The process id
    // goes in front of the name here, as in ".tmp123_arrow.jpg", unlike tempOf(), which appends
    // it.
    void save(SDL_Surface* s, const fs::path& rel, bool jpg) {
        if (!claim(rel)) return;
        // The extension picks the encoder; the temporary name keeps it.
        const fs::path tmp = root_ / (rel.parent_path() / (".tmp" + std::to_string(static_cast<long>(::getpid())) + "_" +
                                                          rel.filename().string()));
        // The last argument of the jpg call is the quality, on a scale up to 100. Both calls
        // return 0 on success.
        const int rc = jpg ? IMG_SaveJPG(s, tmp.c_str(), 92) : IMG_SavePNG(s, tmp.c_str());
        if (rc != 0) throw std::runtime_error("cannot write " + rel.generic_string() + ": " + IMG_GetError());
        commit(tmp, rel);
    }
    // Writes without claim(), for the tool's own two lists: they are replaced in each run and do
    // not list themselves as art.
    void writeRaw(const std::string& text, const fs::path& rel) {
        fs::create_directories((root_ / rel).parent_path());
        const fs::path tmp = tempOf(rel);
        std::ofstream(tmp, std::ios::binary) << text;
        commit(tmp, rel);
    }

    fs::path root_;
    std::string fontFile_;
    // What earlier runs wrote, read once in the constructor and not changed afterwards. Together
    // with the file's existence it decides every permission.
    std::set<std::string> previous_;
    // A set, so the lists come out sorted and without repeats, and do not change when the drawing
    // functions are called in another order.
    std::set<std::string> written_;
    // Pairs of pixel size and open font. The Writer owns the fonts and closes them in finish(),
    // which has to happen before TTF_Quit() in main().
    std::vector<std::pair<int, TTF_Font*>> fonts_;
};

// Gives a fully transparent surface that the caller frees with SDL_FreeSurface. Sizes below 1 are
// raised to 1. The RGBA32 format means the bytes lie as r, g, b, a in memory on any machine, and
// putPixel() and speckle() rely on that when they write the bytes directly.
SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return s;
}

// Replaces the pixel, alpha included, without blending. Points outside the surface are ignored, so
// drawing loops may run over an edge. Rows are found through the pitch, since a row may be longer
// than its width times four.
void putPixel(SDL_Surface* s, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

// A rounded rectangle with an outline band: the colour of a point, transparent outside.
struct Shape {
    // The edges are positions in the shape's own plane and not pixel counts, so an edge may fall
    // between pixels. The radius must not exceed half the shorter side; at exactly half, as in a
    // 10 by 10 shape with radius 5, the result is a circle. The band is the outline's thickness,
    // measured inwards.
    double x0, y0, x1, y1, radius, band;
    Rgba border, interior;
    bool transparentInterior = false;

    // Distance of (x, y) inside the shape from its edge; negative outside.
    double inset(double x, double y) const {
        const double r = radius;
        // The nearest point of the rectangle that is left after taking the radius off all sides.
        // In a corner this is the centre of the corner's circle. The clamp needs x0 + r <= x1 - r
        // and the same for y, which is why the radius is limited.
        const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        const double dx = x - cx, dy = y - cy;
        const bool inCorner = (x < x0 + r || x > x1 - r) && (y < y0 + r || y > y1 - r);
        // In a corner the edge is the circle, elsewhere the nearest straight side. For a 100 by
        // 100 shape at the origin with radius 20, the point (5, 5) lies 21.2 from the centre (20,
        // 20), so its inset is -1.2 and it is outside, while (5, 50) has an inset of 5.
        if (inCorner) return r - std::sqrt(dx * dx + dy * dy);
        return std::min({x - x0, x1 - x, y - y0, y1 - y});
    }
    // Adding 0.5 samples the middle of the pixel, which keeps the left and right sides of a shape
    // alike. The tests go from outside inwards: no pixel, outline, then the interior, which may
    // itself be transparent.
    Rgba at(double x, double y) const {
        const double d = inset(x + 0.5, y + 0.5);
        if (d < 0) return {0, 0, 0, 0};
        if (d < band) return border;
        if (transparentInterior) return {0, 0, 0, 0};
        return interior;
    }
};

// A piece of a shape: the w x h pixels of the shape's plane starting at (ox, oy).
SDL_Surface* piece(const Shape& shape, int w, int h, double ox, double oy) {
    // Images cut from the same plane meet without a seam, because a pixel's colour depends only on
    // its place in the plane. The caller frees the surface.
    SDL_Surface* s = newSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putPixel(s, x, y, shape.at(ox + x, oy + y));
    return s;
}

void blitText(Writer& out, SDL_Surface* target, const std::string& text, SDL_Rect box, Rgba color, int maxPx = 16,
              bool centred = true) {
    // Looks for the largest font that fits, going down one pixel at a time from the smaller of
    // maxPx and the box height. The text wraps at the box width, so a smaller size can fit both by
    // shorter lines and by fewer of them. Boxes too small to hold anything are skipped, and a box
    // 5 high draws nothing because the search ends at 6.
    if (text.empty() || box.w <= 4 || box.h <= 4) return;
    for (int px = std::min(maxPx, box.h); px >= 6; --px) {
        TTF_Font* f = out.font(px);
        SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a},
                                                        static_cast<Uint32>(box.w));
        // A size that cannot be rendered is passed over and the next smaller one is tried; a
        // missing label does not end the run.
        if (!t) continue;
        // At 6 pixels the text is drawn even if it is still too large. The copy then starts at its
        // top-left and is cut to the box, so the beginning of the label survives.
        if ((t->w <= box.w && t->h <= box.h) || px == 6) {
            // With blending the soft edges of the letters mix with the frame below; a plain copy
            // would put the text's transparent surroundings over it.
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            const int w = std::min(t->w, box.w), h = std::min(t->h, box.h);
            SDL_Rect dst{centred ? box.x + (box.w - w) / 2 : box.x, centred ? box.y + (box.h - h) / 2 : box.y, w, h};
            SDL_Rect src{0, 0, dst.w, dst.h};
            SDL_BlitSurface(t, &src, target, &dst);
            SDL_FreeSurface(t);
            return;
        }
        SDL_FreeSurface(t);
    }
}

// ---- button sheets ----

struct Frame {
    // Key of the frame in the sheet's descriptor. It also chooses the look: variantColor()
    // searches it for a colour word and stateColor() reads its last part, so renaming a frame can
    // change its colour.
    std::string name;
    int w, h;
    std::string glyph = "";  // drawn instead of the name (icons)
};

// The first key of the table found anywhere in the name wins, so the order of the table matters.
// "small/grey/off" contains both "grey" and "all" and turns grey because that entry comes first;
// "card.impact.fireball" takes "fire" for the same reason.
Rgba variantColor(const std::string& name) {
    static const std::vector<std::pair<std::string, Rgba>> table = {
        {"green", {58, 140, 62}},  {"red", {168, 52, 46}},  {"blue", {48, 92, 170}},   {"gold", {196, 150, 36}},
        {"grey", {118, 118, 118}}, {"fire", {196, 80, 30}}, {"water", {40, 110, 190}}, {"earth", {120, 90, 40}},
        {"air", {120, 170, 190}},  {"all", {130, 100, 150}}, {"mana", {60, 80, 180}},  {"deck", {110, 80, 50}},
    };
    for (const auto& [key, c] : table)
        if (name.find(key) != std::string::npos) return c;
    // Any other name: a colour of its own from its hash.
    const std::size_t h = std::hash<std::string>{}(name.substr(0, name.find('/')));
    // Three digits of the hash in base 110 (12100 is 110 times 110) give the channels, each from
    // 70 to 179, so white text stays readable and the colour is neither black nor glaring. The
    // hash covers the name up to its first slash, which gives the states of one button the same
    // base colour. Its values depend on the standard library in use.
    return {static_cast<Uint8>(70 + h % 110), static_cast<Uint8>(70 + (h / 110) % 110), static_cast<Uint8>(70 + (h / 12100) % 110)};
}

Rgba stateColor(Rgba base, const std::string& name) {
    auto has = [&](const char* s) {
        // The slash makes the match cover a whole last part: "mana_on/active" does not count as
        // "on". The comparison with the bare word serves the names without a prefix, such as those
        // of the settings sheet.
        const std::string tail = "/" + std::string(s);
        return name == s || (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
    };
    // The states exclude each other, since only the last part of the name counts. Pressed darkens,
    // off and inactive move three quarters of the way to grey, on moves towards yellow; "active"
    // and names without a state keep the base colour.
    if (has("pressed")) return scaled(base, 0.7);
    if (has("off") || has("inactive")) return mixed(base, Rgba{128, 128, 128}, 0.75);
    if (has("on")) return mixed(base, Rgba{255, 230, 120}, 0.45);
    return base;
}

// Works in two passes: first the frames are laid out in rows to learn the sheet's size, then they
// are drawn at those places and entered in the descriptor. Image, mask and descriptor are saved
// separately, so each is kept or replaced by the rule of the Writer on its own.
void writeSheet(Writer& out, const std::string& type, const std::string& imageType, const std::vector<Frame>& frames) {
    const int maxWidth = 1024, gap = 2;
    struct Placed {
        Frame f;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const auto& f : frames) {
        // The test for x > 0 lets a frame wider than the limit stand alone at the start of a row.
        // In the arrow sheet each frame takes 86 + 2, so eleven end at 966; the twelfth would
        // reach 1054 and starts a new row at y = 84 + 2 = 86.
        if (x > 0 && x + f.w > maxWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({f, x, y});
        x += f.w + gap;
        // The widest row without its trailing gap. Both sizes go into the descriptor, so they must
        // be those of the saved image.
        width = std::max(width, x - gap);
        rowHeight = std::max(rowHeight, f.h);
    }
    const int height = y + rowHeight;
    const bool jpg = imageType == "jpg";

    SDL_Surface* sheet = newSurface(width, height);
    SDL_Surface* mask = jpg ? newSurface(width, height) : nullptr;
    // The gaps between the frames stay black in the mask, which keeps them hidden like the corners
    // outside a frame's outline.
    if (jpg) SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 255));
    nlohmann::json list = nlohmann::json::array(), index = nlohmann::json::object();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& p = placed[i];
        const Rgba base = stateColor(variantColor(p.f.name), p.f.name);
        // The radius follows the shorter side, so small and large buttons look alike: 86 by 84
        // gives 15.12. The border is the state colour darkened, so it changes together with the
        // state.
        Shape shape{0, 0, double(p.f.w), double(p.f.h), std::min(p.f.w, p.f.h) * 0.18, 3, scaled(base, 0.55), base};
        for (int py = 0; py < p.f.h; ++py)
            for (int px = 0; px < p.f.w; ++px) {
                Rgba c = shape.at(px, py);
                if (jpg) {
                    // A jpg holds no alpha, so the mask carries it as black or white, and the
                    // transparent corner becomes opaque black in the sheet. The mask has to be set
                    // before the colour is replaced, because it reads the original alpha.
                    putPixel(mask, p.x + px, p.y + py, c.a ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
                    if (!c.a) c = {0, 0, 0, 255};
                }
                putPixel(sheet, p.x + px, p.y + py, c);
            }
        // A glyph large in the middle, or the name small in the top-left corner: labels drawn
        // over the frame stay readable.
        if (!p.f.glyph.empty())
            blitText(out, sheet, p.f.glyph, SDL_Rect{p.x + 4, p.y + 4, p.f.w - 8, p.f.h - 8}, Rgba{255, 255, 255, 235},
                     std::min(p.f.w, p.f.h) * 2 / 3);
        else
            blitText(out, sheet, p.f.name, SDL_Rect{p.x + 4, p.y + 2, p.f.w - 8, std::min(p.f.h - 4, 9)},
                     Rgba{255, 255, 255, 150}, 8, false);
        list.push_back({{"x", p.x}, {"y", p.y}, {"width", p.f.w}, {"height", p.f.h}});
        // Frame numbers count from 1 and follow the order of the rectangles in the list. A name
        // used twice in one sheet would keep only its later number.
        index[p.f.name] = static_cast<int>(i + 1);
    }
    const fs::path dir = UI / "buttons";
    if (jpg) {
        out.saveJpg(sheet, dir / (type + ".jpg"));
        out.saveJpg(mask, dir / (type + "_mask.jpg"));
        SDL_FreeSurface(mask);
    } else {
        out.savePng(sheet, dir / (type + ".png"));
    }
    SDL_FreeSurface(sheet);
    const nlohmann::json descriptor = {
        {"sheet", {{"frames", list}, {"sheetContentWidth", width}, {"sheetContentHeight", height}}},
        {"frameIndex", index},
    };
    out.saveText(descriptor.dump(1) + "\n", dir / (type + ".json"));
}

// The prefix is joined to the state as it stands, so it has to bring its own final slash; an empty
// prefix gives bare state names.
void addStates(std::vector<Frame>& frames, const std::string& prefix, std::initializer_list<const char*> states, int w, int h) {
    for (const char* s : states) frames.push_back({prefix + s, w, h});
}

// Each block builds the frame list of one sheet. The names are the lookup keys in the descriptor,
// so they and the sizes have to stay in step with whatever uses the sheets, while the order of
// frames may change as long as lookups go by name.
void writeButtonSheets(Writer& out) {
    {
        std::vector<Frame> f;
        for (const char* dir : {"left", "right"}) {
            const int h = std::string(dir) == "left" ? 84 : 80;
            for (const char* color : {"blue", "green", "red"})
                addStates(f, std::string(dir) + "/" + color + "/", {"active", "pressed"}, 86, h);
            f.push_back({std::string(dir) + "/inactive", 86, h});
        }
        writeSheet(out, "arrow", "jpg", f);
    }
    {
        struct IconSize {
            const char* name;
            int w, h;
        };
        const IconSize icons[] = {{"close", 64, 64},        {"close_overlay", 76, 78},     {"popup_close_dark", 48, 48},
                                  {"popup_close_bright", 48, 48}, {"popup_close_flat", 34, 34}, {"info", 60, 62},
                                  {"buy_more", 36, 36},     {"remove", 32, 32},            {"arrow", 38, 90},
                                  {"arrow_vivid", 56, 106}, {"edit", 64, 64},              {"check", 64, 64},
                                  {"feedback", 60, 62},     {"questionmark", 60, 62},      {"settings", 60, 62},
                                  {"dropdown", 64, 64},     {"add", 80, 80},               {"delete", 86, 86},
                                  {"home", 64, 64}};
        std::vector<Frame> f;
        // What each icon shows instead of its frame name.
        const std::map<std::string, std::string> glyphs = {
            {"close", "X"},     {"close_overlay", "X"}, {"popup_close_dark", "X"}, {"popup_close_bright", "X"},
            {"popup_close_flat", "X"}, {"info", "i"},   {"buy_more", "+"},         {"remove", "-"},
            {"arrow", "<"},     {"arrow_vivid", ">"},   {"edit", "E"},             {"check", "V"},
            {"feedback", "!"},  {"questionmark", "?"},  {"settings", "S"},         {"dropdown", "v"},
            {"add", "+"},       {"delete", "-"},        {"home", "H"}};
        // glyphs.at() throws for a name without an entry, so an icon added to the size table needs
        // a glyph as well; otherwise the run ends with an error in main().
        for (const auto& i : icons)
            for (const char* state : {"active", "pressed"})
                f.push_back({std::string(i.name) + "/" + state, i.w, i.h, glyphs.at(i.name)});
        writeSheet(out, "icon", "jpg", f);
    }
    {
        std::vector<Frame> f;
        for (const char* t : {"campaign", "cardupgrade", "deckbuilding", "home", "library", "mine", "pvp", "shop"}) {
            const std::string type = t;
            const int side = (type == "campaign" || type == "home" || type == "pvp" || type == "shop") ? 140 : 98;
            addStates(f, type + "/", {"active", "on"}, side, side);
        }
        writeSheet(out, "main", "png", f);
    }
    {
        std::vector<Frame> f;
        for (const char* t : {"cardupgrade", "decks", "library", "mine", "shop"})
            addStates(f, std::string(t) + "/", {"active", "off", "on", "pressed"}, 98, 98);
        writeSheet(out, "navigation", "jpg", f);
    }
    {
        std::vector<Frame> f;
        addStates(f, "add/", {"active", "pressed"}, 80, 80);
        addStates(f, "delete/", {"active", "pressed"}, 86, 86);
        addStates(f, "edit/", {"active", "pressed"}, 86, 86);
        addStates(f, "mana/", {"active", "pressed"}, 54, 54);
        addStates(f, "mana_on/", {"active", "pressed"}, 54, 54);
        writeSheet(out, "round", "png", f);
    }
    {
        std::vector<Frame> f;
        // The empty prefix gives the names "active", "pressed", "on" and "off", which stateColor()
        // recognises as whole names. With neither a colour word nor a slash, each of them is
        // hashed on its own.
        addStates(f, "", {"active", "pressed", "on", "off"}, 76, 76);
        for (const char* i : {"account", "friendly_matches", "help", "legal", "new_account", "notifications", "privacy_policy", "sound"})
            f.push_back({i, 76, 76});
        writeSheet(out, "settings", "png", f);
    }
    {
        std::vector<Frame> f;
        for (const char* sub : {"all", "air", "earth", "fire", "water"})
            for (const char* pos : {"on", "off"})
                addStates(f, std::string("filter/") + sub + "/" + pos + "/", {"active", "pressed"}, 54, 54);
        writeSheet(out, "switch", "jpg", f);
    }
    {
        std::vector<Frame> f;
        for (const char* color : {"blue", "gold", "green", "red"})
            addStates(f, std::string("middle/") + color + "/", {"active", "off", "on", "pressed"}, 258, 76);
        for (const char* color : {"green", "grey"})
            addStates(f, std::string("small/") + color + "/", {"active", "off", "on", "pressed"}, 100, 52);
        addStates(f, "deck/", {"active", "pressed"}, 144, 28);
        writeSheet(out, "text", "jpg", f);
    }
}

// ---- boxes, bubble, three-slice frames, resource icons ----

void writeNineSlice(Writer& out, const fs::path& dir, const Shape& shape, int cw, int ch, int refW, int refH, bool withFill) {
    // Cuts one piece out of the reference shape and saves it; the four numbers are the piece's
    // size and its top-left in the shape's plane.
    auto save = [&](const char* file, int w, int h, double ox, double oy) {
        SDL_Surface* s = piece(shape, w, h, ox, oy);
        out.savePng(s, dir / file);
        SDL_FreeSurface(s);
    };
    // The corners come from the four ends of the reference plane. With corners of 32 the plane is
    // 128 wide, so the right-hand ones start at 96.
    save("corner_top_left.png", cw, ch, 0, 0);
    save("corner_top_right.png", cw, ch, refW - cw, 0);
    save("corner_bottom_left.png", cw, ch, 0, refH - ch);
    save("corner_bottom_right.png", cw, ch, refW - cw, refH - ch);
    // Borders and fill are 16 pixel strips from the middle of the plane, where the outline is
    // straight. They therefore look the same along their whole length and can be repeated or
    // stretched between the corners. The plane must be wide enough that its middle lies clear of
    // the rounding.
    const int mid = 16;
    save("border_top.png", mid, ch, refW / 2.0, 0);
    save("border_bottom.png", mid, ch, refW / 2.0, refH - ch);
    save("border_left.png", cw, mid, 0, refH / 2.0);
    save("border_right.png", cw, mid, refW - cw, refH / 2.0);
    if (withFill) save("fill.png", mid, mid, refW / 2.0, refH / 2.0);
}

void writeBoxes(Writer& out) {
    struct Box {
        const char* type;
        int cw, ch;
        Rgba border, interior;
        bool transparentInterior;
        bool fill;
    };
    // Columns: name, corner width and height, border, interior, whether the inside is left
    // transparent, and whether a fill image is written. In "orangeDark" the interior colour is not
    // used, because only the outline is drawn.
    const Box boxes[] = {
        {"bright", 32, 32, {150, 110, 60}, {0xf9, 0xf3, 0xe9}, false, false},
        {"dark", 32, 32, {70, 70, 70, 230}, {0, 0, 0, 204}, false, false},
        {"orangeBright", 20, 20, {196, 118, 40}, {0xe8, 0xd2, 0xab}, false, false},
        {"orangeDark", 20, 20, {150, 70, 20}, {0, 0, 0, 0}, true, false},
        {"papyrusRepeat", 87, 88, {140, 100, 50}, {232, 210, 160}, false, true},
    };
    for (const auto& b : boxes) {
        // Four corner sizes make a plane whose middle strip lies clear of both corners. Only the
        // cut pieces are saved, so the figure does not show in the output beyond that.
        const int refW = 4 * b.cw, refH = 4 * b.ch;
        const double band = std::max(4.0, b.cw * 0.2);
        // Two pixels around the outline stay transparent. The rounding has to end inside the
        // corner image: with a corner of 32 the radius is 19.2 and, counted from the margin, ends
        // at 21.2. A rounding that ran on into the border strips would show a break at the joint.
        Shape shape{2, 2, refW - 2.0, refH - 2.0, std::min(b.cw, b.ch) * 0.6, band, b.border, b.interior, b.transparentInterior};
        writeNineSlice(out, UI / "box" / b.type, shape, b.cw, b.ch, refW, refH, b.fill);
    }

    // The bubble: its visible edge 16 in from the sides, at the top, and 40 above the bottom.
    {
        // The pieces must contain the bubble's whole rounding. The bottom corners cover y from 236
        // to 300, the visible edge lies at 260 and the curve begins at 246, which leaves the
        // lowest 40 rows transparent. At the top, a height of 16 is enough for the radius of 14.
        const int refW = 400, refH = 300;
        Shape shape{16, 0, refW - 16.0, refH - 40.0, 14, 3, {90, 80, 70}, {0xf9, 0xf3, 0xe9}};
        const fs::path dir = UI / "bubble";
        auto save = [&](const char* file, int w, int h, double ox, double oy) {
            SDL_Surface* s = piece(shape, w, h, ox, oy);
            out.savePng(s, dir / file);
            SDL_FreeSurface(s);
        };
        save("corner_top_left.png", 64, 16, 0, 0);
        save("corner_top_right.png", 64, 16, refW - 64, 0);
        save("corner_bottom_left.png", 64, 64, 0, refH - 64);
        save("corner_bottom_right.png", 64, 64, refW - 64, refH - 64);
        save("border_top.png", 16, 16, refW / 2.0, 0);
        save("border_bottom.png", 16, 64, refW / 2.0, refH - 64);
        save("border_left.png", 64, 16, 0, refH / 2.0);
        save("border_right.png", 64, 16, refW - 64, refH / 2.0);
        // The pointer: its tip at the top, its base along the bottom edge.
        SDL_Surface* p = newSurface(73, 37);
        for (int y = 0; y < 37; ++y) {
            // Half the width of the pointer in this row, growing evenly from about 2.3 at the tip
            // to 23.6 at the base. The 2 keeps the tip from vanishing. The outline is measured
            // sideways only, so the base has none and can run into the bubble's interior.
            const double half = 36.5 * (y + 0.5) / 37.0 * 0.6 + 2;
            for (int x = 0; x < 73; ++x) {
                const double d = half - std::fabs(x + 0.5 - 36.5);
                if (d < 0) continue;
                putPixel(p, x, y, d < 3 ? Rgba{90, 80, 70} : Rgba{0xf9, 0xf3, 0xe9});
            }
        }
        out.savePng(p, dir / "pointer.png");
        SDL_FreeSurface(p);
    }

    // Three-slice frames: end caps ("left.png") and, for the title banner, a middle.
    {
        struct Cap {
            const char* type;
            int cw, h;
            Rgba border, interior;
            bool fill;
        };
        // The input line's frame: a light inside, so that the black typed text reads on it.
        const Cap caps[] = {{"brownDiamond", 37, 37, {150, 100, 45}, {0xf9, 0xf3, 0xe9}, true},
                            {"titleBanner", 109, 80, {120, 40, 30}, {190, 60, 45}, true}};
        for (const auto& c : caps) {
            const int refW = 4 * c.cw;
            // Rounded ends whose curve fits in the cap: at a height of 80 the radius is 36, well
            // inside the 109 pixel cap. Only the left cap is saved; the shape is symmetric, so its
            // mirror image is the right one.
            Shape shape{1, 1, refW - 1.0, c.h - 1.0, c.h * 0.45, 3, c.border, c.interior};
            const fs::path dir = UI / "3sliced" / c.type;
            SDL_Surface* left = piece(shape, c.cw, c.h, 0, 0);
            out.savePng(left, dir / "left.png");
            SDL_FreeSurface(left);
            if (c.fill) {
                SDL_Surface* fill = piece(shape, 16, c.h, refW / 2.0, 0);
                out.savePng(fill, dir / "fill.png");
                SDL_FreeSurface(fill);
            }
        }
    }

    // Bars with numbers over them (beige or white text with a black outline): dark backgrounds, a
    // coloured fill, the level emblem, the resource bar and the rating icon.
    {
        struct Bar {
            const char* file;
            int w, h;
            Rgba border, interior;
            const char* label;
        };
        const Bar bars[] = {
            {"account/xp/background.png", 249, 33, {25, 18, 12}, {60, 45, 35}, nullptr},
            {"account/xp/fill.png", 249, 33, {30, 60, 120}, {60, 110, 190}, nullptr},
            {"account/xp/wappen.png", 62, 61, {200, 160, 60}, {120, 40, 30}, nullptr},
            {"progressbar/background.png", 540, 31, {25, 18, 12}, {60, 45, 35}, nullptr},
            {"progressbar/fill.png", 540, 31, {40, 100, 40}, {80, 170, 70}, nullptr},
            {"resource/bar.png", 119, 34, {25, 18, 12}, {70, 52, 40}, nullptr},
            {"resource/rating.png", 67, 77, {60, 30, 90}, {120, 70, 170}, "rating"},
        };
        for (const auto& b : bars) {
            // The largest radius that Shape::inset() allows, which gives fully round ends. For a
            // bar 33 high it is 15.5, and from above and below the curve's centre falls on the
            // same 16.5. A larger value would reverse the limits of the clamp.
            Shape shape{1, 1, b.w - 1.0, b.h - 1.0, std::min(b.w, b.h) / 2.0 - 1, 3, b.border, b.interior};
            SDL_Surface* s = piece(shape, b.w, b.h, 0, 0);
            if (b.label) blitText(out, s, b.label, SDL_Rect{4, 4, b.w - 8, b.h - 8}, Rgba{255, 255, 255, 255});
            out.savePng(s, UI / b.file);
            SDL_FreeSurface(s);
        }
        // The timer's box: white inside, the black time readable on it.
        Shape white{1, 1, 129, 29, 8, 2, {150, 150, 150}, {250, 250, 248}};
        SDL_Surface* s = piece(white, 130, 30, 0, 0);
        out.savePng(s, UI / "box" / "white.png");
        SDL_FreeSurface(s);
    }

    // The pointer of tooltips and help boxes: a wedge from the box's side (right) to a tip (left).
    {
        const int w = 17, h = 97;
        SDL_Surface* s = newSurface(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Half the height of the wedge in this column: about 1.4 at the left tip and 47 at
                // the right, out of 48.5. The outline is measured vertically, so it follows the
                // two slanted sides and leaves the right end open.
                const double half = (h / 2.0) * (x + 0.5) / w;  // the wedge widens towards the box
                const double d = half - std::fabs(y + 0.5 - h / 2.0);
                if (d < 0) continue;
                putPixel(s, x, y, d < 2 ? Rgba{190, 110, 50} : Rgba{232, 210, 160});
            }
        out.savePng(s, UI / "screenInfo" / "arrow.png");
        SDL_FreeSurface(s);
    }

    // Resource icons.
    for (const char* kind : {"gold", "premium", "earth", "fire", "water", "air"}) {
        const std::string name = kind;
        // "gold" gets a lighter tone here than the button colour of the same name, and "premium"
        // has no entry in the table, so both are set by hand. The four elements share their
        // colours with the buttons and effects.
        const Rgba base = name == "gold"      ? Rgba{214, 170, 40}
                          : name == "premium" ? Rgba{150, 60, 170}
                                              : variantColor(name);
        const int w = 54, h = 44;
        Shape shape{1, 1, w - 1.0, h - 1.0, h / 2.0 - 1, 3, scaled(base, 0.55), base};
        SDL_Surface* s = piece(shape, w, h, 0, 0);
        blitText(out, s, name, SDL_Rect{4, 4, w - 8, h - 8}, Rgba{255, 255, 255, 255});
        out.savePng(s, UI / "resource" / (name + ".png"));
        SDL_FreeSurface(s);
    }

    // Page dots: a light one for the current page, a dim one for the others.
    for (const bool active : {true, false}) {
        const Rgba interior = active ? Rgba{245, 240, 225} : Rgba{110, 110, 120};
        Shape shape{0, 0, 10, 10, 5, 1.5, scaled(interior, 0.6), interior};
        SDL_Surface* s = piece(shape, 10, 10, 0, 0);
        out.savePng(s, UI / "pageview" / (active ? "dot_active.png" : "dot_inactive.png"));
        SDL_FreeSurface(s);
    }

    // Slider: a grey track, a green fill of the same size and a round handle.
    {
        // Track and fill have the same size and outline, so the fill lies exactly over the track.
        // The handle's circle, 60 across, sits in the middle of an 88 by 84 image, so the image
        // can be placed by its centre.
        const fs::path dir = UI / "slider" / "greenGrey";
        Shape track{1, 1, 296, 29, 14, 3, Rgba{70, 70, 75}, Rgba{150, 150, 155}};
        SDL_Surface* background = piece(track, 297, 30, 0, 0);
        out.savePng(background, dir / "background.png");
        SDL_FreeSurface(background);
        Shape bar{1, 1, 296, 29, 14, 3, Rgba{40, 110, 40}, Rgba{80, 180, 70}};
        SDL_Surface* fill = piece(bar, 297, 30, 0, 0);
        out.savePng(fill, dir / "fill.png");
        SDL_FreeSurface(fill);
        Shape knob{14, 12, 74, 72, 30, 4, Rgba{90, 60, 30}, Rgba{230, 190, 110}};
        SDL_Surface* handle = piece(knob, 88, 84, 0, 0);
        out.savePng(handle, dir / "handle.png");
        SDL_FreeSurface(handle);
    }
}

// ---- effect sheets, masks and particle files ----

const fs::path EFFECT = "game/assets/img/effect";

struct EffectSheet {
    // The part after the last dot becomes the caption, a colour word anywhere in the name sets the
    // colour, and the ending "_multiply" turns the surroundings of a jpg sheet white.
    std::string name;  // dotted, below the effect images
    int frames;
    int size = 64;     // frame width and height in points (pixels)
    bool jpg = false;  // a jpg sheet with its grey "_mask.jpg"
    int height = 0;    // a frame height other than `size`: an oval instead of a disc
};

// Only the dotted name is changed to a path; the suffix is added afterwards, so the dot of its
// extension stays. "card.aura" with ".png" gives "card/aura.png" below the effect directory.
fs::path effectPath(const std::string& dotted, const std::string& suffix) {
    std::string p = dotted;
    std::replace(p.begin(), p.end(), '.', '/');
    return EFFECT / (p + suffix);
}

nlohmann::json effectDescriptor(int frames, int size, int columns, int width, int height, int frameHeight = 0) {
    // Frames are listed row by row from the left, which has to match the way the sheets are
    // painted. With 16 columns of 64, the frame at position 17 lies at (64, 64). Zero for the
    // frame height means square frames. The name index stays empty because these frames have no
    // names.
    const int fh = frameHeight ? frameHeight : size;
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < frames; ++i)
        list.push_back({{"x", (i % columns) * size}, {"y", (i / columns) * fh}, {"width", size}, {"height", fh}});
    return {{"sheet", {{"frames", list}, {"sheetContentWidth", width}, {"sheetContentHeight", height}}},
            {"frameIndex", nlohmann::json::object()}};
}

// Frames of a coloured disc with a dot running round it, numbered, so that a screenshot shows the
// sheet's name and the frame that plays. A jpg sheet is opaque (black around the disc) and gets a
// grey mask that is white over the disc.
void writeEffectSheet(Writer& out, const EffectSheet& e) {
    const int fh = e.height ? e.height : e.size;
    // As many frames side by side as fit into 1024 pixels, or 2048 for sheets with a height of
    // their own. 37 frames of 64 give 16 columns and, rounded up, 3 rows: 1024 by 192. At least
    // one column is kept even if a frame is wider than the limit.
    const int columns = std::max(1, std::min(e.frames, (e.height ? 2048 : 1024) / e.size));
    const int rows = (e.frames + columns - 1) / columns;
    const int width = columns * e.size, height = rows * fh;
    const Rgba base = variantColor(e.name);
    SDL_Surface* sheet = newSurface(width, height);
    SDL_Surface* mask = e.jpg ? newSurface(width, height) : nullptr;
    if (e.jpg) {
        // Black around the disc; white for a sheet drawn with "multiply", which leaves white unchanged.
        const Uint8 around = e.name.ends_with("_multiply") ? 255 : 0;
        SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, around, around, around, 255));
        SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 255));
    }
    // Distances count in the frame's width: an oval frame is the disc stretched to its height.
    const double r = e.size * 0.42, c = e.size / 2.0, stretch = double(fh) / e.size;
    for (int i = 0; i < e.frames; ++i) {
        const int fx = (i % columns) * e.size, fy = (i / columns) * fh;
        // Each frame turns the dot by an equal part of the full circle, so the step from the last
        // frame to the first is as large as the others and a loop shows no jump. Frame 1 has it at
        // the right, and it moves clockwise because y grows downwards.
        const double a = 2 * M_PI * i / std::max(1, e.frames);
        const double dx = c + std::cos(a) * r * 0.7, dy = c + std::sin(a) * r * 0.7;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < e.size; ++x) {
                // Dividing by the stretch takes an oval frame back to the circle, so one formula
                // serves both. In a frame 316 by 416 the stretch is about 1.32, and the lowest row
                // comes out near 316.
                const double d = std::hypot(x + 0.5 - c, (y + 0.5) / stretch - c);
                if (d > r) continue;
                // A darker rim of 3 pixels, then a slight lightening that grows to a quarter of
                // the way to white at the centre. The dot is painted after it and so covers it.
                Rgba col = d > r - 3 ? scaled(base, 0.6) : mixed(base, Rgba{255, 255, 255}, 0.25 * (1 - d / r));
                if (std::hypot(x + 0.5 - dx, (y + 0.5) / stretch - dy) < e.size * 0.09) col = Rgba{255, 255, 255};
                col.a = e.jpg ? 255 : 220;
                putPixel(sheet, fx + x, fy + y, col);
                // The mask covers the disc alone. Pixels outside it keep the black that the mask
                // was filled with, so captions do not change it.
                if (mask) putPixel(mask, fx + x, fy + y, Rgba{255, 255, 255, 255});
            }
        blitText(out, sheet, std::to_string(i + 1), SDL_Rect{fx + 4, fy + fh / 2 - 10, e.size - 8, 20}, Rgba{255, 255, 255, 230}, 14);
    }
    // Without a dot in the name, rfind gives npos and adding 1 wraps to 0, so the whole name is
    // used. The caption may run across the first three frames, because one frame is often too
    // narrow for it.
    std::string label = e.name.substr(e.name.rfind('.') + 1);
    blitText(out, sheet, label, SDL_Rect{2, 2, std::min(width, e.size * 3) - 4, 14}, Rgba{255, 255, 255, 230}, 11, false);
    if (e.jpg) {
        out.saveJpg(sheet, effectPath(e.name, ".jpg"));
        out.saveJpg(mask, effectPath(e.name, "_mask.jpg"));
        SDL_FreeSurface(mask);
    } else {
        out.savePng(sheet, effectPath(e.name, ".png"));
    }
    SDL_FreeSurface(sheet);
    // The descriptor computes the frame places again from the column count and the frame size, so
    // it must get the same values that the painting loop used.
    out.saveText(effectDescriptor(e.frames, e.size, columns, width, height, e.height).dump() + "\n", effectPath(e.name, ".json"));
}

// The combat background's fire, drawn added to the scene at scale 5 across the screen: a dim band
// of flame tongues that flicker from frame to frame, without captions, so that it warms what lies
// under it and covers nothing.
void writeFireSheet(Writer& out) {
    const int fw = 288, fh = 96, frames = 25, columns = 3, rows = (frames + columns - 1) / columns;
    const int width = fw * columns, height = fh * rows;
    SDL_Surface* sheet = newSurface(width, height);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < frames; ++i) {
        const int fx = (i % columns) * fw, fy = (i / columns) * fh;
        list.push_back({{"x", fx}, {"y", fy}, {"width", fw}, {"height", fh}});
        // The phase goes through exactly one turn over the 25 frames and enters both waves as a
        // whole multiple, so the animation closes without a jump.
        const double phase = 2 * M_PI * i / frames;
        for (int x = 0; x < fw; ++x) {
            const double u = (x + 0.5) / fw;
            // Tongue tips between 15 and 45 % of the height, fading towards the frame's sides.
            const double tip = fh * (0.3 + 0.15 * std::sin(u * 9 * M_PI + phase) * std::cos(u * 4 * M_PI - phase));
            // Brightness rises from the sides inwards and is full at a sixth of the width, 48 of
            // 288 pixels.
            const double side = std::min(1.0, std::min(u, 1 - u) * 6);
            for (int y = 0; y < fh; ++y) {
                // Zero above the tongue's tip, then rising over a quarter of the height (24
                // pixels) and full from there down to the bottom of the frame. The side fade
                // multiplies in, and the colour and the alpha below both follow the product.
                const double t = std::clamp((y + 0.5 - tip) / (fh * 0.25), 0.0, 1.0) * side;
                if (t <= 0) continue;
                putPixel(sheet, fx + x, fy + y,
                         Rgba{static_cast<Uint8>(110 * t), static_cast<Uint8>(40 * t), 0, static_cast<Uint8>(120 * t)});
            }
        }
    }
    out.savePng(sheet, effectPath("combat.background.fireanimation", ".png"));
    SDL_FreeSurface(sheet);
    const nlohmann::json descriptor = {{"sheet", {{"frames", list}, {"sheetContentWidth", width}, {"sheetContentHeight", height}}},
                                       {"frameIndex", nlohmann::json::object()}};
    out.saveText(descriptor.dump() + "\n", effectPath("combat.background.fireanimation", ".json"));
}

// An animated mask sheet "<name>_mask": frame k shows a white area that grows with k (frame 1 the
// smallest), with its own descriptor.
void writeMaskSheet(Writer& out, const std::string& name, int frames, int size) {
    const int columns = std::max(1, std::min(frames, 1024 / size));
    const int rows = (frames + columns - 1) / columns;
    const int width = columns * size, height = rows * size;
    SDL_Surface* mask = newSurface(width, height);
    SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 255));
    for (int i = 0; i < frames; ++i) {
        const int fx = (i % columns) * size, fy = (i / columns) * size;
        // The radius goes from 15 % to the whole of half the frame: with a size of 48 and 19
        // frames, from 3.6 to 24. The largest circle touches the sides but leaves the corners
        // black. A single frame is shown at full size, which also avoids dividing by zero.
        const double r = size * 0.5 * (frames > 1 ? 0.15 + 0.85 * i / (frames - 1) : 1);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) <= r) putPixel(mask, fx + x, fy + y, Rgba{255, 255, 255, 255});
    }
    out.saveJpg(mask, effectPath(name, "_mask.jpg"));
    SDL_FreeSurface(mask);
    out.saveText(effectDescriptor(frames, size, columns, width, height).dump() + "\n", effectPath(name, "_mask.json"));
}

// The name may contain slashes; the Writer makes the directories on the way.
void writeParticleFile(Writer& out, const std::string& name, nlohmann::json params) {
    out.saveText(params.dump(1) + "\n", EFFECT / "particle" / (name + ".json"));
}

// Builds a complete parameter set from the few values that differ between the effects. Spreads are
// 30 % of their value and particles shrink to 30 % of their size. The colour stays the same
// through a particle's life while its alpha goes from 1 to 0, so particles fade out and do not
// disappear abruptly. Channels are converted from bytes to 0 to 1.
nlohmann::json emitterParams(double duration, double life, double angle, double speed, double size, Rgba start, bool additive = true) {
    return {{"emitterType", 0},
            {"maxParticles", 120},
            {"duration", duration},
            {"particleLifespan", life},
            {"particleLifespanVariance", life * 0.3},
            {"angle", angle},
            {"angleVariance", 30},
            {"speed", speed},
            {"speedVariance", speed * 0.3},
            {"sourcePositionVariancex", 40},
            {"sourcePositionVariancey", 10},
            {"gravityx", 0},
            {"gravityy", 0},
            {"startParticleSize", size},
            {"startParticleSizeVariance", size * 0.3},
            {"finishParticleSize", size * 0.3},
            {"finishParticleSizeVariance", 0},
            {"startColorRed", start.r / 255.0},
            {"startColorGreen", start.g / 255.0},
            {"startColorBlue", start.b / 255.0},
            {"startColorAlpha", 1},
            {"finishColorRed", start.r / 255.0},
            {"finishColorGreen", start.g / 255.0},
            {"finishColorBlue", start.b / 255.0},
            {"finishColorAlpha", 0},
            {"blendFuncSource", 770},
            {"blendFuncDestination", additive ? 1 : 771}};
}

void writeGlow(Writer& out, const fs::path& rel, int size, double hardness) {
    SDL_Surface* s = newSurface(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
            // The exponent sets how quickly the glow falls off: halfway out, 1.5 leaves an alpha
            // of 90 and 2.2 only 55. Beyond the radius the clamp gives 0, so the corners are
            // empty. The colour is white throughout and only the alpha changes, so scaling the
            // image brings in no dark fringe.
            const double a = std::pow(std::clamp(1 - d, 0.0, 1.0), hardness);
            putPixel(s, x, y, Rgba{255, 255, 255, static_cast<Uint8>(255 * a)});
        }
    out.savePng(s, rel);
    SDL_FreeSurface(s);
}

// The avatar's curved meters: the lit rings ("meters_on.png", health outside, mana inside), their
// dark covers ("<type>_meter_off.png") and the cover masks ("<type>_meter_mask.jpg": white on one
// half, so that turning the mask uncovers the lit ring as the value grows).
void writeMeters(Writer& out) {
    const fs::path dir = "game/assets/img/combat/legend";
    const int size = 150;
    const double c = size / 2.0;
    // The two rings leave 2 pixels between them (60 to 62) and the outer one ends at 74, inside
    // the image's half width of 75. Lit image and covers use the same test, so a cover lies
    // exactly on its ring.
    auto ring = [&](double d, const char* type) {
        return std::string(type) == "health" ? d >= 62 && d <= 74 : d >= 48 && d <= 60;
    };
    // Shared by both passes of the loop, which each add one ring; it may be saved only after the
    // loop, while cover and mask belong to a single pass.
    SDL_Surface* lit = newSurface(size, size);
    for (const char* type : {"health", "mana"}) {
        SDL_Surface* cover = newSurface(size, size);
        SDL_Surface* mask = newSurface(size, size);
        SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 255));
        const bool health = std::string(type) == "health";
        const Rgba on = health ? Rgba{230, 50, 50} : Rgba{70, 120, 255};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
                if (ring(d, type)) {
                    putPixel(lit, x, y, on);
                    putPixel(cover, x, y, scaled(on, 0.3));
                }
                // The mask is split down the middle of the whole image and does not follow the
                // ring. The ring's shape comes from the cover, so the mask can be turned about the
                // image's centre without its own outline mattering.
                if (x < c) putPixel(mask, x, y, Rgba{255, 255, 255, 255});
            }
        out.savePng(cover, dir / (std::string(type) + "_meter_off.png"));
        out.saveJpg(mask, dir / (std::string(type) + "_meter_mask.jpg"));
        SDL_FreeSurface(cover);
        SDL_FreeSurface(mask);
    }
    out.savePng(lit, dir / "meters_on.png");
    SDL_FreeSurface(lit);
}

// The spell bar's empty slot (a dark ring) and the particle of the spell targeting line.
void writeSpellBarArt(Writer& out) {
    const int size = 94;
    SDL_Surface* empty = newSurface(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            // An opaque ring from 39 to 44 around a darker, slightly transparent disc. With a
            // radius of 44 in an image 94 wide, a margin of 3 pixels stays empty.
            if (d <= 44) putPixel(empty, x, y, d > 39 ? Rgba{120, 110, 100, 255} : Rgba{40, 36, 34, 200});
        }
    out.savePng(empty, "game/assets/img/ui/spell/spell_empty.png");
    SDL_FreeSurface(empty);
    writeGlow(out, "game/assets/img/combat/targeting/test.png", 40, 1.5);
}

void writeEffects(Writer& out) {
    // Entries give name, frame count, and where needed the frame size, the jpg flag and a separate
    // height; a missing size means 64. The loops below append families that share a size, and
    // nothing is written until the list is complete.
    std::vector<EffectSheet> sheets = {
        {"combat.manabar", 29}, {"combat.rift", 37}, {"combat.spellHighlight", 13, 120}, {"combat.spellSelected", 37, 102},
        {"combat.targeting", 65, 96}, {"combat.spellBuildup", 33, 96},
        {"combat.battlefield.field.lavapools", 60, 96},
        {"card.aura", 68}, {"card.drop", 23}, {"card.highlight", 24, 100, true}, {"card.poisoned", 40}, {"card.stun", 60},
        {"card.trigger", 45}, {"card.death.default", 57, 64, true}, {"card.death.fire_multiply", 50, 64, true},
        {"card.death.fire_add", 50, 64, true}, {"card.decoration.freeze", 21}, {"card.decoration.immunity", 80},
        {"card.heal", 54},
        {"combat.endTurn.enemyTurn2playerTurn", 29}, {"combat.endTurn.noAction2enemyTurn", 22},
        {"combat.endTurn.playerTurn2enemyTurn", 22}, {"combat.endTurn.playerTurn2noAction", 21},
        {"combat.endTurn.noActionLoop", 32},
        {"combat.turnDamage.turnDamageLoading", 29}, {"combat.turnDamage.turnDamageShot", 55},
        {"combat.turnDamage.turnDamage", 42}, {"combat.character.buildup", 38},
        {"combat.background.lavaline.zapfen_bg", 50, 48, true}, {"combat.background.lavaline.mainline_bg", 45, 96, true},
        {"combat.background.falling_stones", 20, 96}, {"combat.background.sparks", 20, 96, true},
        {"combat.background.smoke", 50, 96}, {"combat.endTurn.impact", 25, 96},
        {"achievements.check", 25}, {"achievements.reached", 30}, {"booster.fusion", 40}, {"booster.opening", 30},
        {"campaign.lock", 22}, {"campaign.waypoint.x", 11, 80}, {"campaign.waypoint.tutorial", 20, 80},
        {"campaign.waypoint.bronze_appears", 20, 80}, {"campaign.waypoint.bronze_to_silver", 18, 80},
        {"campaign.waypoint.silver_to_gold", 18, 80}, {"city.gold", 31}, {"download.downloading", 39}, {"download.circleprogress", 51},
        {"general.fire", 30}, {"general.sparkle", 30}, {"mine.actionpoints", 32}, {"mine.dig", 11}, {"mine.interact", 20},
        {"resource.fire", 16, 44}, {"resource.air", 32, 44}, {"resource.water", 16, 44}, {"resource.earth", 31, 44},
        {"resource.gold", 31, 44}, 
        // The selected hero item's glow: at its scale 0.83 a little larger than the item all round.
        {"vsResult.winLoop", 26, 316, true, 416},
    };
    for (const auto& [type, frames] : std::vector<std::pair<std::string, int>>{
             {"fireball", 30}, {"mana", 30}, {"frostball", 30}, {"dagger", 16}, {"bolt", 30}, {"waterball", 30},
             {"barrel", 16}, {"solarArrow", 30}, {"slime", 30}, {"poison", 30}})
        sheets.push_back({"combat.projectile." + type, frames, 48});
    for (const auto& [id, frames] : std::vector<std::pair<std::string, int>>{
             {"air", 25}, {"fire", 25}, {"earth", 25}, {"water", 25}, {"buff", 42}, {"fireball", 46}, {"lightning", 26},
             {"dispel", 47}, {"restore", 60}, {"heal", 54}, {"boilingStream", 41}, {"balance", 40}, {"thorns", 40},
             {"militantness", 50}, {"rejuvenate", 53}, {"vengeance", 53}, {"whirlwind", 46}, {"burn", 48},
             {"explosion_01", 51}, {"dagger", 18}, {"fanaticism", 36}, {"quintessence", 45}, {"lifeBinding", 50},
             {"orderToDefend", 62}, {"orderToAttack", 73}, {"slime", 30}, {"poison", 39}, {"waterSplash", 30},
             {"storm", 30}, {"acidRain", 40}, {"lavapools", 60}})
        sheets.push_back({"card.impact." + id, frames});
    for (const auto& [type, frames] : std::vector<std::pair<std::string, int>>{
             {"default", 54}, {"ice", 37}, {"water", 54}, {"blazingPortal", 73}, {"serpentsCurse", 45}})
        sheets.push_back({"card.spawn." + type, frames});
    for (const auto& [id, frames] : std::vector<std::pair<std::string, int>>{{"heal", 54}, {"flamestrike", 60}, {"musicNote", 45}})
        sheets.push_back({"combat.character.impact." + id, frames});
    for (const char* id : {"air", "water", "earth", "fire", "bloodSacrifice"}) sheets.push_back({std::string("card.death.") + id, 50});
    // Sheets are drawn only here, so a new family has to be appended above this loop.
    for (const auto& e : sheets) writeEffectSheet(out, e);
    writeFireSheet(out);

    // Animated mask sheets.
    for (int n = 1; n <= 8; ++n) writeMaskSheet(out, "combat.background.lavaline.zapfen_" + std::to_string(n), 19, 48);
    writeMaskSheet(out, "combat.background.lavaline.mainline_bg", 8, 96);
    for (const char* id : {"air", "water", "earth", "fire"}) writeMaskSheet(out, std::string("card.death.") + id + "_card", 50, 64);
    writeMaskSheet(out, "campaign.waypoint.pointwave", 22, 64);

    // The bloom's diagonal sweep mask: a white band from the top-left to the bottom-right.
    {
        SDL_Surface* m = newSurface(256, 380);
        SDL_FillRect(m, nullptr, SDL_MapRGBA(m->format, 0, 0, 0, 255));
        for (int y = 0; y < 380; ++y)
            for (int x = 0; x < 256; ++x) {
                // Both coordinates are divided by their own side, so the band runs from corner to
                // corner although the image is not square. White falls to black a quarter away
                // from the diagonal: at y = 190 the pixel at x = 128 gets 255 and the one at x =
                // 160 gets 127.
                const double d = std::abs(x / 256.0 - y / 380.0);
                const Uint8 v = static_cast<Uint8>(255 * std::clamp(1 - d * 4, 0.0, 1.0));
                putPixel(m, x, y, Rgba{v, v, v, 255});
            }
        out.saveJpg(m, EFFECT / "codeEffect/bloomEffect/DiagonalMask.jpg");
        SDL_FreeSurface(m);
    }

    // Particle images and parameter files.
    writeGlow(out, EFFECT / "particle/default.png", 32, 1.5);
    writeGlow(out, EFFECT / "particle/glow.png", 64, 2.2);
    const Rgba fire{255, 120, 30}, water{60, 140, 255}, storm{200, 230, 255}, curse{170, 80, 220}, gold{255, 220, 90};
    writeParticleFile(out, "impact/burningRage/emitter1", emitterParams(1.5, 0.8, 90, 60, 40, fire));
    writeParticleFile(out, "impact/burningRage/emitter2", emitterParams(1.2, 0.6, 270, 40, 24, Rgba{255, 200, 60}));
    writeParticleFile(out, "impact/callOfTheSea/emitter1", emitterParams(1.5, 0.8, 90, 50, 40, water));
    writeParticleFile(out, "impact/callOfTheSea/emitter2", emitterParams(1.0, 0.6, 0, 40, 20, Rgba{180, 230, 255}));
    writeParticleFile(out, "impact/cleansingStorm/emitter1", emitterParams(1.6, 0.6, 90, 80, 36, storm));
    writeParticleFile(out, "impact/cleansingStorm/emitter2", emitterParams(1.4, 0.5, 180, 60, 20, Rgba{120, 200, 255}));
    writeParticleFile(out, "impact/curseOfElements/emitter1", emitterParams(1.0, 0.8, 90, 40, 40, curse));
    writeParticleFile(out, "impact/curseOfElements/emitter2", emitterParams(1.0, 0.6, 200, 40, 24, fire));
    writeParticleFile(out, "impact/curseOfElements/emitter3", emitterParams(1.0, 0.6, 340, 40, 24, water));
    writeParticleFile(out, "impact/inferno", emitterParams(1.0, 0.7, 90, 90, 48, fire));
    writeParticleFile(out, "impact/solarArrow", emitterParams(0.4, 0.5, 90, 120, 20, gold));
    writeParticleFile(out, "projectile/fanaticism", emitterParams(-1, 0.4, 270, 30, 18, Rgba{255, 90, 60}));
    writeParticleFile(out, "projectile/musicNote", emitterParams(-1, 0.5, 270, 30, 16, Rgba{140, 255, 170}));
    writeParticleFile(out, "achievements/reached", emitterParams(0.6, 0.8, 90, 120, 20, gold));
    // Each emitter is faster and redder than the one before: speeds 30 to 60 and red values 150 to
    // 240. A fifth step would give 270, which does not fit in a byte.
    for (int i = 1; i <= 4; ++i)
        writeParticleFile(out, "screenBackground/cardUpgradeOverlay/emitter" + std::to_string(i),
                          emitterParams(-1, 2.5, 90, 20 + 10 * i, 30, Rgba{static_cast<Uint8>(120 + 30 * i), 160, 255}));
}

// ---- campaign map ----

const fs::path CAMPAIGN = "game/assets/img/campaign";

// The map painting at the three detail levels of game/config/campaign.json: land and sea from one
// formula over map coordinates, so that neighbouring tiles and levels match, with a grid and the
// tile's level and index written on it.
void writeCampaignMap(Writer& out, const fs::path& resources) {
    std::ifstream in(resources / "game/config/campaign.json");
    // Parsing without exceptions turns a missing or broken file into a value that is not an
    // object, and the function then leaves without drawing a map. The other art does not depend on
    // this configuration.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("mapImage")) return;
    const auto& map = doc["mapImage"];
    const double mapW = map.value("width", 0.0), mapH = map.value("height", 0.0);
    const int tilesX = map.value("tilesX", 1), tilesY = map.value("tilesY", 1);
    const std::string prefix = map.value("path", std::string());
    // The sizes are divided by and the tile counts set the number of images, so zero or negative
    // values stop here. The prefix is put in front of the file names as plain text, so it must end
    // with a slash if it names a directory.
    if (mapW <= 0 || mapH <= 0 || tilesX < 1 || tilesY < 1 || prefix.empty()) return;
    // Height from a few waves over the relative position on the map. Below -0.32 it is water, then
    // a narrow strip of sand up to -0.26, then green turning to brown with height. The map's
    // corner (0, 0) has height 0.3, which mixes at 0.6 to 111, 118, 67.
    auto ground = [&](double mx, double my) {
        const double u = mx / mapW, v = my / mapH;
        const double h = std::sin(u * 9.1) * 0.35 + std::cos(v * 7.3 + u * 2.0) * 0.3 + std::sin((u + v) * 17.0) * 0.1;
        if (h < -0.32) return Rgba{46, 92, 140};
        if (h < -0.26) return Rgba{196, 182, 126};
        return mixed(Rgba{86, 128, 60}, Rgba{128, 112, 72}, std::clamp(h + 0.3, 0.0, 1.0));
    };
    for (int level = 0; level <= 2; ++level) {
        // Each level splits every tile of the one before again: with 4 tiles across there are 1, 4
        // and 16 columns.
        const int columns = static_cast<int>(std::pow(tilesX, level)), rows = static_cast<int>(std::pow(tilesY, level));
        const double tw = mapW / columns, th = mapH / rows;
        // The single image of level 0 is 1024 wide, finer tiles 256. The height follows the tile's
        // proportions on the map, so the picture is not distorted, and it is at least 1.
        const int pw = level == 0 ? 1024 : 256, ph = std::max(1, static_cast<int>(pw * th / tw));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                SDL_Surface* s = newSurface(pw, ph);
                for (int py = 0; py < ph; ++py)
                    for (int px = 0; px < pw; ++px) {
                        // Turns the middle of the pixel into map coordinates. The colour depends
                        // on these alone, so the pattern continues across tile borders and looks
                        // the same in each level.
                        const double mx = x * tw + (px + 0.5) * tw / pw, my = y * th + (py + 0.5) * th / ph;
                        Rgba c = ground(mx, my);
                        // Darkening the first row and column of each tile draws the grid. Level 0
                        // has a single tile and stays without one.
                        if (level > 0 && (px == 0 || py == 0)) c = scaled(c, 0.75);
                        putPixel(s, px, py, c);
                    }
                // Counted row by row from 0: with 4 columns, the tile at x = 1, y = 2 is number 9.
                // This number goes into both the caption and the file name.
                const int index = x + columns * y;
                char label[32];
                std::snprintf(label, sizeof label, "LOD%02d  %d", level, index);
                // The tile is drawn scaled up to its size on the map: the caption stays small there.
                const int font = std::max(6, static_cast<int>(std::lround(11 * pw / tw)));
                // The font grows with the pixels available per map unit: a tile that shows 128 map
                // units in 256 pixels gets 22 pixels. The overview image carries no caption.
                if (level > 0) blitText(out, s, label, SDL_Rect{2, 2, pw - 4, font + 4}, Rgba{255, 255, 255, 160}, font, false);
                char rel[64];
                std::snprintf(rel, sizeof rel, "LOD%02d/background_%d.jpg", level, index);
                out.saveJpg(s, fs::path(prefix + rel));
                SDL_FreeSurface(s);
            }
    }
}

// The still flag pictures, the path dot and the star counter's images.
void writeCampaignImages(Writer& out) {
    const std::vector<std::pair<std::string, Rgba>> flags = {
        {"active", {200, 60, 40}}, {"tutorial", {60, 120, 200}}, {"easy", {176, 110, 50}},
        {"medium", {180, 180, 190}}, {"hard", {230, 190, 40}}};
    for (const auto& [status, colour] : flags) {
        SDL_Surface* s = newSurface(60, 80);
        for (int y = 4; y < 78; ++y) putPixel(s, 10, y, Rgba{60, 40, 30}), putPixel(s, 11, y, Rgba{60, 40, 30});
        // The cloth tapers to the right: each second row ends one pixel earlier, from x = 55 at
        // the top to x = 39 at the bottom.
        for (int y = 6; y < 40; ++y)
            for (int x = 12; x < 12 + 44 - (y - 6) / 2; ++x) putPixel(s, x, y, x < 14 || y < 8 || y > 37 ? scaled(colour, 0.6) : colour);
        blitText(out, s, status, SDL_Rect{12, 42, 46, 16}, Rgba{255, 255, 255, 255}, 11);
        out.savePng(s, CAMPAIGN / "waypoint" / ("flag_" + status + ".png"));
        SDL_FreeSurface(s);
    }
    Shape dot{2, 2, 22, 22, 10, 3, Rgba{70, 40, 20}, Rgba{236, 214, 160}};
    SDL_Surface* d = piece(dot, 24, 24, 0, 0);
    out.savePng(d, CAMPAIGN / "waypoint/punkt.png");
    SDL_FreeSurface(d);
    Shape title{0, 0, 155, 44, 14, 3, Rgba{90, 60, 30}, Rgba{232, 210, 160}};
    SDL_Surface* t = piece(title, 155, 44, 0, 0);
    out.savePng(t, UI / "campaign/title.png");
    SDL_FreeSurface(t);
    SDL_Surface* star = newSurface(63, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 63; ++x) {
            const double dx = x + 0.5 - 31.5, dy = y + 0.5 - 32, a = std::atan2(dy, dx), r = std::hypot(dx, dy);
            // The star's outline as a radius that depends on the angle. The squared cosine peaks
            // five times in a full turn, which makes five points reaching 28 with notches at 14.
            // The shift by a quarter of pi puts one point straight up, since an angle of -90
            // degrees is upwards in image coordinates.
            const double edge = 14 + 14 * std::pow(std::abs(std::cos(2.5 * a + M_PI / 4)), 2);
            if (r < edge) putPixel(star, x, y, r > edge - 3 ? Rgba{140, 90, 10} : Rgba{250, 200, 40});
        }
    out.savePng(star, UI / "campaign/star.png");
    SDL_FreeSurface(star);
}


// ---- world screens ----

const fs::path IMG = "game/assets/img";

// A hexagon 96 wide and 84 high, pointed at top and bottom, centred on (60, 45) of a 120 x 120
// tile: the shape of a mine field and of a border tile.
bool insideHexagon(double x, double y) {
    // Both distances are relative to half the width and half the height. At the centre line the
    // full height counts; towards the sides it shrinks to half, which gives upright sides from y =
    // 24 to 66 and tips at y = 3 and 87. The mask and the edge bands of the tiles both use this
    // test and so stay in step.
    const double dx = std::fabs(x - 60) / 48, dy = std::fabs(y - 45) / 42;
    return dx <= 1 && dy <= 1 - dx * 0.5;
}

SDL_Surface* filled(int w, int h, Rgba c) {
    SDL_Surface* s = newSurface(w, h);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

// Noise of a fixed seed over a surface: each pixel darker or lighter by up to `amount`.
void speckle(SDL_Surface* s, double amount, unsigned seed) {
    // A simple generator with wrapping unsigned arithmetic, so the same seed gives the same noise
    // in each run. The three channels share one factor, which changes the brightness but not the
    // hue: an amount of 0.08 gives 0.92 to 1.08. The alpha is left alone, and empty pixels stay
    // black and transparent.
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const double f = 1 + amount * (((seed >> 16) & 0xff) / 127.5 - 1);
            Uint8* p = px + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::clamp(p[c] * f, 0.0, 255.0));
        }
}

void writeCityArt(Writer& out) {
    // The town: meadow, a river and roads between the places of the buildings.
    {
        SDL_Surface* s = filled(1367, 768, Rgba{96, 138, 70});
        speckle(s, 0.08, 7);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1367; ++x) {
                // The river is 52 wide and swings 60 up and down around y = 560. It is tested
                // before the roads, so where it reaches the road at 470 the water wins. Both are
                // drawn after the noise and stay plain.
                const double river = 560 + 60 * std::sin(x / 170.0);
                if (std::fabs(y - river) < 26) putPixel(s, x, y, Rgba{60, 110, 170});
                else if (std::fabs(y - 470) < 12 || std::fabs(x - 683) < 12) putPixel(s, x, y, Rgba{170, 150, 110});
            }
        blitText(out, s, "city map", SDL_Rect{10, 740, 200, 24}, Rgba{255, 255, 255, 200}, 18, false);
        out.savePng(s, IMG / "city" / "map.png");
        SDL_FreeSurface(s);
    }
    struct Building {
        const char* file;
        int w, h;
        Rgba color;
    };
    for (const auto& b : std::vector<Building>{{"main_building", 207, 216, {178, 150, 110}},
                                               {"air_shrine", 88, 344, {150, 190, 205}},
                                               {"earth_shrine", 103, 377, {130, 100, 55}},
                                               {"fire_shrine", 117, 421, {196, 84, 40}},
                                               {"water_shrine", 92, 348, {50, 110, 190}}}) {
        Shape shape{2, 2, b.w - 2.0, b.h - 2.0, 8, 4, scaled(b.color, 0.5), b.color};
        SDL_Surface* s = piece(shape, b.w, b.h, 0, 0);
        blitText(out, s, b.file, SDL_Rect{6, b.h / 3, b.w - 12, 60}, Rgba{255, 255, 255, 255}, 16);
        out.savePng(s, IMG / "city" / "building" / (std::string(b.file) + ".png"));
        SDL_FreeSurface(s);
    }
    for (const char* deco : {"mine", "deck", "card_upgrade", "library"}) {
        const Rgba c = variantColor(std::string("deco/") + deco);
        Shape shape{2, 2, 168, 128, 12, 4, scaled(c, 0.5), c};
        SDL_Surface* s = piece(shape, 170, 130, 0, 0);
        blitText(out, s, deco, SDL_Rect{8, 40, 154, 50}, Rgba{255, 255, 255, 255}, 18);
        out.savePng(s, IMG / "city" / "deco" / (std::string(deco) + ".png"));
        SDL_FreeSurface(s);
    }
    // Value icons of the upgrade popup: the shrines' gems and the palace's booster.
    for (const char* element : {"fire", "earth", "water", "air"})
        for (int gem = 1; gem <= 3; ++gem) {
            // Higher gems are brighter: the factors are 0.9, 1.1 and 1.3. scaled() cuts off a
            // channel that would pass 255.
            const Rgba c = scaled(variantColor(element), 0.7 + 0.2 * gem);
            Shape shape{1, 1, 45, 45, 10, 3, scaled(c, 0.5), c};
            SDL_Surface* s = piece(shape, 46, 46, 0, 0);
            blitText(out, s, element + std::to_string(gem), SDL_Rect{3, 12, 40, 22}, Rgba{255, 255, 255, 255}, 12);
            out.savePng(s, UI / "resource" / (element + std::to_string(gem) + ".png"));
            SDL_FreeSurface(s);
        }
    {
        Shape shape{1, 1, 45, 45, 10, 3, Rgba{70, 40, 90}, Rgba{140, 90, 170}};
        SDL_Surface* s = piece(shape, 46, 46, 0, 0);
        blitText(out, s, "booster", SDL_Rect{3, 12, 40, 22}, Rgba{255, 255, 255, 255}, 11);
        out.savePng(s, UI / "resource" / "booster.png");
        SDL_FreeSurface(s);
    }
    // The building icon's markers: a green arrow (an upgrade is possible), an hourglass (one runs).
    {
        SDL_Surface* s = newSurface(36, 44);
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 36; ++x) {
                const double cx = std::fabs(x + 0.5 - 18);
                // The head widens with each row to about 17 on either side at y = 19, then the
                // shaft goes on at a fixed 7.
                const bool head = y < 20 && cx <= (y + 0.5) * 0.9;
                const bool shaft = y >= 20 && cx <= 7;
                if (head || shaft) putPixel(s, x, y, Rgba{70, 190, 70});
            }
        out.savePng(s, UI / "city" / "icon" / "upgrade.png");
        SDL_FreeSurface(s);
        SDL_Surface* h = newSurface(44, 44);
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x) {
                const double dy = std::fabs(y + 0.5 - 22) / 20, dx = std::fabs(x + 0.5 - 22) / 16;
                // Width grows with the distance from the middle, so the two halves meet in a
                // waist. The 0.08 keeps that waist a little over one pixel wide on each side, and
                // the outermost tenth at top and bottom is drawn as the frame.
                if (dy <= 1 && dx <= dy + 0.08) putPixel(h, x, y, dy > 0.9 ? Rgba{90, 60, 30} : Rgba{235, 200, 110});
            }
        out.savePng(h, UI / "city" / "icon" / "inProgress.png");
        SDL_FreeSurface(h);
    }
    // The action points: a pickaxe badge.
    {
        Shape shape{4, 4, 125, 106, 30, 5, Rgba{70, 50, 30}, Rgba{150, 115, 70}};
        SDL_Surface* s = piece(shape, 129, 110, 0, 0);
        blitText(out, s, "pickaxe", SDL_Rect{10, 14, 109, 30}, Rgba{255, 240, 200, 255}, 16);
        out.savePng(s, UI / "resource" / "actionpoints.png");
        SDL_FreeSurface(s);
    }
}

void writeMineArt(Writer& out) {
    const fs::path mine = IMG / "mine";
    {
        SDL_Surface* s = filled(400, 400, Rgba{58, 42, 30});
        speckle(s, 0.18, 3);
        out.saveJpg(s, mine / "background.jpg");
        SDL_FreeSurface(s);
    }
    // The field mask: white inside the hexagon, black outside.
    {
        SDL_Surface* s = filled(120, 120, Rgba{0, 0, 0});
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (insideHexagon(x + 0.5, y + 0.5)) putPixel(s, x, y, Rgba{255, 255, 255});
        out.saveJpg(s, mine / "field_mask.jpg");
        SDL_FreeSurface(s);
    }
    // A tile with an edge band inside the hexagon; `label` in the middle.
    auto tile = [&](Rgba c, const std::string& label, const fs::path& rel, unsigned seed) {
        // The colour fills the whole square, and the image has no mask of its own; the six-sided
        // outline is given by "field_mask.jpg", which uses the same test.
        SDL_Surface* s = filled(120, 120, c);
        speckle(s, 0.12, seed);
        // A pixel belongs to the edge band if it is inside the hexagon but falls outside once its
        // distance from the centre is enlarged by a tenth. Towards the right side, 48 away, the
        // band therefore starts at about 43.6.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (insideHexagon(x + 0.5, y + 0.5) && !insideHexagon(60 + (x + 0.5 - 60) * 1.1, 45 + (y + 0.5 - 45) * 1.1))
                    putPixel(s, x, y, scaled(c, 0.55));
        if (!label.empty()) blitText(out, s, label, SDL_Rect{30, 32, 60, 26}, Rgba{255, 255, 255, 230}, 14);
        out.saveJpg(s, rel);
        SDL_FreeSurface(s);
    };
    tile(Rgba{40, 36, 34}, "", mine / "border.jpg", 11);
    tile(Rgba{112, 96, 80}, "", mine / "1_0.jpg", 13);
    const Rgba kinds[] = {{112, 96, 80}, {128, 110, 70}, {96, 104, 118}, {140, 90, 60}, {90, 120, 90}};
    for (int type = 1; type <= 5; ++type)
        for (int quality = 0; quality <= 3; ++quality) {
            // "1_0.jpg" was already drawn above without a caption.
            if (type == 1 && quality == 0) continue;
            const Rgba c = quality == 0 ? kinds[type - 1] : mixed(kinds[type - 1], Rgba{230, 200, 90}, 0.15 * quality);
            // The seed differs for each pair, because the quality stays below the step of 5
            // between types, so neighbouring tiles do not show the same noise. The file is named
            // type, underscore, quality, as in "3_2.jpg".
            tile(c, std::to_string(type) + "_" + std::to_string(quality),
                 mine / (std::to_string(type) + "_" + std::to_string(quality) + ".jpg"), 17u + 5u * type + quality);
        }
    {
        SDL_Surface* s = filled(256, 256, Rgba{22, 20, 24});
        speckle(s, 0.25, 5);
        out.saveJpg(s, mine / "fog.jpg");
        SDL_FreeSurface(s);
    }
    writeGlow(out, mine / "shadow_brush.png", 128, 1.2);
}
}  // namespace

// The combat background (lava, the four rock slabs and their chains, the flashes), the versus
// intro's portraits and badge, the result glow and the sandbox's pictures.
void writeCombatArt(Writer& out) {
    const fs::path bg = "game/assets/img/combat/background";
    {
        SDL_Surface* s = filled(1387, 768, Rgba{90, 20, 8});
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1387; ++x) {
                // Two waves bent by each other, brought into the range 0 to 1 that mixed() needs.
                // The veins below are the thin lines where a second wave passes through zero.
                const double glow = 0.5 + 0.5 * std::sin(x / 47.0 + std::sin(y / 61.0) * 2.2) * std::cos(y / 39.0 - x / 150.0);
                const double vein = std::fabs(std::sin(x / 90.0 + y / 70.0 + std::sin(x / 33.0)));
                Rgba c = mixed(Rgba{110, 24, 6}, Rgba{250, 130, 20}, glow * 0.7);
                if (vein < 0.06) c = Rgba{255, 210, 80};
                putPixel(s, x, y, c);
            }
        speckle(s, 0.05, 11);
        out.saveJpg(s, bg / "background.jpg");
        SDL_FreeSurface(s);
    }
    // Rock slabs: grey stone with a jagged inner edge towards the battlefield.
    auto slab = [&](const char* name, int w, int h, bool top, unsigned seed) {
        SDL_Surface* s = newSurface(w, h);
        for (int x = 0; x < w; ++x) {
            // A rim: the slabs frame the battlefield, whose rows lie between them.
            const double edge = h * 0.34 + h * 0.07 * std::sin(x / 37.0 + seed) + h * 0.04 * std::sin(x / 11.0);
            for (int y = 0; y < h; ++y) {
                // Depth counts from the outer side of the screen, from the top for the upper slab
                // and from the bottom for the lower one, so one set of rules draws both.
                const int depth = top ? y : h - 1 - y;
                // Within 40 columns of either side the allowed depth shrinks evenly, to half at x
                // = 20, so the slab runs out to a point and does not end in a straight cut.
                // Skipped pixels stay transparent.
                if (depth > edge || (x < 40 && depth > edge * (x / 40.0)) || (x > w - 40 && depth > edge * ((w - x) / 40.0))) continue;
                const double shade = 0.75 + 0.25 * std::sin(x / 23.0 + y / 17.0) * std::cos(y / 29.0);
                Rgba c = scaled(Rgba{120, 112, 104}, shade);
                if (edge - depth < 6) c = Rgba{60, 50, 44};
                putPixel(s, x, y, c);
            }
        }
        speckle(s, 0.12, seed);
        out.savePng(s, bg / name);
        SDL_FreeSurface(s);
    };
    slab("bg_top.png", 1252, 353, true, 3);
    slab("bg_bottom.png", 1257, 444, false, 5);
    // Chains: a row of oval links on a diagonal.
    auto chain = [&](const std::string& name, int w, int h, bool falling) {
        SDL_Surface* s = newSurface(w, h);
        const int links = 7;
        for (int k = 0; k < links; ++k) {
            const double t = (k + 0.5) / links;
            // Link centres are spread evenly along a diagonal, half a step in from each end. A
            // falling chain goes from the top left to the bottom right, the other kind from the
            // bottom left to the top right.
            const double cx = t * w, cy = falling ? t * h : (1 - t) * h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double dx = (x - cx) / 16.0, dy = (y - cy) / 10.0, d = std::hypot(dx, dy);
                    // Each link is the band between 0.6 and 1 of an ellipse 16 by 10, so the
                    // middle stays open. Where links overlap, the later one covers the earlier.
                    if (d > 0.6 && d < 1) putPixel(s, x, y, k % 2 ? Rgba{90, 86, 80} : Rgba{140, 134, 126});
                }
        }
        out.savePng(s, bg / name);
        SDL_FreeSurface(s);
    };
    chain("kette_0000.png", 209, 136, false);
    chain("kette_0001.png", 202, 153, true);
    chain("kette_0002.png", 206, 118, true);
    chain("kette_0003.png", 202, 132, false);
    // Flashes: white in the middle, black at the edges (drawn additively).
    auto flash = [&](const char* name, int w, int h) {
        SDL_Surface* s = filled(w, h, Rgba{0, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distances are relative to half the width and height, so the light is an ellipse
                // that reaches black just at the sides whatever the image's shape. Added to a
                // scene, black changes nothing, so no mask is needed. Blue is held a little lower
                // for a warm tone.
                const double d = std::hypot((x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0));
                const Uint8 v = static_cast<Uint8>(255 * std::clamp(1 - d, 0.0, 1.0));
                putPixel(s, x, y, Rgba{v, v, static_cast<Uint8>(v * 0.85)});
            }
        out.saveJpg(s, bg / name);
        SDL_FreeSurface(s);
    };
    flash("bigFlash.jpg", 683, 384);
    flash("narrowFlash.jpg", 1000, 200);

    const fs::path intro = UI / "combat/intro";
    auto portrait = [&](const char* name, Rgba colour, const char* label) {
        // A radius of half the side makes the portrait a disc; the label's box lies in its middle,
        // where the disc is widest.
        Shape shape{0, 0, 300, 300, 150, 8, scaled(colour, 0.5), colour};
        SDL_Surface* s = piece(shape, 300, 300, 0, 0);
        blitText(out, s, label, SDL_Rect{40, 120, 220, 60}, Rgba{255, 255, 255, 230}, 40);
        out.savePng(s, intro / name);
        SDL_FreeSurface(s);
    };
    portrait("legendLeft.png", {50, 100, 180}, "Legend");
    portrait("legendRight.png", {170, 50, 40}, "Legend");
    {
        Shape shape{20, 20, 180, 180, 80, 10, {120, 70, 10}, {230, 170, 40}};
        SDL_Surface* s = piece(shape, 200, 200, 0, 0);
        blitText(out, s, "VS", SDL_Rect{40, 60, 120, 80}, Rgba{255, 255, 255, 240}, 70);
        out.savePng(s, intro / "versus.png");
        SDL_FreeSurface(s);
    }
    writeGlow(out, UI / "combat/result/glow.png", 180, 1.5);
    // The result's banner and star, and the small portrait of the sandbox's result character.
    {
        Shape shape{0, 0, 500, 120, 30, 8, {110, 70, 20}, {200, 150, 50}};
        SDL_Surface* s = piece(shape, 500, 120, 0, 0);
        out.savePng(s, UI / "combat/result/banner.png");
        SDL_FreeSurface(s);
    }
    {
        Shape shape{0, 0, 70, 70, 8, 6, {150, 110, 10}, {250, 210, 60}};
        SDL_Surface* s = piece(shape, 70, 70, 0, 0);
        out.savePng(s, UI / "combat/result/star.png");
        SDL_FreeSurface(s);
    }
    {
        Shape shape{0, 0, 128, 128, 64, 6, {40, 60, 40}, {90, 130, 90}};
        SDL_Surface* s = piece(shape, 128, 128, 0, 0);
        blitText(out, s, "NPC", SDL_Rect{14, 44, 100, 40}, Rgba{255, 255, 255, 230}, 30);
        out.savePng(s, IMG / "character/npc/small/1.png");
        SDL_FreeSurface(s);
    }

    const fs::path sandbox = "game/assets/img/sandbox";
    {
        SDL_Surface* s = filled(176, 220, Rgba{60, 40, 30});
        speckle(s, 0.2, 17);
        out.saveJpg(s, sandbox / "combatBG.jpg");
        SDL_FreeSurface(s);
    }
    {
        SDL_Surface* s = filled(1367, 768, Rgba{70, 30, 20});
        speckle(s, 0.1, 19);
        blitText(out, s, "combat scene capture", SDL_Rect{400, 340, 567, 80}, Rgba{255, 220, 180, 200}, 48);
        out.saveJpg(s, sandbox / "combatScene.jpg");
        SDL_FreeSurface(s);
    }
    {
        SDL_Surface* s = filled(1367, 768, Rgba{72, 86, 104});
        speckle(s, 0.08, 23);
        out.saveJpg(s, UI / "content/background/citysubscreen.jpg");
        SDL_FreeSurface(s);
    }
}

// The mission window and its controls: light boxes that the dark texts read on, coloured by state.
// The PvP button's swords, glow, offer icons and countdown icons, the search icon of the wait, and
// the highscore rows (dark enough for the beige figures, light enough for the blue names).
void writePvpArt(Writer& out) {
    const fs::path pvp = UI / "pvp";
    // Shared look of the small PvP images. An empty label is fine, because blitText() returns at
    // once; the 27 pixel timer icons use that.
    auto badge = [&](const std::string& file, int w, int h, Rgba color, const std::string& label) {
        Shape shape{1, 1, w - 1.0, h - 1.0, std::min(w, h) / 5.0, 3, scaled(color, 0.5), color};
        SDL_Surface* s = piece(shape, w, h, 0, 0);
        blitText(out, s, label, SDL_Rect{3, h / 4, w - 6, h / 2}, Rgba{255, 255, 255, 255}, 14);
        out.savePng(s, pvp / file);
        SDL_FreeSurface(s);
    };
    // A blade from one lower corner to the opposite upper one.
    for (const bool left : {true, false}) {
        SDL_Surface* s = newSurface(70, 70);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x) {
                // Position along the diagonal, from 0 at the lower corner to 69 at the upper one,
                // and the offset across it. The right sword uses 69 - x and is thus the exact
                // mirror of the left. The first stretch, up to 20, is coloured as the grip.
                const double along = left ? (x + (69 - y)) / 2.0 : ((69 - x) + (69 - y)) / 2.0;
                const double across = left ? std::fabs(x - (69 - y)) : std::fabs((69 - x) - (69 - y));
                if (across < 5 && along > 6 && along < 66) putPixel(s, x, y, along < 20 ? Rgba{120, 80, 40} : Rgba{205, 210, 220});
            }
        out.savePng(s, pvp / (left ? "swordLeft.png" : "swordRight.png"));
        SDL_FreeSurface(s);
    }
    writeGlow(out, pvp / "glow.png", 100, 1.6);
    badge("icon_LevelMatching.png", 70, 70, Rgba{60, 120, 190}, "level");
    badge("icon_AI.png", 70, 70, Rgba{150, 70, 160}, "AI");
    badge("icon.png", 70, 70, Rgba{120, 120, 120}, "icon");
    for (const char* t : {"pvpHappyHour", "happyHour", "seasonEnding", "waiting"})
        badge(std::string("timer_") + t + ".png", 27, 27, Rgba{200, 150, 40}, "");
    badge("timer.png", 27, 27, Rgba{200, 150, 40}, "");
    badge("search.png", 90, 90, Rgba{180, 110, 50}, "search");
    const fs::path rows = IMG / "highscore" / "row";
    for (const auto& [file, color] : std::vector<std::pair<const char*, Rgba>>{
             {"first.png", Rgba{120, 84, 40}}, {"even.png", Rgba{92, 74, 58}}, {"odd.png", Rgba{108, 88, 68}}}) {
        SDL_Surface* s = filled(1004, 52, color);
        out.savePng(s, rows / file);
        SDL_FreeSurface(s);
    }
}

void writeMissionImages(Writer& out) {
    const fs::path dir = UI / "campaign/missionPopup";
    auto box = [&](const std::string& name, int w, int h, Rgba border, Rgba interior, const std::string& label, double radius = 10) {
        // The wanted radius is limited to half the shorter side less the 1 pixel margin, which is
        // the most that Shape::inset() can take. A difficulty icon of 49 asks for 24 and gets
        // 23.5.
        Shape shape{1, 1, w - 1.0, h - 1.0, std::min(radius, std::min(w, h) / 2.0 - 1), 3, border, interior};
        SDL_Surface* s = piece(shape, w, h, 0, 0);
        if (!label.empty()) blitText(out, s, label, SDL_Rect{4, 2, w - 8, std::min(h - 4, 16)}, scaled(border, 0.8), 11);
        // Some names climb out of the directory with "../..", so the path is normalised:
        // "../../player/levelUp/background.png" ends up as "player/levelUp/background.png" below
        // the UI directory. The Writer compares and lists paths as text, so the short form must be
        // the one that is recorded.
        out.savePng(s, (dir / name).lexically_normal());
        SDL_FreeSurface(s);
    };
    box("background_new.png", 1019, 687, {110, 80, 40}, {238, 226, 196}, "", 30);
    box("battle_selected.png", 104, 111, {200, 150, 30}, {120, 150, 200}, "", 14);
    box("battle_unlocked.png", 104, 111, {110, 80, 40}, {150, 130, 100}, "", 14);
    box("battle_locked.png", 104, 111, {80, 80, 80}, {120, 120, 120}, "", 14);
    const std::vector<std::pair<std::string, Rgba>> icons = {
        {"locked", {110, 110, 110}}, {"easy", {176, 110, 50}}, {"medium", {170, 170, 185}}, {"hard", {230, 190, 40}}};
    for (const auto& [name, colour] : icons) box("battle_difficulty_" + name + ".png", 49, 49, scaled(colour, 0.6), colour, "", 24);
    box("locked.png", 36, 36, {40, 40, 40}, {90, 90, 90}, "lock", 8);
    box("battle_hat.png", 90, 42, {90, 60, 30}, {160, 120, 70}, "", 16);
    box("battle_hat_gold.png", 90, 42, {150, 110, 20}, {240, 200, 60}, "", 16);
    box("battle_stars.png", 90, 42, {90, 60, 30}, {70, 50, 30}, "", 16);
    {
        SDL_Surface* strip = newSurface(79, 33);
        // Three equal stars in cells of 26 pixels, by the same outline formula as the star
        // counter's image but with radii from 6 to 12.
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < 26; ++x) {
                    const double dx = x + 0.5 - 13, dy = y + 0.5 - 17, a = std::atan2(dy, dx), r = std::hypot(dx, dy);
                    if (r < 6 + 6 * std::pow(std::abs(std::cos(2.5 * a + M_PI / 4)), 2)) putPixel(strip, k * 26 + x, y, Rgba{250, 200, 40});
                }
        out.savePng(strip, dir / "stars.png");
        SDL_FreeSurface(strip);
    }
    box("dropdown_element_active.png", 222, 57, {200, 150, 30}, {250, 236, 190}, "", 8);
    box("dropdown_element_inactive.png", 222, 57, {120, 100, 70}, {222, 210, 180}, "", 8);
    box("reward_lowered_icon.png", 35, 38, {150, 40, 30}, {220, 80, 60}, "-", 8);
    box("../../player/levelUp/background.png", 148, 148, {110, 80, 40}, {90, 70, 50}, "", 20);
    box("../../card/compact/level.png", 86, 73, {60, 40, 20}, {120, 80, 40}, "", 30);
}

// The masks of the scrolling card and hero lists: white where rows show, a ramp to black at the top
// and the bottom so that rows fade out at the list's edges instead of being cut, and a margin left
// and right for items that grow when selected. Sized in points of the list once the scene's mask
// scale is applied: `w` x `h` is the list, `fade` the ramp, `scaleX`, `scaleY` the scene's scale.
// `topFade`, when given, is a shorter ramp at the top, for a list whose first row starts at its top edge.
void writeListMask(Writer& out, const std::filesystem::path& file, int w, int h, int fade, double scaleX, double scaleY,
                   int margin = 80, int topFade = 0) {
    // The image is drawn scaled in the scene, so the wanted size is divided by that scale and
    // rounded up, lest the mask end short of the list. For the library, (925 + 80) / 1.3 gives a
    // width of 774.
    const int pw = static_cast<int>(std::ceil((w + margin) / scaleX)), ph = static_cast<int>(std::ceil(h / scaleY));
    const double ramp = fade / scaleY, topRamp = (topFade ? topFade : fade) / scaleY;
    SDL_Surface* s = newSurface(pw, ph);
    for (int y = 0; y < ph; ++y) {
        // The distance from the nearer edge in units of its ramp, taken at the middle of the row;
        // 1 or more is full white. With a top ramp of 4 the first rows get 31, 95, 159 and 223 and
        // then 255, while a bottom ramp of 40 ends at 3.
        const double edge = std::min((y + 0.5) / topRamp, (ph - y - 0.5) / ramp);
        const auto v = static_cast<Uint8>(std::clamp(edge, 0.0, 1.0) * 255);
        for (int x = 0; x < pw; ++x) putPixel(s, x, y, Rgba{v, v, v, 255});
    }
    out.saveJpg(s, UI / file);
    SDL_FreeSurface(s);
}

void writeListMasks(Writer& out) {
    writeListMask(out, "card/cardlistalpha.jpg", 825, 610, 40, 1, 0.85);          // the card upgrade list
    writeListMask(out, "card/cardselectionalpha.jpg", 826, 520, 40, 1, 1);        // the deck's card selection
    writeListMask(out, "card/librarylistalpha.jpg", 925, 510, 40, 1.3, 0.85);     // the library
    // No side margin here, and a top ramp of only 4, so that the first row is readable at once.
    writeListMask(out, "achievements/overview/listalpha.jpg", 676, 505, 40, 1, 1, 0, 4);  // the achievements page
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orv_placeholders <resource directory> <font file>\n";
        return 2;
    }
    // No SDL subsystem is started: the tool draws on surfaces in memory and needs no display, so
    // it can run in a build without one.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::cerr << "orv_placeholders: " << SDL_GetError() << "\n";
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int rc = 0;
    try {
        // The Writer lives inside the try block, so it is gone before the libraries are shut down
        // below.
        Writer out(argv[1], argv[2]);
        writeButtonSheets(out);
        writeBoxes(out);
        writeEffects(out);
        writeMeters(out);
        writeSpellBarArt(out);
        writeCampaignMap(out, argv[1]);
        writeCampaignImages(out);
        writeMissionImages(out);
        writeCityArt(out);
        writeMineArt(out);
        writeCombatArt(out);
        writePvpArt(out);
        writeListMasks(out);
        // Reached only if all the drawing functions came through. After an exception the two lists
        // on disk stay as the last complete run left them.
        out.finish();
    } catch (const std::exception& e) {
        // Failed saves, an unusable font, file system errors and configuration values of the wrong
        // type all arrive here. The run stops at the first one, and the exit code 1 lets the
        // calling build notice it; a wrong call returns 2 instead.
        std::cerr << "orv_placeholders: " << e.what() << "\n";
        rc = 1;
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return rc;
}
