#include "platform/win32/pictures_wic.h"

#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>
#include <windows.h>
#include <xmllite.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/gzip/gunzip.h"
#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// Holds a COM interface and releases it.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // For out parameters. It does not release an interface already held, so use it only while the
  // holder is empty.
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread for as long as it lives, in whatever mode the thread already has.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // S_FALSE, COM already open in this mode, counts as success and needs its own CoUninitialize.
    // RPC_E_CHANGED_MODE means the thread has the other mode: COM is usable, but nothing was added
    // that could be undone.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

// Needs a living ComScope in the caller.
bool make_factory(Com<IWICImagingFactory>& factory) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(factory.put())));
}

std::uint32_t read_number(std::span<const std::byte> bytes, std::size_t at, int size,
                          bool big_endian) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const auto byte = std::to_integer<std::uint32_t>(bytes[at + (big_endian ? i : size - 1 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

// The orientation tag (274) of the first IFD of an EXIF block (a TIFF header and its IFDs);
// 1, upright, when there is none or it is out of range.
int tiff_orientation(std::span<const std::byte> tiff) {
  if (tiff.size() < 8) return 1;
  const bool big_endian = tiff[0] == std::byte{'M'} && tiff[1] == std::byte{'M'};
  if (!big_endian && !(tiff[0] == std::byte{'I'} && tiff[1] == std::byte{'I'})) return 1;
  if (read_number(tiff, 2, 2, big_endian) != 42) return 1;
  const std::size_t ifd = read_number(tiff, 4, 4, big_endian);
  if (ifd > tiff.size() - 2) return 1;
  const std::size_t count = read_number(tiff, ifd, 2, big_endian);
  constexpr std::uint32_t kOrientationTag = 274;
  constexpr std::uint32_t kShortType = 3;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    if (entry + 12 > tiff.size()) return 1;
    if (read_number(tiff, entry, 2, big_endian) != kOrientationTag) continue;
    if (read_number(tiff, entry + 2, 2, big_endian) != kShortType) return 1;
    const std::uint32_t value = read_number(tiff, entry + 8, 2, big_endian);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

// Which way up a JPEG photograph was taken: the EXIF orientation (1 to 8) of its APP1 block,
// read from the file itself, since not every WIC gives a JPEG's EXIF through its metadata
// query reader (Wine's gives none); 1 for any other file.
int jpeg_orientation(std::span<const std::byte> file) {
  if (file.size() < 4 || file[0] != std::byte{0xFF} || file[1] != std::byte{0xD8}) return 1;
  std::size_t at = 2;
  // The segments before the image's data, each a marker and a length that counts itself.
  while (at + 4 <= file.size() && file[at] == std::byte{0xFF}) {
    const std::uint32_t marker = std::to_integer<std::uint32_t>(file[at + 1]);
    if (marker == 0xFF) {
      ++at;  // fill
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // the scan or the end: no EXIF before it
    const std::size_t length = read_number(file, at + 2, 2, true);
    if (length < 2 || at + 2 + length > file.size()) return 1;
    const std::span<const std::byte> data = file.subspan(at + 4, length - 2);
    constexpr std::string_view kExif{"Exif\0\0", 6};
    if (marker == 0xE1 && data.size() >= kExif.size() &&
        std::string_view(reinterpret_cast<const char*>(data.data()), kExif.size()) == kExif) {
      return tiff_orientation(data.subspan(kExif.size()));
    }
    at += 2 + length;
  }
  return 1;
}

// Where the stored picture's pixels go in the upright one: the upright index of the stored
// (0, 0), and how far it moves for a stored column and row on. Each case says how the stored
// picture is to be shown.
struct Turn {
  std::ptrdiff_t first;
  std::ptrdiff_t column_step;
  std::ptrdiff_t row_step;
  bool transposed;  // width and height exchanged
};

Turn turn_for(int orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
  const std::ptrdiff_t last_row = (height - 1) * width;
  const std::ptrdiff_t last_column = (width - 1) * height;  // of the transposed picture
  switch (orientation) {
    case 2:  // mirrored left to right
      return {width - 1, -1, width, false};
    case 3:  // turned half way
      return {last_row + width - 1, -1, -width, false};
    case 4:  // mirrored top to bottom
      return {last_row, 1, -width, false};
    case 5:  // mirrored along the diagonal from the top left
      return {0, height, 1, true};
    case 6:  // turned a quarter clockwise
      return {height - 1, height, -1, true};
    case 7:  // mirrored along the diagonal from the top right
      return {last_column + height - 1, -height, -1, true};
    case 8:  // turned a quarter anticlockwise
      return {last_column, -height, 1, true};
    default:
      return {0, 1, width, false};
  }
}

}  // namespace

DecodedImage decode_image(std::span<const std::byte> file_bytes) {
  DecodedImage result;
  result.error = PictureError::Unreadable;
  if (file_bytes.empty() || file_bytes.size() > 0xFFFFFFFFu) return result;
  const ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  if (!make_factory(factory) || FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(
          reinterpret_cast<BYTE*>(const_cast<std::byte*>(file_bytes.data())),
          static_cast<DWORD>(file_bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put()))) {
    return result;
  }
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width < 1 || height < 1) return result;
  if (width > static_cast<UINT>(kMaxImageSide) || height > static_cast<UINT>(kMaxImageSide) ||
      static_cast<std::int64_t>(width) * height > kMaxImagePixels) {
    result.error = PictureError::TooLarge;
    return result;
  }
  Com<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return result;
  }
  // The converter decodes as it is asked for rows: a strip at a time, so the picture is never
  // held in colour.
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Each stored pixel goes where the photograph's EXIF orientation puts it upright.
  const Turn turn = turn_for(jpeg_orientation(file_bytes), width, height);
  result.levels.resize(count);
  const UINT strip_rows = std::max<UINT>(1, (4u << 20) / (width * 4));
  std::vector<std::uint32_t> bgra(static_cast<std::size_t>(width) * strip_rows);
  for (UINT top = 0; top < height; top += strip_rows) {
    const UINT rows = std::min(strip_rows, height - top);
    const WICRect strip{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
    if (FAILED(converter->CopyPixels(&strip, width * 4, width * rows * 4,
                                     reinterpret_cast<BYTE*>(bgra.data())))) {
      result.levels.clear();
      return result;
    }
    for (UINT y = 0; y < rows; ++y) {
      std::ptrdiff_t to = turn.first + static_cast<std::ptrdiff_t>(top + y) * turn.row_step;
      const std::uint32_t* in = bgra.data() + static_cast<std::size_t>(y) * width;
      for (UINT x = 0; x < width; ++x, to += turn.column_step) {
        const std::uint32_t p = in[x];
        result.levels[static_cast<std::size_t>(to)] =
            grey_over_white((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
      }
    }
  }
  result.width = static_cast<int>(turn.transposed ? height : width);
  result.height = static_cast<int>(turn.transposed ? width : height);
  result.error = PictureError::None;
  return result;
}

std::vector<std::byte> encode_png(PixelView image) {
  if (image.width < 1 || image.height < 1) return {};
  const ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IStream> memory;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  // The order is fixed: the encoder needs its stream before it can make a frame, and the frame
  // must be initialized before its size and format are set. TRUE lets the stream free its memory
  // on its last release.
  if (!make_factory(factory) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.put())) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), options.put())) ||
      FAILED(frame->Initialize(options.get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) {
    return {};
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The call may write back another format that the encoder prefers. The rows below are packed as
  // 24-bit BGR, so a different answer ends the encoding.
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return {};
  // Bytes per row, rounded up to a multiple of four: a width of 5 needs 15 bytes and gets 16, a
  // width of 4 keeps its 12.
  const UINT stride = (static_cast<UINT>(image.width) * 3 + 3) & ~3u;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // The image's stride counts pixels, while the stride of the output rows counts bytes.
    const std::uint32_t* in = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    BYTE* out = rows.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      out[3 * x] = static_cast<BYTE>(in[x] & 0xFF);
      out[3 * x + 1] = static_cast<BYTE>((in[x] >> 8) & 0xFF);
      out[3 * x + 2] = static_cast<BYTE>((in[x] >> 16) & 0xFF);
    }
  }
  // The frame is committed before the encoder; the PNG in the stream is complete only after both.
  if (FAILED(frame->WritePixels(static_cast<UINT>(image.height), stride,
                                static_cast<UINT>(rows.size()), rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return {};
  }
  STATSTG stat{};
  if (FAILED(memory->Stat(&stat, STATFLAG_NONAME))) return {};
  std::vector<std::byte> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
  const LARGE_INTEGER start{};
  ULONG read = 0;
  // Writing left the stream's position away from the start, so it is moved back first. A short
  // read counts as failure.
  if (FAILED(memory->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(memory->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
      read != bytes.size()) {
    return {};
  }
  return bytes;
}

// Whether the text holds the ASCII word, in UTF-8 or in UTF-16 of either byte order.
bool holds_word(std::span<const std::byte> bytes, std::string_view word) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find(word) != std::string_view::npos) return true;
  std::string wide_le;
  std::string wide_be;
  for (const char c : word) {
    wide_le += c;
    wide_le += '\0';
    wide_be += '\0';
    wide_be += c;
  }
  return text.find(wide_le) != std::string_view::npos ||
         text.find(wide_be) != std::string_view::npos;
}

XmlDocument read_xml(std::span<const std::byte> file_bytes) {
  XmlDocument result;
  result.error = PictureError::Unreadable;
  if (gzip::is_gzip(file_bytes)) {
    const auto inflated = gzip::inflate_gzip(file_bytes);
    return inflated ? read_xml(*inflated) : result;
  }
  if (file_bytes.size() > 0xFFFFFFFFu) return result;
  using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
  static const CreateReader create = [] {
    const HMODULE library = LoadLibraryW(L"xmllite.dll");
    return library ? reinterpret_cast<CreateReader>(
                         reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")))
                   : nullptr;
  }();
  if (!create) return result;
  // A DOCTYPE is read, its external parts never fetched (the reader has no resolver); one that
  // declares entities is refused unread, as the other readers refuse it, for they would expand.
  if (holds_word(file_bytes, "<!DOCTYPE") && holds_word(file_bytes, "<!ENTITY")) {
    result.error = PictureError::Doctype;
    return result;
  }
  const ComScope com;
  Com<IStream> stream;
  stream.put()[0] = SHCreateMemStream(reinterpret_cast<const BYTE*>(file_bytes.data()),
                                      static_cast<UINT>(file_bytes.size()));
  Com<IXmlReader> reader;
  if (!stream ||
      FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.put()), nullptr)) ||
      FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse)) ||
      FAILED(reader->SetProperty(XmlReaderProperty_XmlResolver, 0)) ||
      FAILED(reader->SetInput(stream.get()))) {
    return result;
  }
  XmlNodeType type = XmlNodeType_None;
  HRESULT read = S_OK;
  while ((read = reader->Read(&type)) == S_OK) {
    if ((type == XmlNodeType_Text || type == XmlNodeType_CDATA) && !result.elements.empty()) {
      // A style sheet: the character data right inside a "style" element.
      XmlElement& last = result.elements.back();
      const std::string_view name = last.name;
      UINT depth = 0;
      reader->GetDepth(&depth);
      if ((name == "style" || name.ends_with(":style")) &&
          static_cast<int>(depth) == last.depth + 1) {
        const WCHAR* value = nullptr;
        UINT value_length = 0;
        reader->GetValue(&value, &value_length);
        last.text += utf8_of(std::wstring_view(value, value_length));
      }
      continue;
    }
    if (type != XmlNodeType_Element) continue;
    XmlElement& element = result.elements.emplace_back();
    UINT depth = 0;
    const WCHAR* name = nullptr;
    UINT length = 0;
    reader->GetDepth(&depth);
    reader->GetQualifiedName(&name, &length);
    element.depth = static_cast<int>(depth);
    element.name = utf8_of(std::wstring_view(name, length));
    for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK;
         at = reader->MoveToNextAttribute()) {
      const WCHAR* value = nullptr;
      UINT value_length = 0;
      reader->GetQualifiedName(&name, &length);
      reader->GetValue(&value, &value_length);
      element.attributes.push_back({utf8_of(std::wstring_view(name, length)),
                                    utf8_of(std::wstring_view(value, value_length))});
    }
    reader->MoveToElement();
  }
  if (FAILED(read)) {
    result.elements.clear();
    return result;
  }
  result.error = PictureError::None;
  return result;
}

}  // namespace sorami::win32
