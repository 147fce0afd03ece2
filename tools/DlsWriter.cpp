/*
 * Encodes a DLS bank as a RIFF byte stream: a collection header with the instrument count, the
 * instruments with their regions and optional articulations, a pool table, and the wave pool.
 * Every chunk is opened with ChunkBuilder's Begin or BeginList and closed with End, innermost
 * first, so each parent's size counts everything written inside it. The pool table's offsets are
 * written as zeros and patched while the waves are written.
 */
#include "DlsWriter.h"

#include <cmath>
#include <cstring>

namespace {

// Builds chunks into a byte vector: each Begin returns the offset of the size field that End
// fills in.
class ChunkBuilder {
public:
  // Writes the id and a zero size placeholder; the returned offset points at that placeholder.
  size_t Begin(uint32_t id) {
    U32(id);
    const size_t sizeAt = m_bytes.size();
    U32(0);
    return sizeAt;
  }
  // The list type follows the size field, so End counts it in the list's size.
  size_t BeginList(uint32_t id, uint32_t type) {
    const size_t sizeAt = Begin(id);
    U32(type);
    return sizeAt;
  }
  // The size counts the bytes after the size field. For example, with the size field at offset 4
  // and a 5-byte body, Size() is 13 and the size is 13 - 4 - 4 = 5. The pad byte added for an odd
  // size is left out of this chunk's size but falls within any enclosing chunk that ends later.
  void End(size_t sizeAt) {
    const uint32_t size = static_cast<uint32_t>(m_bytes.size() - sizeAt - 4);
    std::memcpy(&m_bytes[sizeAt], &size, 4);
    if (size % 2 != 0) {
      m_bytes.push_back(0);
    }
  }
  void U16(uint16_t value) { Raw(&value, 2); }
  void U32(uint32_t value) { Raw(&value, 4); }
  void Raw(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }
  size_t Size() const { return m_bytes.size(); }
  // Writable so that values already written, such as the pool table's offsets, can be patched in
  // place.
  std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
  std::vector<uint8_t> m_bytes;
};

void WriteArticulation(ChunkBuilder& out, const std::vector<DlsConnectionToWrite>& connections, bool level2) {
  const size_t list = out.BeginList(dls::kList, level2 ? dls::kLar2 : dls::kLart);
  const size_t block = out.Begin(level2 ? dls::kArt2 : dls::kArt1);
  // The header size, then the count; each connection that follows takes 12 bytes.
  out.U32(8);
  out.U32(static_cast<uint32_t>(connections.size()));
  for (const DlsConnectionToWrite& c : connections) {
    out.U16(c.source);
    out.U16(c.control);
    out.U16(c.destination);
    out.U16(c.transform);
    out.U32(static_cast<uint32_t>(c.scale));
  }
  out.End(block);
  out.End(list);
}

void WriteRegion(ChunkBuilder& out, const DlsRegionToWrite& region, bool level2) {
  const size_t list = out.BeginList(dls::kList, level2 ? dls::kRgn2 : dls::kRgn);
  const size_t header = out.Begin(dls::kRgnh);
  for (uint16_t value : {region.keyLow, region.keyHigh, region.velocityLow, region.velocityHigh}) {
    out.U16(value);
  }
  out.U16(0);  // options
  out.U16(0);  // key group
  // Only the level 2 region header carries the layer field.
  if (level2) {
    out.U16(0);  // layer
  }
  out.End(header);
  const size_t sample = out.Begin(dls::kWsmp);
  // The sample record's size, followed by the loop count; a loop record of 16 bytes follows only
  // when the region loops.
  out.U32(20);
  out.U16(region.unityNote);
  out.U16(static_cast<uint16_t>(region.fineTuneCents));
  out.U32(static_cast<uint32_t>(region.gain));
  out.U32(0);  // options
  out.U32(region.loops ? 1 : 0);
  if (region.loops) {
    out.U32(16);
    out.U32(region.loopType);
    out.U32(region.loopStart);
    out.U32(region.loopLength);
  }
  out.End(sample);
  const size_t link = out.Begin(dls::kWlnk);
  out.U16(0);  // options
  out.U16(0);  // phase group
  out.U32(1);  // channel: left (mono)
  out.U32(region.wave);
  out.End(link);
  if (!region.connections.empty()) {
    WriteArticulation(out, region.connections, level2);
  }
  out.End(list);
}

void WriteInstrument(ChunkBuilder& out, const DlsInstrumentToWrite& instrument, bool level2) {
  const size_t list = out.BeginList(dls::kList, dls::kIns);
  const size_t header = out.Begin(dls::kInsh);
  out.U32(static_cast<uint32_t>(instrument.regions.size()));
  // The drum flag, the bank's MSB in bits 8 to 15 and its LSB in the low byte share one field.
  out.U32((instrument.drums ? dls::kBankDrums : 0) | static_cast<uint32_t>(instrument.bankMsb) << 8 |
          instrument.bankLsb);
  out.U32(instrument.program);
  out.End(header);
  const size_t regions = out.BeginList(dls::kList, dls::kLrgn);
  for (const DlsRegionToWrite& region : instrument.regions) {
    WriteRegion(out, region, level2);
  }
  out.End(regions);
  if (!instrument.connections.empty()) {
    WriteArticulation(out, instrument.connections, level2);
  }
  out.End(list);
}

void WriteWave(ChunkBuilder& out, const DlsWaveToWrite& wave) {
  const size_t list = out.BeginList(dls::kList, dls::kWave);
  const size_t format = out.Begin(dls::kFmt);
  // Bits of 8 or 16 give 1 or 2 bytes per sample; the wave is mono, so bytes per second are the
  // rate times that.
  const uint16_t bytesPerSample = static_cast<uint16_t>(wave.bits / 8);
  out.U16(dls::kPcmFormat);
  out.U16(1);
  out.U32(static_cast<uint32_t>(wave.sampleRate));
  out.U32(static_cast<uint32_t>(wave.sampleRate) * bytesPerSample);
  out.U16(bytesPerSample);
  out.U16(static_cast<uint16_t>(wave.bits));
  out.End(format);
  const size_t data = out.Begin(dls::kData);
  for (int16_t sample : wave.samples) {
    if (wave.bits == 8) {
      // The top byte of the 16-bit sample shifted to unsigned 8-bit: -32768 becomes 0 and 32767
      // becomes 255.
      const uint8_t byte = static_cast<uint8_t>((sample >> 8) + 128);
      out.Raw(&byte, 1);
    } else {
      out.U16(static_cast<uint16_t>(sample));
    }
  }
  out.End(data);
  out.End(list);
}

}  // namespace

