/*
 * Parses a RIFF DLS form into a DlsBank of instruments, regions with articulations, and 16-bit
 * mono waves. DlsBankReader walks the form's chunks in any order and keeps the first fault in
 * m_result; every loop stops once it is set, and only the first fault is logged. Regions cannot be
 * tied to waves until the pool table and wave pool are both read, so their cues are kept in
 * m_links, parallel to instruments and regions. LinkRegions resolves them at the end. The finished
 * bank reaches the caller only when nothing failed.
 */
#include "audio/engine/DlsBank.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "runtime/LogMessage.h"
#include "audio/engine/DlsFormat.h"
#include "audio/engine/RiffChunks.h"
#include "audio/engine/SoundDecoder.h"
#include "core/ByteReader.h"

namespace {

// The wsmp fixed header: size, unity note, fine tune, gain, options and loop count; 4+2+2+4+4+4
// bytes.
constexpr uint32_t kSampleInfoMinSize = 20;
// A loop record: size, type, start and length, 4 bytes each.
constexpr uint32_t kLoopMinSize = 16;
// Bounds the program, key and velocity ranges, and the unity note.
constexpr uint8_t kMaxMidiValue = 127;
// Sample gains are kept within these, in decibels.
constexpr double kMinSampleGainDb = -96;
constexpr double kMaxSampleGainDb = 24;
// A list header: "LIST", its size and its type, before the body.
constexpr size_t kListHeaderSize = 12;

// What a region said about its wave, kept until linking. hasSample: it had its own wsmp. cue: an
// index into the pool table.
struct RegionLink {
  bool hasSample = false;
  bool hasLink = false;
  uint32_t cue = 0;
};

// A wave's offset within the pool, which pool-table entries are matched against, and the wsmp the
// wave carried itself.
struct PoolWave {
  size_t offset = 0;
  bool hasSample = false;
  DlsSampleInfo sample;
};

}  // namespace

// Reads one bank; the first fault ends the reading.
class DlsBankReader {
public:
  // The reader keeps state across the bank, so each bank needs a fresh reader; DlsBank::Read makes
  // one per call.
  AudioResult Read(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank>& bank);

private:
  // Logs the fault; kFileBad, or the result given.
  AudioResult Refuse(const std::string& fault, AudioResult result = AudioResult::kFileBad);
  bool Failed() const { return m_result != AudioResult::kOk; }
  // A list's fault, when the walk over it stopped at one.
  void CheckWalk(const RiffChunks& chunks, const std::string& where);

  void ReadInstrument(const RiffChunk& list);
  void ReadRegion(const RiffChunk& list, DlsInstrument& instrument, const std::string& where);
  void ReadArticulation(const RiffChunk& list, DlsArticulation& articulation, const std::string& where);
  bool ReadSampleInfo(const RiffChunk& chunk, DlsSampleInfo& sample, const std::string& where);
  void ReadPoolTable(const RiffChunk& chunk);
  void ReadWavePool(const RiffChunk& list);
  void ReadWave(const RiffChunk& list, size_t offset);
  // Points every region at its wave and gives it its sample information.
  void LinkRegions();

  // kOk until the first fault. Later faults neither replace it nor are logged.
  AudioResult m_result = AudioResult::kOk;
  std::unique_ptr<DlsBank> m_bank;
  bool m_hasCollectionHeader = false;
  // The instrument count from colh, checked against the instruments actually read.
  uint32_t m_announcedInstruments = 0;
  bool m_hasPoolTable = false;
  // Pool-table entries: wave offsets within the pool, indexed by a region's cue.
  std::vector<uint32_t> m_cues;
  bool m_hasWavePool = false;
  // Parallel to m_bank->m_waves: entry i describes wave i.
  std::vector<PoolWave> m_poolWaves;
  // Per instrument, per region.
  std::vector<std::vector<RegionLink>> m_links;
  // Scratch for the instrument being read, reset at the start of each ReadInstrument.
  bool m_instrumentHasArticulation = false;
  DlsArticulation m_instrumentArticulation;
};

// Callers may return Refuse(...) even after an earlier fault; they then report the first result,
// not the new one.
AudioResult DlsBankReader::Refuse(const std::string& fault, AudioResult result) {
  if (!Failed()) {
    LogMessage("DLS bank refused: %s", fault.c_str());
    m_result = result;
  }
  return m_result;
}

