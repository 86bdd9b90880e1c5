#include "platform/qt/png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace sorami::qt {

namespace {

struct Source {
  const png_byte* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

void read_from(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

// A broken file ends the read by the jump back into read_rows; neither libpng's message nor
// its warnings (a colour profile it dislikes, a damaged chunk it skips) are the user's.
void jump_back(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}
void ignore(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng leaves by longjmp from inside its own calls: between the setjmp and the last of them
// this frame creates no object with a destructor, and the row buffer, made by the caller to
// the expected width, is only written.
bool read_rows(png_structp png, png_infop info, Source& source, int width, int height, int max_side,
               const std::function<void(const PngRun&)>& take, std::vector<png_byte>& row) {
  // NOLINTNEXTLINE(cert-err52-cpp): libpng reports errors only by longjmp
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, &source, read_from);
  png_set_user_limits(png, static_cast<png_uint_32>(max_side), static_cast<png_uint_32>(max_side));
  png_read_info(png, info);
  png_uint_32 file_width = 0;
  png_uint_32 file_height = 0;
  int depth = 0;
  int colour = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &file_width, &file_height, &depth, &colour, &interlace, nullptr, nullptr);
  if (file_width != static_cast<png_uint_32>(width) ||
      file_height != static_cast<png_uint_32>(height))
    return false;
  // Palettes, grey below 8 bits and a transparent colour become RGBA of 8 bits, rounded as Qt
  // rounds 16 bits; the file's gamma is not applied, as Qt does not.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  if (png_get_rowbytes(png, info) != row_bytes || row.size() != row_bytes) return false;
  // Without libpng's interlace handling, which needs the whole picture, an interlaced file
  // gives its seven passes as small pictures of their own, whose pixels land sparsely.
  const int passes = interlace == PNG_INTERLACE_ADAM7 ? PNG_INTERLACE_ADAM7_PASSES : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const png_uint_32 rows = passes == 1 ? file_height : PNG_PASS_ROWS(file_height, pass);
    const png_uint_32 columns = passes == 1 ? file_width : PNG_PASS_COLS(file_width, pass);
    if (rows == 0 || columns == 0) continue;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row.data(), nullptr);
      PngRun run;
      run.y = static_cast<int>(passes == 1 ? r : PNG_ROW_FROM_PASS_ROW(r, pass));
      run.first = passes == 1 ? 0 : static_cast<int>(PNG_PASS_START_COL(pass));
      run.step = passes == 1 ? 1 : 1 << PNG_PASS_COL_SHIFT(pass);
      run.count = static_cast<int>(columns);
      run.rgba = row.data();
      take(run);
    }
  }
  return true;
}

}  // namespace

bool read_png_rows(std::span<const std::byte> file, int width, int height, int max_side,
                   const std::function<void(const PngRun&)>& take) {
  if (width < 1 || height < 1 || width > max_side || height > max_side) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_back, ignore);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Source source;
  source.data = reinterpret_cast<const png_byte*>(file.data());
  source.size = file.size();
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
  const bool read = read_rows(png, info, source, width, height, max_side, take, row);
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

}  // namespace sorami::qt