std::vector<uint8_t> EncodeDlsBank(const DlsBankToWrite& bank) {
  ChunkBuilder out;
  const size_t form = out.BeginList(dls::kRiff, dls::kDls);
  const size_t header = out.Begin(dls::kColh);
  out.U32(static_cast<uint32_t>(bank.instruments.size()));
  out.End(header);
  const size_t instruments = out.BeginList(dls::kList, dls::kLins);
  for (const DlsInstrumentToWrite& instrument : bank.instruments) {
    WriteInstrument(out, instrument, bank.level2);
  }
  out.End(instruments);

  // The pool table's offsets are known once the waves are written: it is filled in after.
  const size_t table = out.Begin(dls::kPtbl);
  out.U32(8);
  out.U32(static_cast<uint32_t>(bank.waves.size()));
  const size_t cues = out.Size();
  for (size_t i = 0; i < bank.waves.size(); ++i) {
    out.U32(0);
  }
  out.End(table);
  const size_t pool = out.BeginList(dls::kList, dls::kWvpl);
  // Offsets count from just after the pool list's type field, so the first wave's offset is 0.
  const size_t poolBody = out.Size();
  for (size_t i = 0; i < bank.waves.size(); ++i) {
    const uint32_t offset = static_cast<uint32_t>(out.Size() - poolBody);
    std::memcpy(&out.Bytes()[cues + 4 * i], &offset, 4);
    WriteWave(out, bank.waves[i]);
  }
  out.End(pool);
  out.End(form);
  return out.Bytes();
}

std::vector<DlsConnectionToWrite> DlsEnvelopeConnections(double attackSeconds, double decaySeconds,
                                                         double sustainLevel, double releaseSeconds) {
  auto setting = [](uint16_t destination, int32_t scale) {
    DlsConnectionToWrite connection;
    connection.destination = destination;
    connection.scale = scale;
    return connection;
  };
  // Four connections in a fixed order: attack, decay, sustain level and release. A sustain level
  // of 1 becomes 1000 times dls::kScaleOne.
  return {setting(dls::kDstEg1AttackTime, dls::TimecentsFromSeconds(attackSeconds)),
          setting(dls::kDstEg1DecayTime, dls::TimecentsFromSeconds(decaySeconds)),
          setting(dls::kDstEg1SustainLevel,
                  static_cast<int32_t>(std::lround(sustainLevel * 1000 * dls::kScaleOne))),
          setting(dls::kDstEg1ReleaseTime, dls::TimecentsFromSeconds(releaseSeconds))};
}

DlsConnectionToWrite DlsPanConnection(double pan) {
  DlsConnectionToWrite connection;
  connection.destination = dls::kDstPan;
  // The pan value is multiplied by 500 and by dls::kScaleOne, then rounded to the nearest integer.
  connection.scale = static_cast<int32_t>(std::lround(pan * 500 * dls::kScaleOne));
  return connection;
}