void DlsBankReader::CheckWalk(const RiffChunks& chunks, const std::string& where) {
  if (!chunks.Fault().empty()) {
    Refuse(where + ": " + chunks.Fault());
  }
}

AudioResult DlsBankReader::Read(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank>& bank) {
  // Cleared first, so on any failure the caller holds no bank.
  bank.reset();
  m_bank.reset(new DlsBank());
  RiffChunks file(data, size);
  RiffChunk form;
  if (!file.Next(form)) {
    // An empty fault from the walker means the data held no chunk at all.
    return Refuse(file.Fault().empty() ? "the file is empty" : file.Fault());
  }
  if (form.id != dls::kRiff || form.listType != dls::kDls) {
    return Refuse("the file is not a RIFF DLS form", AudioResult::kFormat);
  }
  RiffChunks chunks(form.data, form.size);
  RiffChunk chunk;
  // Top-level chunks come in any order, and unknown ones are skipped.
  while (!Failed() && chunks.Next(chunk)) {
    if (chunk.id == dls::kColh) {
      ByteReader header(chunk.data, chunk.size);
      m_hasCollectionHeader = header.ReadU32(m_announcedInstruments);
      if (!m_hasCollectionHeader) {
        Refuse("the colh chunk is cut short");
      }
    } else if (chunk.IsList(dls::kLins)) {
      RiffChunks instruments(chunk.data, chunk.size);
      RiffChunk instrument;
      while (!Failed() && instruments.Next(instrument)) {
        if (instrument.IsList(dls::kIns)) {
          ReadInstrument(instrument);
        }
      }
      CheckWalk(instruments, "the instrument list");
    } else if (chunk.id == dls::kPtbl) {
      ReadPoolTable(chunk);
    } else if (chunk.IsList(dls::kWvpl)) {
      ReadWavePool(chunk);
    }
  }
  // A walk can stop early on a malformed chunk header; CheckWalk turns that into a failure.
  CheckWalk(chunks, "the DLS form");
  if (Failed()) {
    return m_result;
  }
  const size_t instrumentCount = m_bank->m_instruments.size();
  // When several chunks are missing, the first in this order is named: colh, then ptbl, then the
  // wave pool.
  if (!m_hasCollectionHeader || !m_hasPoolTable || !m_hasWavePool) {
    return Refuse(!m_hasCollectionHeader ? "no colh chunk"
                  : !m_hasPoolTable      ? "no ptbl chunk"
                                         : "no wave pool");
  }
  // Example: colh announces 3 instruments and lins holds 2, so the bank is refused.
  if (m_announcedInstruments != instrumentCount) {
    return Refuse("colh announces " + std::to_string(m_announcedInstruments) +
                  " instruments, the bank holds " + std::to_string(instrumentCount));
  }
  if (instrumentCount == 0) {
    return Refuse("no instruments");
  }
  // Linking comes last because ptbl and wvpl may follow the instrument list in the file.
  LinkRegions();
  if (!Failed()) {
    bank = std::move(m_bank);
  }
  return m_result;
}

