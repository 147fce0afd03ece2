// Encodes a WAV file (the formats the audio engine reads) as Ogg Vorbis with libvorbis; the
// build makes the Ogg fixtures of the tests with it. Host build only.
//   corvel_ogg_encoder <input.wav> <output.ogg>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "ToolOutput.h"
#include "audio/engine/WavFile.h"

namespace {

// Vorbis variable-bitrate quality, on libvorbis's scale of -0.1 to 1.
constexpr float kQuality = 0.4f;
// Frames read per pass; the sample buffer holds this many interleaved frames of all channels.
constexpr uint32_t kBlockFrames = 1024;

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The whole stream; the serial number is fixed, so the same input gives the same bytes.
std::vector<uint8_t> Encode(SoundDecoder& decoder) {
  const int channels = decoder.GetChannels();
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, decoder.GetSampleRate(), kQuality);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<uint8_t> out;
  ogg_packet header;
  ogg_packet commentHeader;
  ogg_packet codeHeader;
  // The three header packets go first and are flushed onto pages of their own before any audio
  // packet is submitted.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    AppendPage(page, out);
  }

  std::vector<int16_t> samples(static_cast<size_t>(kBlockFrames) * channels);
  bool ended = false;
  while (!ended) {
    const uint32_t frames = decoder.Read(samples.data(), kBlockFrames);
    if (frames == 0) {
      // Writing 0 frames tells libvorbis the input has ended, so the following blockout passes
      // drain the last blocks and mark the final packet as end of stream.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
      for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
          // The decoder's frames are interleaved while libvorbis's buffer is one array per
          // channel; dividing by 32768 maps -32768 to -1.0 and 32767 to just below 1.
          buffer[c][i] = samples[i * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(page, out);
          // The page holding the end-of-stream packet is the last one, and it ends the outer loop.
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  }
  // The states are cleared in the reverse of their setup order.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvel_ogg_encoder <input.wav> <output.ogg>\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  const std::vector<uint8_t> wav((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  std::unique_ptr<SoundDecoder> decoder;
  // !input is true only when the file could not be opened: reading through the stream buffer
  // leaves the stream's flags alone.
  if (!input || OpenWavDecoder(wav.data(), wav.size(), decoder) != AudioResult::kOk) {
    std::fprintf(stderr, "corvel_ogg_encoder: cannot read the WAV file %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> ogg = Encode(*decoder);
  // Exit codes: 0 when written, 1 on a read or write failure, 2 on wrong usage.
  return WriteToolOutput("corvel_ogg_encoder", argv[2], ogg) ? 0 : 1;
}
