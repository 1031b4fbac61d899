// Decoded artwork shared by every editor in the process. The cache owns each
// bitmap it holds until it is dropped or the library is unloaded.
#pragma once

#include <cstdint>

#include "bitmap.h"
#include "core/plug_mutex.h"
#include "core/pointer_list.h"

class ArtworkCache {
 public:
  // Bitmaps entered without a resource (derived or kept artwork).
  static constexpr std::int32_t kNoResource = -1;

  static ArtworkCache& Instance();

  ArtworkCache();
  ~ArtworkCache();
  ArtworkCache(const ArtworkCache&) = delete;
  ArtworkCache& operator=(const ArtworkCache&) = delete;

  // The bitmap of this resource, decoding it on first use with decode (called
  // under the cache's lock, so one resource never gets two bitmaps). None when
  // decoding fails; nothing is entered then.
  template <class Decode>
  Bitmap* FindOrDecode(std::int32_t resourceId, Decode&& decode) {
    PlugLock lock(mutex_);
    if (Bitmap* found = Find(resourceId)) return found;
    Bitmap* decoded = decode();
    if (decoded && !Add(resourceId, decoded)) {
      delete decoded;
      decoded = nullptr;
    }
    return decoded;
  }
  // Takes ownership; false (bitmap deleted) when the list cannot grow.
  bool Keep(Bitmap* bitmap);
  // Deletes the bitmap when the cache holds it; otherwise leaves it alone.
  void Drop(const Bitmap* bitmap);
  // The first bitmap entered for this resource, or none.
  Bitmap* FindResource(std::int32_t resourceId);
  std::int32_t Count();

 private:
  struct Entry {
    std::int32_t resourceId;
    Bitmap* bitmap;
  };
  Bitmap* Find(std::int32_t resourceId) const;
  bool Add(std::int32_t resourceId, Bitmap* bitmap);

  PointerList<Entry> entries_{4096};
  PlugMutex mutex_;
};