void DlsBankReader::ReadInstrument(const RiffChunk& list) {
  DlsInstrument instrument;
  // The label uses the index this instrument will get once pushed.
  const std::string where = "instrument " + std::to_string(m_bank->m_instruments.size());
  m_instrumentHasArticulation = false;
  m_instrumentArticulation = DlsArticulation();
  bool hasHeader = false;
  uint32_t announcedRegions = 0;
  // The row is added before the regions are read, so ReadRegion appends to back(). LinkRegions
  // indexes m_links[i][r] and runs only when nothing failed, and by then every instrument has
  // pushed both its row and itself.
  m_links.emplace_back();
  RiffChunks chunks(list.data, list.size);
  RiffChunk chunk;
  RiffChunk regionList;
  bool hasRegionList = false;
  while (!Failed() && chunks.Next(chunk)) {
    if (chunk.id == dls::kInsh) {
      ByteReader header(chunk.data, chunk.size);
      uint32_t bank = 0;
      uint32_t program = 0;
      // insh holds the region count, the bank word and the program, 4 bytes each.
      if (!(header.ReadU32(announcedRegions) && header.ReadU32(bank) && header.ReadU32(program))) {
        Refuse(where + ": the insh chunk is cut short");
        return;
      }
      if (program > kMaxMidiValue) {
        Refuse(where + ": program " + std::to_string(program));
        return;
      }
      hasHeader = true;
      // Bits 8-14 give the MSB, bits 0-6 the LSB, and kBankDrums marks drums. Example: bank 0x0102
      // gives MSB 1, LSB 2.
      instrument.bankMsb = static_cast<uint8_t>((bank >> 8) & 0x7F);
      instrument.bankLsb = static_cast<uint8_t>(bank & 0x7F);
      instrument.drums = (bank & dls::kBankDrums) != 0;
      instrument.program = static_cast<uint8_t>(program);
    } else if (chunk.IsList(dls::kLrgn)) {
      // Only remembered here; it is read after every chunk, so that a later lart is seen too.
      regionList = chunk;
      hasRegionList = true;
    } else if (chunk.IsList(dls::kLart) || chunk.IsList(dls::kLar2)) {
      m_instrumentHasArticulation = true;
      ReadArticulation(chunk, m_instrumentArticulation, where);
    }
  }
  CheckWalk(chunks, where);
  if (Failed()) {
    return;
  }
  if (!hasHeader) {
    Refuse(where + " has no insh chunk");
    return;
  }
  // The regions last, so that they find the instrument's articulation wherever it lies.
  if (hasRegionList) {
    RiffChunks regions(regionList.data, regionList.size);
    while (!Failed() && regions.Next(chunk)) {
      if (chunk.IsList(dls::kRgn) || chunk.IsList(dls::kRgn2)) {
        ReadRegion(chunk, instrument, where + " region " + std::to_string(instrument.regions.size()));
      }
    }
    CheckWalk(regions, where + "'s region list");
  }
  // The count is checked only after the regions are read. On a mismatch the instrument is still
  // pushed, but the fault ends the reading.
  if (!Failed() && announcedRegions != instrument.regions.size()) {
    Refuse(where + ": insh announces " + std::to_string(announcedRegions) +
           " regions, the instrument holds " + std::to_string(instrument.regions.size()));
  }
  m_bank->m_instruments.push_back(std::move(instrument));
}

void DlsBankReader::ReadRegion(const RiffChunk& list, DlsInstrument& instrument, const std::string& where) {
  DlsRegion region;
  RegionLink link;
  bool hasHeader = false;
  bool hasArticulation = false;
  RiffChunks chunks(list.data, list.size);
  RiffChunk chunk;
  while (!Failed() && chunks.Next(chunk)) {
    if (chunk.id == dls::kRgnh) {
      ByteReader header(chunk.data, chunk.size);
      // rgnh starts with key low, key high, velocity low and velocity high, 16 bits each.
      uint16_t range[4] = {};
      for (uint16_t& value : range) {
        if (!header.ReadU16(value)) {
          Refuse(where + ": the rgnh chunk is cut short");
          return;
        }
      }
      // Example: keys 60-50 are refused (low above high), and so is any value above 127.
      if (range[0] > range[1] || range[1] > kMaxMidiValue || range[2] > range[3] ||
          range[3] > kMaxMidiValue) {
        Refuse(where + ": keys " + std::to_string(range[0]) + "-" + std::to_string(range[1]) +
               ", velocities " + std::to_string(range[2]) + "-" + std::to_string(range[3]));
        return;
      }
      hasHeader = true;
      region.keyLow = static_cast<uint8_t>(range[0]);
      region.keyHigh = static_cast<uint8_t>(range[1]);
      region.velocityLow = static_cast<uint8_t>(range[2]);
      // Level 1 banks may leave the velocity range at 0-0: every velocity.
      region.velocityHigh = range[3] == 0 ? kMaxMidiValue : static_cast<uint8_t>(range[3]);
    } else if (chunk.id == dls::kWsmp) {
      // A region without its own wsmp takes the wave's wsmp later, in LinkRegions.
      link.hasSample = ReadSampleInfo(chunk, region.sample, where);
    } else if (chunk.id == dls::kWlnk) {
      ByteReader wlnk(chunk.data, chunk.size);
      // wlnk: 8 bytes skipped, then the cue, an index into the pool table.
      link.hasLink = wlnk.Skip(8) && wlnk.ReadU32(link.cue);
      if (!link.hasLink) {
        Refuse(where + ": the wlnk chunk is cut short");
      }
    } else if (chunk.IsList(dls::kLart) || chunk.IsList(dls::kLar2)) {
      hasArticulation = true;
      ReadArticulation(chunk, region.articulation, where);
    }
  }
  CheckWalk(chunks, where);
  if (Failed()) {
    return;
  }
  // rgnh and wlnk are required; wsmp and articulation are optional.
  if (!hasHeader || !link.hasLink) {
    Refuse(where + (hasHeader ? " has no wlnk chunk" : " has no rgnh chunk"));
    return;
  }
  // A region's own articulation replaces the instrument's whole. The instrument's is copied only
  // when the region has none.
  if (!hasArticulation && m_instrumentHasArticulation) {
    region.articulation = m_instrumentArticulation;
  }
  instrument.regions.push_back(region);
  // The link is pushed in step with the region, so m_links[i][r] matches
  // instruments[i].regions[r].
  m_links.back().push_back(link);
}

