/*
 * Converts FxProgram and FxBank values to and from the byte layout of VST preset files: big-endian
 * 32-bit integers and floats, fixed-size zero-padded names, and a header whose second field is the
 * byte count of the rest. Writer appends to a growing buffer and patches that size field once a
 * record is complete. Reader walks a buffer from a start offset and fails, without reading, when
 * fewer bytes remain than asked. Programs and banks each come either as one float per parameter or
 * as a length-prefixed opaque chunk.
 */
#include "preset_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr VstInt32 kChunkMagic = FourCharCode("CcnK");
constexpr VstInt32 kProgramParams = FourCharCode("FxCk");
constexpr VstInt32 kProgramChunk = FourCharCode("FPCh");
constexpr VstInt32 kBankParams = FourCharCode("FxBk");
constexpr VstInt32 kBankChunk = FourCharCode("FBCh");

class Writer {
 public:
  // Writes the most significant byte first, so 0x01020304 becomes bytes 01 02 03 04 whatever the
  // machine's byte order.
  void Int(VstInt32 value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // A float is stored as its bit pattern through the same big-endian Int; memcpy copies the bits
  // without numeric conversion.
  void Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Int(static_cast<VstInt32>(bits));
  }
  // Always writes exactly size bytes: at most size - 1 characters, then zeros, so the name is
  // always terminated. A 30-character name in 28 bytes keeps 27. size must be nonzero.
  void Text(const std::string& text, std::size_t size) {
    const std::size_t n = std::min(text.size(), size - 1);
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    bytes_.insert(bytes_.end(), size - n, 0);
  }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Raw(const Bytes& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // Fills in the byte size at offset start + 4: everything after that field.
  void CloseRecord(std::size_t start) {
    // The 8 subtracted bytes are the magic and the size field itself, so a 60-byte record stores
    // 52.
    const auto size = static_cast<std::uint32_t>(bytes_.size() - start - 8);
    for (int i = 0; i < 4; ++i) bytes_[start + 4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  }
  std::size_t Size() const { return bytes_.size(); }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

class Reader {
 public:
  // Keeps a reference to the buffer, so the buffer must outlive the Reader.
  Reader(const Bytes& bytes, std::size_t start) : bytes_(bytes), position_(start) {}
  bool Int(VstInt32* value) {
    if (!Has(4)) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | bytes_[position_++];
    *value = static_cast<VstInt32>(v);
    return true;
  }
  bool Float(float* value) {
    VstInt32 bits;
    if (!Int(&bits)) return false;
    std::memcpy(value, &bits, 4);
    return true;
  }
  bool Text(std::string* text, std::size_t size) {
    if (!Has(size)) return false;
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + position_);
    *text = std::string(first, strnlen(first, size));
    position_ += size;
    return true;
  }
  bool Raw(Bytes* data, std::size_t size) {
    if (!Has(size)) return false;
    data->assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + size));
    position_ += size;
    return true;
  }
  bool Skip(std::size_t size) {
    if (!Has(size)) return false;
    position_ += size;
    return true;
  }

 private:
  // Testing position first keeps the subtraction from wrapping. Comparing a difference avoids
  // computing position + size, which could overflow.
  bool Has(std::size_t size) const { return position_ <= bytes_.size() && bytes_.size() - position_ >= size; }

  const Bytes& bytes_;
  std::size_t position_;
};

// The size field is written as zero and patched by CloseRecord once the body is known. Inside a
// bank, start is the program's own offset, so each nested record gets its own size.
void WriteProgram(Writer& w, const FxProgram& program) {
  const std::size_t start = w.Size();
  w.Int(kChunkMagic);
  w.Int(0);  // byte size, filled in below
  w.Int(program.opaque ? kProgramChunk : kProgramParams);
  w.Int(1);  // format version
  w.Int(program.fxId);
  w.Int(program.fxVersion);
  // The count is written in both forms, but only the parameter form follows it with values.
  w.Int(static_cast<VstInt32>(program.params.size()));
  w.Text(program.name, kPresetNameBytes);
  if (program.opaque) {
    w.Int(static_cast<VstInt32>(program.chunk.size()));
    w.Raw(program.chunk);
  } else {
    for (float value : program.params) w.Float(value);
  }
  w.CloseRecord(start);
}

bool ReadChunk(Reader& r, Bytes* chunk, std::string* error) {
  VstInt32 size;
  // A negative size is rejected before the cast, which would otherwise turn it into a huge length.
  if (!r.Int(&size) || size < 0 || !r.Raw(chunk, static_cast<std::size_t>(size))) {
    *error = "its chunk is cut short";
    return false;
  }
  return true;
}

