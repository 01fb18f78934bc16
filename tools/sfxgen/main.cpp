// Writes every sound effect and music loop of the game as Ogg Vorbis files, then decodes them back and
// checks that none is silent, clips, runs too long, or has a seam where it loops.
//   sfxgen OUT_DIR          write and check
//   sfxgen --check OUT_DIR  check files written before
//   sfxgen --table          print the table of files and roles (for docs/assets.md)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"
#include "Music.h"
#include "OggFile.h"
#include "Wave.h"

namespace {

// Vorbis qualities (-0.1 to 1): effects are short and bright, the music loops long and soft.
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.2f;

struct Entry {
    std::string file, role;
    bool loop, music;
    double maxSeconds;
};

std::vector<Entry> catalogue(std::vector<sfx::Clip>* clips, std::vector<sfx::Song>* songList) {
    std::vector<Entry> list;
    for (const auto& c : *clips)
        list.push_back({c.file, c.role, c.loop, false, c.loop ? 10.0 : 3.0});
    for (const auto& s : *songList)
        list.push_back({s.file, s.role, true, true, 40.0});
    return list;
}

// Reads a written file back and judges it; prints one line and returns false on a fault.
bool checkFile(const std::string& dir, const Entry& e) {
    sfx::Wave w;
    std::string path = dir + "/" + e.file + ".ogg";
    if (!sfx::readOgg(path, w)) {
        std::printf("%-34s UNREADABLE\n", e.file.c_str());
        return false;
    }
    double seconds = double(w.size()) / sfx::kRate;
    float peak = w.peak(), rms = w.rms();
    size_t clipped = 0;
    for (float s : w.samples)
        if (std::fabs(s) >= 0.999f)
            ++clipped;
    // A seam that clicks jumps further than any step inside the clip.
    float seam = w.size() > 1 ? std::fabs(w.samples.back() - w.samples.front()) : 1.0f, maxStep = 0;
    for (size_t i = 1; i < w.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(w.samples[i] - w.samples[i - 1]));
    bool ok = peak > 0.1f && rms > 0.005f && clipped == 0 && seconds <= e.maxSeconds && seconds > 0.02;
    if (e.music)
        ok = ok && seconds >= 20.0;
    if (e.loop)
        ok = ok && seam <= maxStep;
    std::printf("%-34s %6.2f s  peak %5.1f dBFS  rms %6.1f dBFS%s%s\n", e.file.c_str(), seconds,
                20 * std::log10(peak + 1e-9f), 20 * std::log10(rms + 1e-9f), e.loop ? "  loop" : "",
                ok ? "" : "  FAULT");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR | --check OUT_DIR | --table\n");
        return 2;
    }
    std::string arg = argv[1];
    bool writing = arg != "--check" && arg != "--table";
    std::vector<sfx::Clip> clips = sfx::buildEffects();
    std::vector<sfx::Song> songList = sfx::songs();
    auto entries = catalogue(&clips, &songList);
    if (arg == "--table") {
        std::printf("| file | plays when |\n| --- | --- |\n");
        for (const auto& e : entries)
            std::printf("| sounds/%s.ogg | %s%s |\n", e.file.c_str(), e.role.c_str(),
                        e.loop ? " (loops)" : "");
        return 0;
    }
    std::string dir = writing ? arg : (argc > 2 ? argv[2] : ".");
    if (writing) {
        std::filesystem::create_directories(dir);
        // the folder holds only what this tool writes: clips of an earlier recipe go
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".wav" || f.path().extension() == ".ogg")
                std::filesystem::remove(f.path());
        for (auto& c : clips) {
            if (c.loop && c.loopLength > 0) {
                // cross-fade what lies past the loop into its start
                size_t L = size_t(c.loopLength * sfx::kRate),
                       tail = c.wave.size() - std::min(c.wave.size(), L);
                for (size_t i = 0; i < tail; ++i) {
                    float k = float(i) / float(tail);
                    c.wave.samples[i] = c.wave.samples[i] * k + c.wave.samples[L + i] * (1 - k);
                }
                c.wave.samples.resize(L);
            }
            if (!c.loop)
                c.wave.softEdges();
            c.wave.normalize(c.level);
            if (!sfx::writeOgg(dir + "/" + c.file + ".ogg", c.wave, kEffectQuality)) {
                std::fprintf(stderr, "cannot write %s/%s.ogg\n", dir.c_str(), c.file.c_str());
                return 1;
            }
        }
        for (const auto& s : songList) {
            sfx::Wave w = sfx::renderSong(s);
            w.normalize(0.85f);
            if (!sfx::writeOgg(dir + "/" + s.file + ".ogg", w, kMusicQuality)) {
                std::fprintf(stderr, "cannot write %s/%s.ogg\n", dir.c_str(), s.file.c_str());
                return 1;
            }
        }
    }
    int faults = 0;
    for (const auto& e : entries)
        if (!checkFile(dir, e))
            ++faults;
    std::printf("%zu sound files, %d faults\n", entries.size(), faults);
    return faults == 0 ? 0 : 1;
}