void DlsBankReader::ReadArticulation(const RiffChunk& list, DlsArticulation& articulation,
                                     const std::string& where) {
  RiffChunks chunks(list.data, list.size);
  RiffChunk chunk;
  while (!Failed() && chunks.Next(chunk)) {
    // Both art1 and art2 bodies go through the same connection reader.
    if ((chunk.id == dls::kArt1 || chunk.id == dls::kArt2) &&
        !ReadDlsConnectionBlock(chunk.data, chunk.size, articulation)) {
      Refuse(where + ": the " + FourCCText(chunk.id) + " chunk's connections run past its end");
    }
  }
  CheckWalk(chunks, where + "'s articulation");
}

bool DlsBankReader::ReadSampleInfo(const RiffChunk& chunk, DlsSampleInfo& sample, const std::string& where) {
  ByteReader wsmp(chunk.data, chunk.size);
  uint32_t headerSize = 0;
  uint16_t unityNote = 0;
  int32_t gain = 0;
  uint32_t options = 0;
  uint32_t loopCount = 0;
  // headerSize may exceed 20. The extra is skipped, so the loop records start after the whole
  // header.
  if (!(wsmp.ReadU32(headerSize) && headerSize >= kSampleInfoMinSize && wsmp.ReadU16(unityNote) &&
        wsmp.ReadRaw(&sample.fineTuneCents, 2) && wsmp.ReadI32(gain) && wsmp.ReadU32(options) &&
        wsmp.ReadU32(loopCount) && wsmp.Skip(headerSize - kSampleInfoMinSize))) {
    Refuse(where + ": the wsmp chunk is cut short");
    return false;
  }
  if (unityNote > kMaxMidiValue) {
    Refuse(where + ": unity note " + std::to_string(unityNote));
    return false;
  }
  sample.unityNote = static_cast<uint8_t>(unityNote);
  // gain / kScaleOne is in tenths of a decibel, so dividing by 200 gives the power of ten.
  // Example: -600 gives 10^-3 = 0.001 (-60 dB). The result is held within -96 to 24 dB.
  sample.gain = static_cast<float>(std::pow(
      10.0, std::clamp(gain / dls::kScaleOne / 200.0, kMinSampleGainDb / 20, kMaxSampleGainDb / 20)));
  // Reset first, so a wsmp with no loops leaves the sample unlooped.
  sample.loops = false;
  // The first loop plays; the format allows no more in Level 1, and later ones are skipped.
  for (uint32_t i = 0; i < loopCount; ++i) {
    uint32_t loopSize = 0;
    uint32_t type = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    // Every loop record is read and bounded, even those that are skipped, so a truncated later
    // record still fails the chunk.
    if (!(wsmp.ReadU32(loopSize) && loopSize >= kLoopMinSize && wsmp.ReadU32(type) && wsmp.ReadU32(start) &&
          wsmp.ReadU32(length) && wsmp.Skip(loopSize - kLoopMinSize))) {
      Refuse(where + ": the wsmp chunk's loops run past its end");
      return false;
    }
    if (i == 0) {
      sample.loops = true;
      sample.loopEndsOnRelease = type == dls::kLoopRelease;
      sample.loopStart = start;
      sample.loopLength = length;
    }
  }
  return true;
}

