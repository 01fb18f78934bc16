// Mono buffers and 16-bit PCM WAV files.
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sfx {

void Wave::mix(const Wave& other, double at, float gain) {
    size_t start = size_t(std::max(0.0, at) * kRate);
    if (samples.size() < start + other.size())
        samples.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i)
        samples[start + i] += other.samples[i] * gain;
}

float Wave::peak() const {
    float p = 0;
    for (float s : samples)
        p = std::max(p, std::fabs(s));
    return p;
}

float Wave::rms() const {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return float(std::sqrt(sum / samples.size()));
}

void Wave::normalize(float target) {
    float p = peak();
    if (p < 1e-6f)
        return;
    float k = target / p;
    for (float& s : samples)
        s *= k;
}

void Wave::softEdges(double fadeIn, double fadeOut) {
    size_t n = samples.size();
    size_t in = std::min(n, size_t(fadeIn * kRate)), out = std::min(n, size_t(fadeOut * kRate));
    for (size_t i = 0; i < in; ++i)
        samples[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= float(i) / float(out);
}

namespace {

void put32(std::ofstream& f, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    f.write(reinterpret_cast<char*>(b), 4);
}
void put16(std::ofstream& f, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    f.write(reinterpret_cast<char*>(b), 2);
}
uint32_t get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

bool writeWav(const std::string& path, const Wave& wave, int channels) {
    std::ofstream f(path, std::ios::binary);
    if (!f)
        return false;
    uint32_t frames = uint32_t(wave.size());
    uint32_t bytes = frames * 2 * channels;
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, uint16_t(channels));
    put32(f, kRate);
    put32(f, kRate * 2 * channels);
    put16(f, uint16_t(2 * channels));
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        float s = std::clamp(wave.samples[i], -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i) * channels + c] = int16_t(std::lround(s * 32767.0f));
    }
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
    return bool(f);
}

bool readWav(const std::string& path, Wave& wave) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVEfmt ", 8))
        return false;
    int channels = get16(&d[22]);
    if (get16(&d[20]) != 1 || get16(&d[34]) != 16 || (channels != 1 && channels != 2))
        return false;
    if (std::memcmp(&d[36], "data", 4))
        return false;
    uint32_t bytes = std::min<uint32_t>(get32(&d[40]), uint32_t(d.size() - 44));
    size_t frames = bytes / (2 * channels);
    wave.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float acc = 0;
        for (int c = 0; c < channels; ++c)
            acc += int16_t(get16(&d[44 + (i * channels + c) * 2])) / 32768.0f;
        wave.samples[i] = acc / channels;
    }
    return true;
}

}  // namespace sfx
