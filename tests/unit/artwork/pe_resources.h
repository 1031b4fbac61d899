// Reads a resource out of a Windows DLL's file without loading it: the
// resource directory of the PE image, walked type → name → language.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The bytes of the resource with this string type (e.g. "PNG"), integer id and
// language, or none when the image has no such resource or is malformed.
std::optional<std::vector<unsigned char>> FindPeResource(const std::vector<unsigned char>& image, const char* type,
                                                         int id, int language);