void DlsBankReader::ReadPoolTable(const RiffChunk& chunk) {
  ByteReader table(chunk.data, chunk.size);
  uint32_t headerSize = 0;
  uint32_t count = 0;
  // As with connection blocks, a count of at most Remaining() / 4 lets the cue reads below go
  // unchecked. A second ptbl replaces the first one's cues.
  if (!(table.ReadU32(headerSize) && headerSize >= 8 && table.ReadU32(count) && table.Skip(headerSize - 8) &&
        count <= table.Remaining() / 4)) {
    Refuse("the ptbl chunk is cut short or announces more cues than it holds");
    return;
  }
  m_hasPoolTable = true;
  m_cues.resize(count);
  for (uint32_t& cue : m_cues) {
    table.ReadU32(cue);
  }
}

void DlsBankReader::ReadWavePool(const RiffChunk& list) {
  // A wvpl with no waves still counts as present; regions then fail at linking.
  m_hasWavePool = true;
  RiffChunks chunks(list.data, list.size);
  RiffChunk chunk;
  while (!Failed() && chunks.Next(chunk)) {
    if (chunk.IsList(dls::kWave)) {
      // chunk.data is this wave's body. Stepping back over the 12-byte list header gives the wave
      // list's offset from the start of the pool's data, the value that pool-table cues hold.
      ReadWave(chunk, static_cast<size_t>(chunk.data - list.data) - kListHeaderSize);
    }
  }
  CheckWalk(chunks, "the wave pool");
}

void DlsBankReader::ReadWave(const RiffChunk& list, size_t offset) {
  const std::string where = "wave " + std::to_string(m_poolWaves.size());
  PoolWave pool;
  pool.offset = offset;
  DlsWave wave;
  uint16_t bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  RiffChunks chunks(list.data, list.size);
  RiffChunk chunk;
  while (!Failed() && chunks.Next(chunk)) {
    if (chunk.id == dls::kFmt) {
      ByteReader fmt(chunk.data, chunk.size);
      uint16_t format = 0;
      uint16_t channels = 0;
      uint32_t rate = 0;
      uint16_t blockAlign = 0;
      // fmt: format tag, channels, rate, four skipped bytes, block align and bits per sample.
      if (!(fmt.ReadU16(format) && fmt.ReadU16(channels) && fmt.ReadU32(rate) && fmt.Skip(4) &&
            fmt.ReadU16(blockAlign) && fmt.ReadU16(bits))) {
        Refuse(where + ": the fmt chunk is cut short");
        return;
      }
      if (format != dls::kPcmFormat || channels != 1 || (bits != 8 && bits != 16)) {
        Refuse(where + ": format " + std::to_string(format) + ", " + std::to_string(channels) +
                   " channels of " + std::to_string(bits) + " bits (mono PCM of 8 or 16 bits is played)",
               AudioResult::kFormat);
        return;
      }
      // Block align must be 1 for 8-bit and 2 for 16-bit mono.
      if (rate < static_cast<uint32_t>(kMinSoundSampleRate) ||
          rate > static_cast<uint32_t>(kMaxSoundSampleRate) || blockAlign != bits / 8) {
        Refuse(where + ": " + std::to_string(rate) + " Hz, " + std::to_string(blockAlign) +
               " bytes per sample");
        return;
      }
      wave.sampleRate = static_cast<int32_t>(rate);
    } else if (chunk.id == dls::kWsmp) {
      pool.hasSample = ReadSampleInfo(chunk, pool.sample, where);
    } else if (chunk.id == dls::kData) {
      data = chunk.data;
      dataSize = chunk.size;
    }
  }
  CheckWalk(chunks, where);
  if (Failed()) {
    return;
  }
  // sampleRate stays 0 until a valid fmt chunk is read.
  if (wave.sampleRate == 0 || data == nullptr) {
    Refuse(where + (wave.sampleRate == 0 ? " has no fmt chunk" : " has no data chunk"));
    return;
  }
  // A trailing odd byte of 16-bit data is dropped. Example: 7 bytes give 3 samples.
  const size_t count = dataSize / (bits / 8);
  if (count == 0) {
    Refuse(where + " has no samples");
    return;
  }
  wave.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (bits == 8) {
      // 8-bit samples are unsigned and centred on 128: 0 becomes -32768, 128 becomes 0, 255
      // becomes 32512.
      wave.samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
    } else {
      // The two bytes are copied as they lie and read in host byte order; memcpy avoids an
      // unaligned read.
      std::memcpy(&wave.samples[i], data + 2 * i, 2);
    }
  }
  // Both are pushed together, so index i names the same wave in m_poolWaves and m_waves;
  // region.wave uses that index.
  m_poolWaves.push_back(pool);
  m_bank->m_waves.push_back(std::move(wave));
}

