// Ogg Vorbis writing and reading for the synthesiser.
#include "OggFile.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace sfx {

namespace {

// Encodes a wave as a one-channel Vorbis stream and decodes such files back into samples. On
// writing, samples pass through the encoder as blocks, then packets, then Ogg pages, which this
// helper puts on disk. With `flush` it forces out a part-filled page, as needed after the headers
// and at the end; without it, only pages that are ready are written. A short write returns false,
// which stops the encoding loop but still lets writeOgg() release the encoder's state.
bool writePages(std::FILE* out, ogg_stream_state& stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, size_t(page.header_len), out) != size_t(page.header_len) ||
            std::fwrite(page.body, 1, size_t(page.body_len), out) != size_t(page.body_len))
            return false;
    }
    return true;
}

}  // namespace

bool writeOgg(const std::string& path, const Wave& wave, float quality) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!out)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Dots & Castles sfxgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x0D07C457);  // any serial number: one stream per file
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Vorbis in Ogg requires the audio to begin on a fresh page, so the headers are flushed before
    // any sound is encoded.
    bool ok = writePages(out.get(), stream, true);

    const size_t chunk = 4096;
    // The pass with n == 0 marks the end and lets the encoder drain: 10000 samples go in as 4096,
    // 4096, 1808 and 0. An empty wave goes straight to that last pass.
    for (size_t at = 0, n = 0; ok; at += n) {
        n = std::min(chunk, wave.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = wave.samples[at + i];
            vorbis_analysis_wrote(&dsp, int(n));
        }
        // The encoder looks ahead, so one chunk may yield no block or several.
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = writePages(out.get(), stream, false);
            }
        }
        if (n == 0)
            break;
    }
    ok = ok && writePages(out.get(), stream, true);
    // The block and the encoder state refer to `info`, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

bool readOgg(const std::string& path, Wave& wave) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    // Nothing here resamples, so another rate would change pitch and length; such a file is
    // refused.
    if (info == nullptr || info->rate != kRate || info->channels < 1) {
        ov_clear(&file);
        return false;
    }
    // Until here a failure leaves the caller's wave untouched; a decoding error later leaves it
    // holding the part already read.
    wave.samples.clear();
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0)
        wave.samples.reserve(size_t(total));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        // Negative values include gaps in the data, so a damaged file fails instead of coming back
        // shortened. Zero is the normal end.
        if (frames < 0) {
            ov_clear(&file);
            return false;
        }
        if (frames == 0)
            break;
        for (long i = 0; i < frames; ++i) {
            float acc = 0;
            for (int c = 0; c < info->channels; ++c)
                acc += pcm[c][i];
            // Averaging keeps the sum within the range of the inputs: 0.5 and -0.1 become 0.2.
            wave.samples.push_back(acc / float(info->channels));
        }
    }
    ov_clear(&file);
    return true;
}

}  // namespace sfx
