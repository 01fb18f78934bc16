// Skeleton files: parsing, validation and the shared cache.
#include "platform/render/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {
namespace {

using nlohmann::json;

// Turns skeleton files into parts and keyframed clips, and keeps one shared copy per name. Loading
// reads the text and hands it to the parser, which throws on malformed data; the loader catches
// that and settles for an empty skeleton. Parsing also sets up what later code leans on: parents
// come before their children, keys are sorted by time, and a clip lasts at least until its last
// key. Sampling then reads one channel at a time from those sorted keys.
Vec2 vec2(const json& j, const char* key, Vec2 fallback) {
    if (!j.contains(key)) {
        return fallback;
    }
    const json& v = j.at(key);
    // Only an absent key takes the fallback; one that is present but has the wrong shape is an
    // error.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        throw std::runtime_error(std::string("\"") + key + "\" must be an array of two numbers");
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

// Must stay in the order of SkeletonChannel, because parsing uses one index for both.
const char* kChannelKeys[kChannelCount] = {"rot", "x", "y", "sx", "sy", "a"};

}  // namespace

float neutralValue(SkeletonChannel channel) {
    // Relies on the enum listing the multipliers, from kScaleX on, after the offsets.
    return channel >= kScaleX ? 1.f : 0.f;
}

float sampleChannel(const SkeletonTrack& track, SkeletonChannel channel, float t) {
    const auto& keys = track.channels[channel];
    if (keys.empty()) {
        return neutralValue(channel);
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // Finds the first key at or after t and blends from the one before it: keys (0, 0) and (2,
        // 10) give 2.5 at t = 0.5. Two keys at the same time make a jump, with the first value
        // reached at that moment and the second used just after it.
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 <= t0 ? v1 : v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    }
    return keys.back().second;
}

// The pointer leads into the clips map, so it is good only while this data lives.
const SkeletonClip* SkeletonData::clip(const std::string& clipName) const {
    auto it = clips.find(clipName);
    return it == clips.end() ? nullptr : &it->second;
}

// When a name occurs twice, the first part wins.
int SkeletonData::partIndex(const std::string& partName) const {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == partName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SkeletonData SkeletonData::parse(const std::string& text) {
    json root = json::parse(text);  // throws json::parse_error (a std::exception) on bad syntax
    SkeletonData data;
    data.name = root.value("name", "");
    for (const json& p : root.at("parts")) {
        SkeletonPart part;
        part.name = p.at("name").get<std::string>();
        std::string parent = p.value("parent", "");
        if (!parent.empty()) {
            // Searches only the parts read so far, since this one is added at the end of the loop.
            // A parent's index is therefore always lower than its child's, which rules out cycles
            // and lets nodes be created in one pass.
            part.parent = data.partIndex(parent);
            if (part.parent < 0) {
                throw std::runtime_error("part \"" + part.name + "\" names parent \"" + parent +
                                         "\", which is not listed before it");
            }
        }
        part.picture = p.value("picture", "");
        part.pivot = vec2(p, "pivot", {0, 0});
        part.position = vec2(p, "position", {0, 0});
        part.scale = vec2(p, "scale", {1, 1});
        part.size = vec2(p, "size", {1, 1});
        part.rotation = p.value("rotation", 0.f);
        part.z = p.value("z", 0);
        data.parts.push_back(std::move(part));
    }
    if (root.contains("animations")) {
        for (const auto& [name, a] : root.at("animations").items()) {
            SkeletonClip clip;
            clip.name = name;
            clip.duration = a.value("duration", 0.f);
            clip.loop = a.value("loop", false);
            for (const auto& [partName, keys] : a.at("tracks").items()) {
                SkeletonTrack track;
                track.part = data.partIndex(partName);
                if (track.part < 0) {
                    throw std::runtime_error("animation \"" + name + "\" moves unknown part \"" + partName +
                                             "\"");
                }
                // A key may name just some channels, and each channel collects its own list: a key
                // with "t" 1 and "rot" 30 adds (1, 30) to rotation and leaves the other channels
                // alone.
                for (const json& key : keys) {
                    float t = key.at("t").get<float>();
                    for (int c = 0; c < kChannelCount; ++c) {
                        if (key.contains(kChannelKeys[c])) {
                            track.channels[c].emplace_back(t, key.at(kChannelKeys[c]).get<float>());
                        }
                    }
                }
                for (auto& channel : track.channels) {
                    // The stable sort keeps keys of equal time in file order, which decides the
                    // direction of a jump.
                    std::stable_sort(channel.begin(), channel.end(),
                                     [](const auto& x, const auto& y) { return x.first < y.first; });
                    if (!channel.empty()) {
                        // Stretches the clip to its last key: a stated duration of 1 with a key at
                        // 1.5 becomes 1.5, and a missing duration is taken from the keys.
                        clip.duration = std::max(clip.duration, channel.back().first);
                    }
                }
                clip.tracks.push_back(std::move(track));
            }
            data.clips.emplace(name, std::move(clip));
        }
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    const std::string path = Paths::asset("anim/" + name + ".skel.json");
    const std::optional<std::string> text = Files::read(path, /*logMissing=*/false);
    if (!text) {
        Log::warning("skeleton \"", name, "\" not found at ", path, "; it draws nothing");
    } else {
        try {
            *data = parse(*text);
            // Parsing has replaced the whole object, including the name, so the requested name is
            // put back.
            data->name = name;
        } catch (const std::exception& e) {
            Log::warning("skeleton \"", name, "\" is damaged (", e.what(), "); it draws nothing");
            *data = SkeletonData{};
            data->name = name;
        }
    }
    // Failures are cached as well, so a bad file is read and reported once per name, and a file
    // added later is not picked up.
    cache[name] = data;
    return data;
}

}  // namespace eng