void DlsBankReader::LinkRegions() {
  // On a duplicate offset emplace keeps the first wave.
  std::map<size_t, uint32_t> waveAtOffset;
  for (uint32_t i = 0; i < m_poolWaves.size(); ++i) {
    waveAtOffset.emplace(m_poolWaves[i].offset, i);
  }
  for (size_t i = 0; i < m_bank->m_instruments.size() && !Failed(); ++i) {
    DlsInstrument& instrument = m_bank->m_instruments[i];
    for (size_t r = 0; r < instrument.regions.size() && !Failed(); ++r) {
      const std::string where = "instrument " + std::to_string(i) + " region " + std::to_string(r);
      DlsRegion& region = instrument.regions[r];
      const RegionLink& link = m_links[i][r];
      // The cue must index the pool table. Example: with 4 entries, cue 4 is refused.
      if (link.cue >= m_cues.size()) {
        Refuse(where + " points at pool entry " + std::to_string(link.cue) + " of " +
               std::to_string(m_cues.size()));
        return;
      }
      // Resolves cue to pool offset to wave index. Example: m_cues = {0, 480} and cue 1 finds the
      // wave whose list starts 480 bytes into the pool.
      const auto wave = waveAtOffset.find(m_cues[link.cue]);
      if (wave == waveAtOffset.end()) {
        Refuse("pool entry " + std::to_string(link.cue) + " points at no wave (offset " +
               std::to_string(m_cues[link.cue]) + ")");
        return;
      }
      region.wave = wave->second;
      // The region's own wsmp wins; failing that, the wave's; otherwise the sample keeps its
      // defaults.
      if (!link.hasSample && m_poolWaves[wave->second].hasSample) {
        region.sample = m_poolWaves[wave->second].sample;
      }
      const uint64_t samples = m_bank->m_waves[wave->second].samples.size();
      const DlsSampleInfo& sample = region.sample;
      // The sum is taken in 64 bits so a huge start cannot wrap. Example: start 100 with length 50
      // on a wave of 120 samples is refused, since 150 > 120.
      if (sample.loops &&
          (sample.loopLength == 0 || static_cast<uint64_t>(sample.loopStart) + sample.loopLength > samples)) {
        Refuse(where + " loops " + std::to_string(sample.loopStart) + "+" +
               std::to_string(sample.loopLength) + " outside its wave of " + std::to_string(samples) +
               " samples");
        return;
      }
    }
  }
}

AudioResult DlsBank::Read(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank>& bank) {
  DlsBankReader reader;
  return reader.Read(data, size, bank);
}

// Linear search returning the first exact match on all four keys; nullptr when none matches, with
// no fallback to another bank or program.
const DlsInstrument* DlsBank::FindInstrument(bool drums, uint8_t bankMsb, uint8_t bankLsb,
                                             uint8_t program) const {
  for (const DlsInstrument& instrument : m_instruments) {
    if (instrument.drums == drums && instrument.bankMsb == bankMsb && instrument.bankLsb == bankLsb &&
        instrument.program == program) {
      return &instrument;
    }
  }
  return nullptr;
}

// Counts vector capacities rather than sizes, so reserved but unused space is included.
size_t DlsBank::GetMemoryBytes() const {
  size_t bytes =
      sizeof *this + m_instruments.capacity() * sizeof(DlsInstrument) + m_waves.capacity() * sizeof(DlsWave);
  for (const DlsInstrument& instrument : m_instruments) {
    bytes += instrument.regions.capacity() * sizeof(DlsRegion);
  }
  for (const DlsWave& wave : m_waves) {
    bytes += wave.samples.capacity() * sizeof(int16_t);
  }
  return bytes;
}
