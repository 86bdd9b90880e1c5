#include "platform/win32/pictures_wic.h"

#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>
#include <windows.h>
#include <xmllite.h>

#include <algorithm>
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
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

bool make_factory(Com<IWICImagingFactory>& factory) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(factory.put())));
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
    std::uint8_t* out = result.levels.data() + static_cast<std::size_t>(top) * width;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * rows; ++i) {
      const std::uint32_t p = bgra[i];
      out[i] = grey_over_white((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
    }
  }
  result.width = static_cast<int>(width);
  result.height = static_cast<int>(height);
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
  if (!make_factory(factory) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.put())) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), options.put())) ||
      FAILED(frame->Initialize(options.get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) {
    return {};
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return {};
  const UINT stride = (static_cast<UINT>(image.width) * 3 + 3) & ~3u;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* in = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    BYTE* out = rows.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      out[3 * x] = static_cast<BYTE>(in[x] & 0xFF);
      out[3 * x + 1] = static_cast<BYTE>((in[x] >> 8) & 0xFF);
      out[3 * x + 2] = static_cast<BYTE>((in[x] >> 16) & 0xFF);
    }
  }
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
