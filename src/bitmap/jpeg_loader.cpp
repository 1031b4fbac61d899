// JPEG decoding with libjpeg (interface 62), from module resources and from files.
#include "bitmap.h"
#include "image_file.h"
#include "load_target.h"
#include "pixel_access.h"
#include "resource.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

using namespace bitmap_detail;

namespace {

// Errors jump back into the loader; no message text is ever produced.
struct SilentErrors {
  // Must stay the first member: libjpeg hands back info->err, and JumpOnError casts that pointer
  // to the whole SilentErrors to reach jump.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Installed as error_exit; it unwinds to the setjmp in RunGuarded, which then returns false, so a
// libjpeg error never returns into the decoder.
void JumpOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<SilentErrors*>(info->err)->jump, 1);
}
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}
void IgnoreFormat(j_common_ptr, char*) {}
void ResetErrors(j_common_ptr info) {
  info->err->num_warnings = 0;
  info->err->msg_code = 0;
}

// A truncated stream ends with an inserted end-of-image marker, as if complete.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}
// Reached for the memory source only once the given bytes are used up, so decoding never reads
// past size; each call supplies the two-byte end marker again.
boolean FillInputBuffer(j_decompress_ptr info) {
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}
// Skips are clamped to the bytes left, so a skip past the end just empties the buffer and the next
// fill yields the end marker.
void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  const std::size_t skip =
      std::size_t(count) < info->src->bytes_in_buffer ? std::size_t(count) : info->src->bytes_in_buffer;
  info->src->next_input_byte += skip;
  info->src->bytes_in_buffer -= skip;
}

// One decode's state, kept outside the frame that arms setjmp so that result and created survive a
// longjmp. When file is set it is read and data is ignored.
struct JpegDecode {
  SilentErrors errors;
  jpeg_decompress_struct info;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::FILE* file = nullptr;
  Bitmap* target = nullptr;
  Bitmap* created = nullptr;
  Bitmap* result = nullptr;
};

// The manager comes from libjpeg's permanent pool, so jpeg_destroy_decompress releases it along
// with the decompressor.
void InstallMemorySource(JpegDecode& d) {
  auto* source = static_cast<jpeg_source_mgr*>(
      (*d.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
  source->init_source = InitSource;
  source->fill_input_buffer = FillInputBuffer;
  source->skip_input_data = SkipInputData;
  source->resync_to_restart = jpeg_resync_to_restart;
  source->term_source = TermSource;
  source->next_input_byte = d.data;
  source->bytes_in_buffer = d.size;
  d.info.src = source;
}

// Three samples per pixel are stored in sample order with alpha 255; one sample is repeated as
// grey, so 90 gives 90, 90, 90 at alpha 255. Any other component count leaves the row as zero
// words.
void StoreRow(const JSAMPLE* samples, int components, PixelWord* row, JDIMENSION width) {
  if (components == 3) {
    for (JDIMENSION j = 0; j < width; ++j, samples += 3)
      row[j] = MakePixelWord(255, samples[0], samples[1], samples[2]);
  } else if (components == 1) {
    for (JDIMENSION j = 0; j < width; ++j) row[j] = MakePixelWord(255, samples[j], samples[j], samples[j]);
  } else {
    std::memset(row, 0, std::size_t(width) * sizeof(PixelWord));
  }
}

// May leave through a libjpeg error; holds no object with a destructor.
bool DecodeBody(JpegDecode& d) {
  jpeg_create_decompress(&d.info);
  if (d.file)
    jpeg_stdio_src(&d.info, d.file);
  else
    InstallMemorySource(d);
  jpeg_read_header(&d.info, TRUE);
  // Checked on the header, before decompression starts, so oversized dimensions never reach the
  // buffer or bitmap allocation.
  if (!AcceptableImageSize(d.info.image_width, d.info.image_height)) return false;
  jpeg_start_decompress(&d.info);

  const JDIMENSION width = d.info.output_width;
  const int components = d.info.output_components;
  // A single-row sample buffer in the image pool, released by libjpeg when decompression finishes
  // or is destroyed.
  JSAMPARRAY buffer = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                                  width * JDIMENSION(components), 1);
  Bitmap* bitmap = PrepareTarget(d.target, width, d.info.output_height, d.created);
  if (!bitmap) return false;
  PixelView view;
  OpenView(bitmap, view);
  while (d.info.output_scanline < d.info.output_height) {
    // At works in image rows, so the first JPEG row lands in image row 0 even for a bottom-up
    // target.
    PixelWord* row = view.At(0, std::int32_t(d.info.output_scanline));
    // A short read abandons the decode; DecodeJpeg then deletes any bitmap created for it.
    if (jpeg_read_scanlines(&d.info, buffer, 1) != 1) return false;
    StoreRow(buffer[0], components, row, width);
  }
  jpeg_finish_decompress(&d.info);
  d.result = bitmap;
  return true;
}

bool RunGuarded(JpegDecode& d) {
  // setjmp returns nonzero only through the jump from JumpOnError, after DecodeBody's frame is
  // gone.
  if (setjmp(d.errors.jump)) return false;
  return DecodeBody(d);
}

// Zeroing info first lets jpeg_destroy_decompress be called even when an error struck before
// creation finished. On failure only a bitmap made by PrepareTarget is deleted; a caller's target
// is kept, possibly already resized.
Bitmap* DecodeJpeg(JpegDecode& d) {
  std::memset(&d.errors, 0, sizeof d.errors);
  std::memset(&d.info, 0, sizeof d.info);
  d.info.err = jpeg_std_error(&d.errors.manager);
  d.errors.manager.error_exit = JumpOnError;
  d.errors.manager.emit_message = IgnoreMessage;
  d.errors.manager.output_message = IgnoreOutput;
  d.errors.manager.format_message = IgnoreFormat;
  d.errors.manager.reset_error_mgr = ResetErrors;
  const bool ok = RunGuarded(d);
  jpeg_destroy_decompress(&d.info);
  if (ok) return d.result;
  delete d.created;
  return nullptr;
}

}  // namespace

Bitmap* LoadJpegResource(ModuleHandle module, std::int32_t id, Bitmap* target) {
  // Only the low 16 bits of id select the resource, and fewer than 8 bytes are refused before any
  // decoding.
  const ResourceBytes bytes = FindModuleResource(module, std::uint16_t(id & 0xFFFF), "JPG");
  if (!bytes.data || bytes.size < 8) return nullptr;
  JpegDecode d;
  d.data = bytes.data;
  d.size = bytes.size;
  d.target = target;
  return DecodeJpeg(d);
}

Bitmap* LoadJpegFile(const char* path, Bitmap* target) {
  std::FILE* file = OpenImageFile(path);
  if (!file) return nullptr;
  JpegDecode d;
  d.file = file;
  d.target = target;
  Bitmap* result = DecodeJpeg(d);
  // The file is closed only after DecodeJpeg has destroyed the decompressor that read from it.
  std::fclose(file);
  return result;
}

Bitmap* LoadJpegFileWithExtension(const char* path, Bitmap* target, bool testExtension) {
  static const char* const kExtensions[] = {".jpg", ".jpeg", ".jfif"};
  // With testExtension false the decode is tried whatever the file is named.
  if (testExtension && !HasExtension(path, kExtensions, 3)) return nullptr;
  return LoadJpegFile(path, target);
}
