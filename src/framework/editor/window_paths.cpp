/*
 * Picks an artwork decoder from a resource name's extension and cuts a module path down to its
 * folder, using plain C string arithmetic with ASCII-only case folding.
 */
#include "window_paths.h"

#include <cstring>

namespace {

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char ca = *a, cb = *b;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  // Equal only when both strings end together, so "pn" does not match "png".
  return *a == *b;
}

}  // namespace

ArtworkDecoder ArtworkDecoderFor(const char* name) {
  if (!name || !name[0]) return ArtworkDecoder::None;
  const std::size_t length = std::strlen(name);
  const char* extension = name + 1;
  // Stops before index 0, so ".png" has no extension found and falls back to "png" from the second
  // character.
  for (std::size_t i = length - 1; i >= 1; --i) {
    if (name[i] == '.') {
      extension = name + i + 1;
      break;
    }
  }
  if (SameNoCase(extension, "png")) return ArtworkDecoder::Png;
  if (SameNoCase(extension, "jpg") || SameNoCase(extension, "jpeg")) return ArtworkDecoder::Jpeg;
  return ArtworkDecoder::None;
}

void FolderOfModulePath(const char* path, char* out, std::size_t capacity, char separator) {
  if (capacity == 0) return;
  out[0] = '\0';
  if (!path || !path[0]) return;
  const char* last = std::strrchr(path, separator);
  if (!last || last[1] == '\0') return;
  // Example: "C:\a\b.dll" gives length 5; with capacity 5 no byte is left for the terminator and
  // the result stays empty.
  const std::size_t length = static_cast<std::size_t>(last - path) + 1;
  if (length >= capacity) return;  // a cut folder would name another place
  std::memcpy(out, path, length);
  out[length] = '\0';
}
