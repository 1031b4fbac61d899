/*
 * Maps each Face role to a fixed OpenType file in one directory, opens it through one process-wide
 * FreeType library and wraps it as a cairo font face. FontFace keeps one loaded face per role in a
 * static array, so only the first request for a role touches the disk and later calls return the
 * same pointer. A FreeType start-up failure or a missing font file prints a message and ends the
 * program with status 1. UseFont selects a cached face with fixed rendering options, and TextPath
 * then lays the text out one byte at a time so that letter spacing and alignment apply per letter.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/opentype/urw-base35/";

const char* FontFile(Face face) {
  switch (face) {
    case Face::Label:
      return "URWGothic-Demi.otf";
    case Face::Name:
      return "URWBookman-DemiItalic.otf";
    case Face::Text:
      return "NimbusSans-Regular.otf";
    case Face::TextBold:
      return "NimbusSans-Bold.otf";
  }
  // Reached only when face holds a value outside the four enumerators; it falls back to the
  // regular sans.
  return "NimbusSans-Regular.otf";
}

FT_Library Library() {
  // A function-local static, so FreeType is started once, on the first font load, and the library
  // is never released.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      std::fprintf(stderr, "artwork: FreeType did not start\n");
      std::exit(1);
    }
    return made;
  }();
  return library;
}

cairo_font_face_t* Load(Face face) {
  char path[512];
  // kFontDir already ends in a slash, so the two parts are simply joined.
  std::snprintf(path, sizeof path, "%s%s", kFontDir, FontFile(face));
  FT_Face ftFace = nullptr;
  if (FT_New_Face(Library(), path, 0, &ftFace) != 0) {
    std::fprintf(stderr, "artwork: cannot open the font %s (package fonts-urw-base35)\n", path);
    std::exit(1);
  }
  // The faces live as long as the program; cairo keeps its own reference.
  return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
}

}  // namespace

cairo_font_face_t* FontFace(Face face) {
  // One slot per enumerator, indexed by the enum's underlying value (Label 0 … TextBold 3); a null
  // slot means that role is not loaded yet.
  static cairo_font_face_t* faces[4] = {};
  cairo_font_face_t*& slot = faces[static_cast<int>(face)];
  if (!slot) slot = Load(face);
  return slot;
}

void UseFont(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, FontFace(face));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // cairo copies the options into the context, which is why they can be destroyed on the next
  // line.
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double TextPath(cairo_t* cr, const char* text, double x, double y, double align, double letterSpacing) {
  // Measure letter by letter so that spaced capitals centre correctly.
  const size_t count = std::strlen(text);
  // The width is the sum of the advances plus the spacing between letters, but not after the last
  // letter. Example: "AB" with advances 10 and 12 and spacing 2 gives 24, so align 0.5 starts the
  // pen at x − 12.
  double width = 0;
  char letter[2] = {0, 0};
  for (size_t i = 0; i < count; ++i) {
    letter[0] = text[i];
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    width += extents.x_advance + (i + 1 < count ? letterSpacing : 0.0);
  }
  double pen = x - width * align;
  for (size_t i = 0; i < count; ++i) {
    letter[0] = text[i];
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    cairo_move_to(cr, pen, y);
    cairo_text_path(cr, letter);
    // The pen also moves past a trailing spacing after the last letter, but that only affects the
    // pen; the returned width leaves it out.
    pen += extents.x_advance + letterSpacing;
  }
  return width;
}