bool ReadProgram(Reader& r, FxProgram* program, std::string* error) {
  VstInt32 magic, byteSize, kind, version, numParams;
  // byteSize and version are read only to move past them; neither is checked.
  if (!r.Int(&magic) || !r.Int(&byteSize) || !r.Int(&kind) || !r.Int(&version) || !r.Int(&program->fxId) ||
      !r.Int(&program->fxVersion) || !r.Int(&numParams) || !r.Text(&program->name, kPresetNameBytes)) {
    *error = "it is shorter than a program header";
    return false;
  }
  if (magic != kChunkMagic || (kind != kProgramParams && kind != kProgramChunk)) {
    *error = "it is not a VST program (no CcnK/FxCk or FPCh header)";
    return false;
  }
  program->opaque = kind == kProgramChunk;
  if (numParams < 0) {
    *error = "it declares a negative number of parameters";
    return false;
  }
  // The vectors are cleared only after the header has been accepted, so a header failure leaves
  // them untouched.
  program->params.clear();
  program->chunk.clear();
  // In chunk form numParams is read but not used.
  if (program->opaque) return ReadChunk(r, &program->chunk, error);
  for (VstInt32 i = 0; i < numParams; ++i) {
    float value;
    if (!r.Float(&value)) {
      *error = "its parameter values are cut short";
      return false;
    }
    program->params.push_back(value);
  }
  return true;
}

}  // namespace

Bytes WriteProgramFile(const FxProgram& program) {
  Writer w;
  WriteProgram(w, program);
  return w.Take();
}

Bytes WriteBankFile(const FxBank& bank) {
  Writer w;
  w.Int(kChunkMagic);
  w.Int(0);
  w.Int(bank.opaque ? kBankChunk : kBankParams);
  w.Int(2);  // format version 2: the current program follows the program count
  w.Int(bank.fxId);
  w.Int(bank.fxVersion);
  // In chunk form the count is the bank's own numPrograms, since no program records follow. In
  // parameter form it is the number of programs actually written.
  w.Int(bank.opaque ? bank.numPrograms : static_cast<VstInt32>(bank.programs.size()));
  w.Int(bank.currentProgram);
  // 124 zero bytes of reserved space, the same count ReadBankFile skips.
  w.Zeros(124);
  if (bank.opaque) {
    w.Int(static_cast<VstInt32>(bank.chunk.size()));
    w.Raw(bank.chunk);
  } else {
    for (const FxProgram& program : bank.programs) WriteProgram(w, program);
  }
  // Offset 0, because the bank is the outer record; the nested program records have already filled
  // in their own sizes.
  w.CloseRecord(0);
  return w.Take();
}

bool ReadProgramFile(const Bytes& bytes, FxProgram* program, std::string* error) {
  Reader r(bytes, 0);
  return ReadProgram(r, program, error);
}

bool ReadBankFile(const Bytes& bytes, FxBank* bank, std::string* error) {
  Reader r(bytes, 0);
  VstInt32 magic, byteSize, kind, version, current;
  if (!r.Int(&magic) || !r.Int(&byteSize) || !r.Int(&kind) || !r.Int(&version) || !r.Int(&bank->fxId) ||
      !r.Int(&bank->fxVersion) || !r.Int(&bank->numPrograms) || !r.Int(&current) || !r.Skip(124)) {
    *error = "it is shorter than a bank header";
    return false;
  }
  if (magic != kChunkMagic || (kind != kBankParams && kind != kBankChunk)) {
    *error = "it is not a VST bank (no CcnK/FxBk or FBCh header)";
    return false;
  }
  if (bank->numPrograms < 0) {
    *error = "it declares a negative number of programs";
    return false;
  }
  bank->opaque = kind == kBankChunk;
  // Below format version 2 the field is read but ignored, and the current program becomes 0.
  bank->currentProgram = version >= 2 ? current : 0;
  bank->programs.clear();
  bank->chunk.clear();
  if (bank->opaque) return ReadChunk(r, &bank->chunk, error);
  for (VstInt32 i = 0; i < bank->numPrograms; ++i) {
    FxProgram program;
    if (!ReadProgram(r, &program, error)) {
      *error = "program " + std::to_string(i) + ": " + *error;
      return false;
    }
    // Every program of a parameter bank must itself be in parameter form; a chunk program inside
    // one is rejected.
    if (program.opaque) {
      *error = "program " + std::to_string(i) + " of a parameter bank holds a chunk";
      return false;
    }
    bank->programs.push_back(std::move(program));
  }
  return true;
}
