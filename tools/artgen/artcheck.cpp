// Loads every generated picture through SDL2_image's SVG loader, checks the skeleton files against
// the pictures, and can lay the pictures out on a contact sheet for review.
//   artcheck ART_DIR ANIM_DIR [SHEET.png [CELL [PREFIX]]]
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readManifest(const std::string& artDir) {
    std::ifstream in(artDir + "/manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// Share of pixels that are not fully transparent; an empty picture is a broken one (except anchors).
double coverage(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return 0;
    long lit = 0;
    for (int y = 0; y < c->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x)
            if ((row[x] >> 24) != 0) ++lit;
    }
    double share = double(lit) / double(std::max(1, c->w * c->h));
    SDL_FreeSurface(c);
    return share;
}

int checkSkeletons(const std::string& animDir, const std::set<std::string>& pictures) {
    static const char* kSoldierClips[] = {"run", "fastrun", "idle", "Attack01", "Attack02", "damage", "death",
                                          "sleep", "victory", "lose", "spownfall"};
    static const char* kArmies[] = {"Vikings", "Ninjas", "Knights", "Wildlings", "ParsArmy"};
    int errors = 0;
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
        std::set<std::string> partNames;
        for (const auto& p : skel["parts"]) partNames.insert(p["name"].get<std::string>());
        for (const auto& p : skel["parts"]) {
            std::string parent = p["parent"];
            if (!parent.empty() && !partNames.count(parent)) {
                std::printf("%s: part %s has unknown parent %s\n", entry.path().c_str(), p["name"].get<std::string>().c_str(),
                            parent.c_str());
                ++errors;
            }
            if (!pictures.count(p["picture"].get<std::string>())) {
                std::printf("%s: missing picture %s\n", entry.path().c_str(), p["picture"].get<std::string>().c_str());
                ++errors;
            }
        }
        for (const auto& [clip, data] : skel["animations"].items())
            for (const auto& [part, keys] : data["tracks"].items()) {
                if (!partNames.count(part)) {
                    std::printf("%s: clip %s animates unknown part %s\n", entry.path().c_str(), clip.c_str(), part.c_str());
                    ++errors;
                }
                float last = -1;
                for (const auto& k : keys) {
                    float t = k.value("t", 0.0f);
                    if (t < last || t > data["duration"].get<float>() + 1e-3f) {
                        std::printf("%s: clip %s part %s has keys out of order or past the end\n", entry.path().c_str(),
                                    clip.c_str(), part.c_str());
                        ++errors;
                    }
                    last = t;
                }
            }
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artcheck ART_DIR ANIM_DIR [SHEET.png [CELL [PREFIX]]]\n");
        return 2;
    }
    std::string artDir = argv[1];
    std::string sheetPath = argc > 3 ? argv[3] : "";
    int cell = argc > 4 ? std::atoi(argv[4]) : 96;
    std::string prefix = argc > 5 ? argv[5] : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    auto names = readManifest(artDir);
    if (names.empty()) {
        std::fprintf(stderr, "no pictures listed in %s/manifest.txt\n", artDir.c_str());
        return 1;
    }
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
        bool anchor = n.size() >= 4 && n.compare(n.size() - 4, 4, "root") == 0;
        if (!anchor && coverage(s) < 0.002) {
            std::printf("EMPTY %s (%dx%d)\n", n.c_str(), s->w, s->h);
            ++errors;
        }
        if (prefix.empty() ? !anchor : n.rfind(prefix, 0) == 0)
            loaded.push_back(s);
        else
            SDL_FreeSurface(s);
    }
    errors += checkSkeletons(argv[2], pictures);
    std::printf("%zu pictures checked, %d problems\n", names.size(), errors);
    if (!sheetPath.empty() && !loaded.empty()) {
        int cols = std::max(1, int(std::ceil(std::sqrt(double(loaded.size()) * 1.6))));
        int rows = int((loaded.size() + cols - 1) / cols);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * cell, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < cols * rows; ++i) {
            SDL_Rect r{(i % cols) * cell, (i / cols) * cell, cell, cell};
            bool odd = ((i % cols) + (i / cols)) % 2;
            SDL_FillRect(sheet, &r, odd ? 0xFFE9E4DA : 0xFFF6F2EA);
        }
        for (size_t i = 0; i < loaded.size(); ++i) {
            SDL_Surface* s = loaded[i];
            double k = std::min(double(cell - 6) / s->w, double(cell - 6) / s->h);
            int w = std::max(1, int(s->w * k)), h = std::max(1, int(s->h * k));
            SDL_Rect dst{int(i % cols) * cell + (cell - w) / 2, int(i / cols) * cell + (cell - h) / 2, w, h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(s, nullptr, sheet, &dst);
            SDL_FreeSurface(s);
        }
        if (IMG_SavePNG(sheet, sheetPath.c_str()) != 0) {
            std::fprintf(stderr, "could not write %s: %s\n", sheetPath.c_str(), IMG_GetError());
            ++errors;
        }
        SDL_FreeSurface(sheet);
    }
    IMG_Quit();
    SDL_Quit();
    return errors == 0 ? 0 : 1;
}
