// Plain rules behind the window's artwork decoding and module folders.
#pragma once

#include <cstddef>

enum class ArtworkDecoder { None, Png, Jpeg };

// The decoder a resource name selects by its extension: the text after the
// last full stop found scanning from the last character down to the second,
// or the name from its second character on when there is none; "png", "jpg"
// and "jpeg" in any case. The name only selects the decoder.
ArtworkDecoder ArtworkDecoderFor(const char* name);

// The folder of a module path, up to and including the last separator
// (backslash on Windows, slash elsewhere); empty when the path is empty, has
// no separator or ends with one. Writes at most capacity bytes, terminator
// included; empty when the folder does not fit.
void FolderOfModulePath(const char* path, char* out, std::size_t capacity, char separator = '\\');
