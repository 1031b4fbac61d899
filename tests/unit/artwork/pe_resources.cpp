/*
 * Pulls one resource's bytes out of a PE file held in memory. PeImage borrows the byte vector,
 * which must outlive it, and every read goes through Has, giving 0 out of range. Open must succeed
 * first, since it sets the section table and resource root that FileOffset and Entry use;
 * FindPeResource then walks type, id and language with Entry and maps the data entry's RVA to a
 * file offset.
 */
#include "pe_resources.h"

#include <cstring>
#include <string>

namespace {

class PeImage {
 public:
  explicit PeImage(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  // Compares size with the space left after at, so at + size is never computed and cannot wrap.
  bool Has(std::size_t at, std::size_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
  std::uint32_t U16(std::size_t at) const { return Has(at, 2) ? bytes_[at] | bytes_[at + 1] << 8 : 0; }
  std::uint32_t U32(std::size_t at) const { return Has(at, 4) ? U16(at) | U16(at + 2) << 16 : 0; }

  // Finds the resource section; false when the image is not a PE file with one.
  bool Open() {
    const std::size_t pe = U32(0x3C);
    if (U16(0) != 0x5A4D || !Has(pe, 24) || U32(pe) != 0x00004550) return false;
    const std::size_t sections = U16(pe + 6);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = U16(pe + 20);
    const std::uint32_t magic = U16(optional);
    // The data directories follow the optional header's fixed fields: 112 bytes for PE32+ (magic
    // 0x20B), 96 for PE32 (0x10B); any other magic is refused.
    const std::size_t directories = optional + (magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0);
    if (directories == optional) return false;
    // Each directory is 8 bytes with its RVA first, and index 2 is the resource table.
    const std::uint32_t resourceRva = U32(directories + 2 * 8);
    sectionTable_ = optional + optionalSize;
    sectionCount_ = sections;
    // FileOffset reads the section fields set just above, so those assignments must come before
    // this call.
    const std::optional<std::size_t> root = FileOffset(resourceRva);
    if (!resourceRva || !root) return false;
    root_ = *root;
    return true;
  }

  std::optional<std::size_t> FileOffset(std::uint32_t rva) const {
    for (std::size_t i = 0; i < sectionCount_; ++i) {
      const std::size_t s = sectionTable_ + i * 40;
      const std::uint32_t size = U32(s + 8), address = U32(s + 12), raw = U32(s + 16), rawAt = U32(s + 20);
      // Uses the larger of the virtual and raw sizes; e.g. a section at 0x3000 with raw data at
      // 0x400 maps RVA 0x3010 to 0x410.
      const std::uint32_t span = size > raw ? size : raw;
      if (rva >= address && rva - address < span) return std::size_t(rawAt) + (rva - address);
    }
    return std::nullopt;
  }

  // The entry of a resource directory whose name is `name` (a string) or `id`;
  // returns its offset field, relative to the resource root.
  std::optional<std::uint32_t> Entry(std::size_t directory, const char* name, int id) const {
    const std::size_t named = U16(directory + 12), ids = U16(directory + 14);
    for (std::size_t i = 0; i < named + ids; ++i) {
      const std::size_t e = directory + 16 + i * 8;
      if (!Has(e, 8)) return std::nullopt;
      const std::uint32_t nameField = U32(e);
      const bool isString = nameField & 0x80000000u;
      // With a name only string entries match, their offset taken from the resource root; without
      // one only integer entries match the id.
      if (name ? isString && NameIs(root_ + (nameField & 0x7FFFFFFFu), name) : !isString && int(nameField) == id)
        return U32(e + 4);
    }
    return std::nullopt;
  }

  std::size_t Root() const { return root_; }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  // Resource names are counted UTF-16 strings.
  bool NameIs(std::size_t at, const char* name) const {
    const std::size_t length = U16(at);
    // The count is in UTF-16 units and each unit must equal one byte of name.
    if (length != std::strlen(name) || !Has(at + 2, 2 * length)) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (U16(at + 2 + 2 * i) != static_cast<unsigned char>(name[i])) return false;
    return true;
  }

  const std::vector<unsigned char>& bytes_;
  std::size_t sectionTable_ = 0;
  std::size_t sectionCount_ = 0;
  std::size_t root_ = 0;
};

}  // namespace

std::optional<std::vector<unsigned char>> FindPeResource(const std::vector<unsigned char>& image, const char* type,
                                                         int id, int language) {
  PeImage pe(image);
  if (!pe.Open()) return std::nullopt;
  const std::optional<std::uint32_t> types = pe.Entry(pe.Root(), type, 0);
  // The type and id levels must point to subdirectories, marked by the high bit; the language
  // level must be a data entry, with it clear.
  if (!types || !(*types & 0x80000000u)) return std::nullopt;
  const std::optional<std::uint32_t> names = pe.Entry(pe.Root() + (*types & 0x7FFFFFFFu), nullptr, id);
  if (!names || !(*names & 0x80000000u)) return std::nullopt;
  const std::optional<std::uint32_t> leaf = pe.Entry(pe.Root() + (*names & 0x7FFFFFFFu), nullptr, language);
  if (!leaf || (*leaf & 0x80000000u)) return std::nullopt;
  // Data entry: RVA and size of the bytes.
  const std::size_t entry = pe.Root() + *leaf;
  const std::optional<std::size_t> data = pe.FileOffset(pe.U32(entry));
  const std::uint32_t size = pe.U32(entry + 4);
  if (!data || !pe.Has(*data, size)) return std::nullopt;
  return std::vector<unsigned char>(image.begin() + std::ptrdiff_t(*data),
                                    image.begin() + std::ptrdiff_t(*data + size));
}
