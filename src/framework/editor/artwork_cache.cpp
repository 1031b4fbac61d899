/*
 * Implements the process-wide artwork cache: a list of entries, each pairing a resource id with a
 * bitmap the cache owns, guarded by mutex_. The public methods take the lock and then call Find
 * and Add, which assume the caller already holds it. Lookups are linear, so the first entry
 * entered for an id answers.
 */
#include "artwork_cache.h"

ArtworkCache& ArtworkCache::Instance() {
  // Made on first use, destroyed when the library is unloaded.
  static ArtworkCache cache;
  return cache;
}

ArtworkCache::ArtworkCache() = default;

ArtworkCache::~ArtworkCache() {
  PlugLock lock(mutex_);
  // DeleteAll deletes only the entries, so each bitmap is deleted here first.
  for (std::int32_t i = 0; i < entries_.Count(); ++i) delete entries_.Get(i)->bitmap;
  entries_.DeleteAll();
}

Bitmap* ArtworkCache::Find(std::int32_t resourceId) const {
  for (std::int32_t i = 0; i < entries_.Count(); ++i) {
    const Entry* entry = entries_.Get(i);
    if (entry->resourceId == resourceId) return entry->bitmap;
  }
  return nullptr;
}

bool ArtworkCache::Add(std::int32_t resourceId, Bitmap* bitmap) {
  auto* entry = new Entry{resourceId, bitmap};
  if (entries_.Add(entry)) return true;
  delete entry;
  return false;
}

Bitmap* ArtworkCache::FindResource(std::int32_t resourceId) {
  PlugLock lock(mutex_);
  return Find(resourceId);
}

bool ArtworkCache::Keep(Bitmap* bitmap) {
  if (!bitmap) return false;
  PlugLock lock(mutex_);
  // Kept bitmaps all share kNoResource, so Drop finds them by pointer alone.
  if (Add(kNoResource, bitmap)) return true;
  delete bitmap;
  return false;
}

void ArtworkCache::Drop(const Bitmap* bitmap) {
  if (!bitmap) return;
  PlugLock lock(mutex_);
  for (std::int32_t i = 0; i < entries_.Count(); ++i) {
    if (entries_.Get(i)->bitmap != bitmap) continue;
    // Only the first entry holding this pointer is removed.
    Entry* entry = entries_.Remove(i);
    delete entry->bitmap;
    delete entry;
    return;
  }
}

std::int32_t ArtworkCache::Count() {
  PlugLock lock(mutex_);
  return entries_.Count();
}
