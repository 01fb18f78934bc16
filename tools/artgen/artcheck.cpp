// Loads every generated picture through SDL2_image's SVG loader, checks the skeleton files against
// the pictures, and can lay the pictures out on a contact sheet for review.
//   artcheck ART_DIR ANIM_DIR [SHEET.png [CELL [PREFIX]]]
//   artcheck --strip ART_DIR SKELETON.json OUT.png FRAMES CELL CLIP...   (poses each clip in a row of frames)
//   artcheck --compose ART_DIR LAYOUT.txt OUT.png W H   (lines "picture cx cy w h angle flip alpha"; w, h 0 =
//   own size)
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads each picture named in a manifest, counts the ones that fail or come out blank, and uses
// the same names to check the JSON skeletons. The first argument picks the mode: the two flags
// branch off early and return their own result, while the plain run adds its problems into one
// count that decides the exit code. The strip and layout modes work alike: a software renderer
// paints into a surface, a map keeps one texture per picture name, with null for a picture that
// did not load, and the surface is saved as a PNG.
std::vector<std::string> readManifest(const std::string& artDir) {
    std::ifstream in(artDir + "/manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// Share of pixels that are not fully transparent; an empty picture is a broken one (except anchors).
double coverage(SDL_Surface* s) {
    // One known format puts alpha in the top 8 bits of each 32-bit pixel, whatever format the
    // loader produced.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c)
        return 0;
    long lit = 0;
    for (int y = 0; y < c->h; ++y) {
        // The pitch counts bytes and may include padding, so the row offset is added to a byte
        // pointer before the cast to pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x)
            if ((row[x] >> 24) != 0)
                ++lit;
    }
    // The max avoids dividing by zero for a picture without area. 20 lit pixels of 100 x 100 give
    // 0.002, which just passes the limit in main.
    double share = double(lit) / double(std::max(1, c->w * c->h));
    SDL_FreeSurface(c);
    return share;
}

int checkSkeletons(const std::string& animDir, const std::set<std::string>& pictures) {
    static const char* kSoldierClips[] = {"run",   "fastrun", "idle",    "Attack01", "Attack02", "damage",
                                          "death", "sleep",   "victory", "lose",     "spownfall"};
    static const char* kArmies[] = {"Vikings", "Ninjas", "Knights", "Wildlings", "ParsArmy"};
    int errors = 0;
    // Each entry directly in the folder is parsed as a skeleton, so a stray file of another kind
    // counts as bad JSON.
    for (const auto& entry : std::filesystem::directory_iterator(animDir)) {
        std::ifstream in(entry.path());
        nlohmann::json skel;
        try {
            skel = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            std::printf("BAD JSON %s: %s\n", entry.path().c_str(), e.what());
            ++errors;
            continue;
        }
        // All names are gathered before the parents are checked, so this check finds a parent
        // wherever it stands in the list.
        std::set<std::string> partNames;
        for (const auto& p : skel["parts"])
            partNames.insert(p["name"].get<std::string>());
        for (const auto& p : skel["parts"]) {
            std::string parent = p["parent"];
            // An empty parent marks a root part, which hangs on nothing.
            if (!parent.empty() && !partNames.count(parent)) {
                std::printf("%s: part %s has unknown parent %s\n", entry.path().c_str(),
                            p["name"].get<std::string>().c_str(), parent.c_str());
                ++errors;
            }
            if (!pictures.count(p["picture"].get<std::string>())) {
                std::printf("%s: missing picture %s\n", entry.path().c_str(),
                            p["picture"].get<std::string>().c_str());
                ++errors;
            }
        }
        for (const auto& [clip, data] : skel["animations"].items())
            for (const auto& [part, keys] : data["tracks"].items()) {
                if (!partNames.count(part)) {
                    std::printf("%s: clip %s animates unknown part %s\n", entry.path().c_str(), clip.c_str(),
                                part.c_str());
                    ++errors;
                }
                // Starting below zero lets a first key at 0 pass. Equal times are allowed, and a
                // key without "t" counts as 0. The small margin absorbs rounding: with a duration
                // of 0.8, a key at 0.8005 passes and one at 0.802 is reported.
                float last = -1;
                for (const auto& k : keys) {
                    float t = k.value("t", 0.0f);
                    if (t < last || t > data["duration"].get<float>() + 1e-3f) {
                        std::printf("%s: clip %s part %s has keys out of order or past the end\n",
                                    entry.path().c_str(), clip.c_str(), part.c_str());
                        ++errors;
                    }
                    // The time moves on even after a bad key, so 0, 0.5, 0.3, 0.4 is reported
                    // once, for 0.3.
                    last = t;
                }
            }
        // The name inside the file, not the file name, decides whether this is an army. An army
        // needs 11 clips for each of two sides, 22 in all, such as run_PlayerOne.
        std::string name = skel["name"];
        if (std::find(std::begin(kArmies), std::end(kArmies), name) != std::end(kArmies))
            for (const char* base : kSoldierClips)
                for (const char* side : {"_PlayerOne", "_PlayerTwo"})
                    if (!skel["animations"].contains(std::string(base) + side)) {
                        std::printf("%s: missing clip %s%s\n", name.c_str(), base, side);
                        ++errors;
                    }
    }
    return errors;
}

// Value of one keyed property at time t: linear between the keys that carry it, held past the ends.
float sample(const nlohmann::json& keys, const char* prop, float t, float fallback) {
    float t0 = 0, v0 = fallback;
    bool have = false;
    for (const auto& k : keys) {
        // Keys that lack this property are passed over, so each property runs between its own keys
        // even when others are keyed in between.
        if (!k.contains(prop))
            continue;
        float kt = k.value("t", 0.0f), kv = k[prop].get<float>();
        if (!have && t <= kt)
            return kv;
        // With 0 at time 0 and 30 at time 0.5, time 0.2 gives 0 + 30 * 0.2 / 0.5 = 12. Two keys at
        // the same time make a step: the first value holds at that moment, the second applies
        // right after it.
        if (have && t <= kt)
            return kt > t0 ? v0 + (kv - v0) * (t - t0) / (kt - t0) : kv;
        t0 = kt;
        v0 = kv;
        have = true;
    }
    // Past the last key its value is held. The fallback is returned when no key carries the
    // property, so callers pass the value that changes nothing: 0 for offsets, 1 for factors.
    return have ? v0 : fallback;
}

// The fields are filled by position in brace lists, so their order must not change.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    // The right-hand transform is applied first, so a parent stands on the left of its child. A
    // scale of 2 with tx 10, times a shift of 3, puts the origin at 2 * 3 + 10 = 16.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// Draws a skeleton clip frame by frame, the way the game's runtime is meant to read the files.
int drawStrip(const std::string& artDir, const std::string& skelPath, const std::string& out, int frames,
              int cell, const std::vector<std::string>& clips) {
    std::ifstream in(skelPath);
    nlohmann::json skel = nlohmann::json::parse(in);
    // Columns are frames and rows are clips: 8 frames of 2 clips at cell size 128 make a 1024 x
    // 256 sheet.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, frames * cell, int(clips.size()) * cell, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws into the sheet's own pixels, so no window is needed, but the sheet must
    // outlive the renderer.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sheet);
    SDL_SetRenderDrawColor(r, 246, 242, 234, 255);
    SDL_RenderClear(r);
    std::map<std::string, SDL_Texture*> tex;
    for (const auto& p : skel["parts"]) {
        std::string pic = p["picture"];
        if (tex.count(pic))
            continue;
        SDL_Surface* s = IMG_Load((artDir + "/" + pic + ".svg").c_str());
        // A failed load is stored as null, so it is not tried again for other parts, and the parts
        // that use it are skipped when drawing.
        tex[pic] = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
        if (s)
            SDL_FreeSurface(s);
    }
    for (size_t row = 0; row < clips.size(); ++row) {
        // An unknown clip leaves its row blank and does not change the result code.
        if (!skel["animations"].contains(clips[row])) {
            std::printf("no clip %s\n", clips[row].c_str());
            continue;
        }
        const auto& clip = skel["animations"][clips[row]];
        float dur = clip["duration"];
        for (int fr = 0; fr < frames; ++fr) {
            // The frames span the clip with both ends included: 5 frames of a 1 second clip fall
            // at 0, 0.25, 0.5, 0.75 and 1. A single frame shows time 0, and the max keeps its
            // divisor above zero.
            float t = dur * fr / std::max(1, frames - 1);
            std::map<std::string, Affine> world;
            std::map<std::string, float> alpha;
            std::vector<std::pair<int, const nlohmann::json*>> order;
            for (const auto& p : skel["parts"]) {
                std::string name = p["name"];
                const nlohmann::json empty = nlohmann::json::array();
                // A part without a track gets the empty list, so every sample falls back and the
                // part keeps its rest pose. The test comes first because a const JSON object must
                // not be indexed by an absent key.
                const auto& keys = clip["tracks"].contains(name) ? clip["tracks"][name] : empty;
                // Keys are relative to the rest pose: rotation in degrees and position are added,
                // scale is multiplied. A rest scale of 0.5 with a key of 1.2 gives 0.6.
                float rot = p["rotation"].get<float>() + sample(keys, "rot", t, 0);
                float x = p["position"][0].get<float>() + sample(keys, "x", t, 0);
                float y = p["position"][1].get<float>() + sample(keys, "y", t, 0);
                float sx = p["scale"][0].get<float>() * sample(keys, "sx", t, 1);
                float sy = p["scale"][1].get<float>() * sample(keys, "sy", t, 1);
                float rad = rot * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
                // Scale acts first, along the part's own axes, then rotation, then the shift. With
                // y up, a positive angle turns counter-clockwise.
                Affine local{cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
                std::string parent = p["parent"];
                // Parts must be listed with parents before their children, because the parent's
                // finished transform is read here.
                world[name] = parent.empty() ? local : world[parent] * local;
                // Fading carries down the tree: a part at 0.5 under a parent at 0.5 is drawn at
                // 0.25.
                alpha[name] = (parent.empty() ? 1.0f : alpha[parent]) * sample(keys, "a", t, 1);
                order.push_back({p["z"].get<int>(), &p});
            }
            // Lower z is painted first and so lies behind. The stable sort keeps file order among
            // parts with equal z.
            std::stable_sort(order.begin(), order.end(),
                             [](auto& l, auto& rr) { return l.first < rr.first; });
            // Skeleton space is y up with the origin at the feet; the cell puts the feet near its bottom.
            Affine screen{1, 0, 0, -1, fr * cell + cell * 0.5f, row * cell + cell * 0.88f};
            for (auto& [z, pp] : order) {
                const auto& p = *pp;
                SDL_Texture* tx = tex[p["picture"].get<std::string>()];
                if (!tx)
                    continue;
                float w = p["size"][0], h = p["size"][1], px = p["pivot"][0], py = p["pivot"][1];
                Affine m = screen * world[p["name"].get<std::string>()];
                // The pivot is measured from the picture's top left corner with y down, and lands
                // on the part's origin. For size 40 x 60 and pivot 20, 10 the top left is (-20,
                // 10) and the bottom right (20, -50).
                float corners[4][2] = {{-px, py}, {w - px, py}, {w - px, py - h}, {-px, py - h}};
                float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                SDL_Vertex v[4];
                // Clamping comes before the narrowing to a byte, where a value outside 0 to 255
                // would not fit.
                Uint8 al = Uint8(std::clamp(alpha[p["name"].get<std::string>()], 0.0f, 1.0f) * 255);
                for (int i = 0; i < 4; ++i) {
                    v[i].position = {m.a * corners[i][0] + m.c * corners[i][1] + m.tx,
                                     m.b * corners[i][0] + m.d * corners[i][1] + m.ty};
                    v[i].color = {255, 255, 255, al};
                    v[i].tex_coord = {uv[i][0], uv[i][1]};
                }
                // Two triangles sharing the diagonal from corner 0 to corner 2 make up the quad.
                int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(r, tx, v, 4, idx, 6);
            }
        }
    }
    // Draw calls may wait in the renderer's queue until the present, so the sheet is saved only
    // after it.
    SDL_RenderPresent(r);
    int rc = IMG_SavePNG(sheet, out.c_str());
    // Textures belong to the renderer and must go before it, and the surface it draws on goes
    // last.
    for (auto& [k, t] : tex)
        if (t)
            SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sheet);
    return rc == 0 ? 0 : 1;
}

// Lays pictures out on one canvas, to see how the pieces look together in a scene.
int compose(const std::string& artDir, const std::string& layoutPath, const std::string& out, int w, int h) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    std::ifstream in(layoutPath);
    std::map<std::string, SDL_Texture*> tex;
    std::map<std::string, SDL_Point> sizes;
    // Fields are split at white space, so a picture name cannot contain any. Pictures are painted
    // in file order, later ones on top.
    for (std::string pic; in >> pic;) {
        float cx, cy, pw, ph, angle, alpha;
        int flip;
        in >> cx >> cy >> pw >> ph >> angle >> flip >> alpha;
        if (!tex.count(pic)) {
            SDL_Surface* s = IMG_Load((artDir + "/" + pic + ".svg").c_str());
            tex[pic] = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
            // The size is noted here because the surface is freed once the texture exists.
            sizes[pic] = s ? SDL_Point{s->w, s->h} : SDL_Point{0, 0};
            if (s)
                SDL_FreeSurface(s);
            if (!s)
                std::printf("missing %s\n", pic.c_str());
        }
        SDL_Texture* t = tex[pic];
        if (!t)
            continue;
        // Each side falls back on its own: width 50 with height 0 keeps the picture's full height
        // and does not scale it in proportion.
        if (pw <= 0)
            pw = float(sizes[pic].x);
        if (ph <= 0)
            ph = float(sizes[pic].y);
        // The layout gives the centre: cx 100 with a width of 40 starts at x 80.
        SDL_FRect dst{cx - pw / 2, cy - ph / 2, pw, ph};
        // Alpha is a state of the texture, which repeated pictures share, so it is set again
        // before each draw.
        SDL_SetTextureAlphaMod(t, Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255));
        SDL_RenderCopyExF(r, t, nullptr, &dst, angle, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
    int rc = IMG_SavePNG(canvas, out.c_str());
    for (auto& [k, t] : tex)
        if (t)
            SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    return rc == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--compose") {
        if (argc < 7) {
            std::fprintf(stderr, "usage: artcheck --compose ART_DIR LAYOUT.txt OUT.png W H\n");
            return 2;
        }
        // The dummy driver lets the tool run without a display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(0);
        int rc = compose(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
        SDL_Quit();
        return rc;
    }
    if (argc > 1 && std::string(argv[1]) == "--strip") {
        if (argc < 8) {
            std::fprintf(stderr,
                         "usage: artcheck --strip ART_DIR SKELETON.json OUT.png FRAMES CELL CLIP...\n");
            return 2;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(0);
        std::vector<std::string> clips(argv + 7, argv + argc);
        int rc = drawStrip(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]), clips);
        SDL_Quit();
        return rc;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: artcheck ART_DIR ANIM_DIR [SHEET.png [CELL [PREFIX]]]\n");
        return 2;
    }
    std::string artDir = argv[1];
    std::string sheetPath = argc > 3 ? argv[3] : "";
    int cell = argc > 4 ? std::atoi(argv[4]) : 96;
    std::string prefix = argc > 5 ? argv[5] : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // IMG_Init returns the formats it made ready, so 0 means PNG support failed. SVG has no flag
    // of its own.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    auto names = readManifest(artDir);
    if (names.empty()) {
        std::fprintf(stderr, "no pictures listed in %s/manifest.txt\n", artDir.c_str());
        return 1;
    }
    // Names of pictures that fail to load stay in the set, so a broken picture is not reported
    // again as missing by the skeleton check.
    std::set<std::string> pictures(names.begin(), names.end());
    int errors = 0;
    std::vector<SDL_Surface*> loaded;
    for (const auto& n : names) {
        SDL_Surface* s = IMG_Load((artDir + "/" + n + ".svg").c_str());
        if (!s) {
            std::printf("FAILED %s: %s\n", n.c_str(), IMG_GetError());
            ++errors;
            continue;
        }
        // Pictures whose names end in "root" are anchors and may be blank.
        bool anchor = n.size() >= 4 && n.compare(n.size() - 4, 4, "root") == 0;
        if (!anchor && coverage(s) < 0.002) {
            std::printf("EMPTY %s (%dx%d)\n", n.c_str(), s->w, s->h);
            ++errors;
        }
        // Without a prefix the sheet takes everything but anchors; with one it takes any name that
        // starts with it, anchors included. Surfaces kept here are freed after being drawn on the
        // sheet.
        if (prefix.empty() ? !anchor : n.rfind(prefix, 0) == 0)
            loaded.push_back(s);
        else
            SDL_FreeSurface(s);
    }
    errors += checkSkeletons(argv[2], pictures);
    std::printf("%zu pictures checked, %d problems\n", names.size(), errors);
    if (!sheetPath.empty() && !loaded.empty()) {
        // The factor makes the sheet wider than tall: 40 pictures give the root of 64, so 8
        // columns, and rounding up gives 5 rows.
        int cols = std::max(1, int(std::ceil(std::sqrt(double(loaded.size()) * 1.6))));
        int rows = int((loaded.size() + cols - 1) / cols);
        SDL_Surface* sheet =
            SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * cell, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < cols * rows; ++i) {
            SDL_Rect r{(i % cols) * cell, (i / cols) * cell, cell, cell};
            bool odd = ((i % cols) + (i / cols)) % 2;
            SDL_FillRect(sheet, &r, odd ? 0xFFE9E4DA : 0xFFF6F2EA);
        }
        for (size_t i = 0; i < loaded.size(); ++i) {
            SDL_Surface* s = loaded[i];
            // One factor for both sides keeps the proportions and leaves at least 3 pixels of
            // margin. In a 96 cell, a 180 x 60 picture gets 0.5 and becomes 90 x 30, while small
            // pictures are enlarged.
            double k = std::min(double(cell - 6) / s->w, double(cell - 6) / s->h);
            int w = std::max(1, int(s->w * k)), h = std::max(1, int(s->h * k));
            SDL_Rect dst{int(i % cols) * cell + (cell - w) / 2, int(i / cols) * cell + (cell - h) / 2, w, h};
            // Blending lets the chequered ground show through the transparent parts.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(s, nullptr, sheet, &dst);
            SDL_FreeSurface(s);
        }
        if (IMG_SavePNG(sheet, sheetPath.c_str()) != 0) {
            std::fprintf(stderr, "could not write %s: %s\n", sheetPath.c_str(), IMG_GetError());
            // The count was printed before this point, so a failed write shows only in the message
            // above and the exit code.
            ++errors;
        }
        SDL_FreeSurface(sheet);
    }
    IMG_Quit();
    SDL_Quit();
    return errors == 0 ? 0 : 1;
}
