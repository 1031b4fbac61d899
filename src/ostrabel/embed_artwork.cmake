# Writes a C++ source that registers the artwork listed in the resource
# script (lines `NNN PNG "img/file.png"`) in the bitmap library's embedded
# table, for builds without Win32 resources. Run as a script:
#   cmake -DRESOURCE_SCRIPT=ostrabel.rc -DOUTPUT=embedded_artwork.cpp -P embed_artwork.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(base_dir "${RESOURCE_SCRIPT}" DIRECTORY)
file(STRINGS "${RESOURCE_SCRIPT}" lines REGEX "^[0-9]+[ \t]+PNG[ \t]+\"[^\"]+\"")
if(NOT lines)
  message(FATAL_ERROR "no PNG resources listed in ${RESOURCE_SCRIPT}")
endif()

set(arrays "")
string(REPEAT "0x[0-9a-f][0-9a-f]," 32 line_of_bytes)
set(registrations "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9]+)[ \t]+PNG[ \t]+\"([^\"]+)\"" unused "${line}")
  set(id "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(file "${base_dir}/${name}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "resource ${id}: ${file} is missing")
  endif()
  file(READ "${file}" hex HEX)
  # 32 bytes to a line, each written as 0xNN.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}\nconst unsigned char kResource${id}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND registrations "    RegisterEmbeddedResource(\"PNG\", ${id}, kResource${id}, sizeof kResource${id});\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from ${RESOURCE_SCRIPT} by embed_artwork.cmake: the artwork
// the Windows build keeps as resources, registered here at start-up.
#include \"bitmap.h\"

namespace {

${arrays}struct ArtworkRegistration {
  ArtworkRegistration() {
${registrations}  }
};

const ArtworkRegistration kArtworkRegistration;

}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
