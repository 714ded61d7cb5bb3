/*
 * Finds a picture stored as an RCDATA resource of the executable and decodes it with the Windows
 * Imaging Component. The result goes into a 32-bit top-down DIB section, which Draw stretches or
 * alpha-blends onto a device context. The constructor runs its steps in order: resource, factory,
 * stream over the resource bytes, decoder, first frame, pixel conversion, copy. Any failure
 * returns early with bitmap_ still null, and each ComRef releases its interface however the
 * constructor leaves.
 */
#include "ui/win32/jpeg_picture.h"

#include <wincodec.h>

#include <string>

namespace quillmark {

namespace {

// Owns one COM interface pointer and releases it on destruction. Taking its address yields the
// inner pointer's address, so it can be handed straight to a call that fills an out parameter.
template <typename Interface>
struct ComRef {
  Interface* pointer = nullptr;
  ~ComRef() {
    if (pointer != nullptr) pointer->Release();
  }
  Interface** operator&() { return &pointer; }
  Interface* operator->() const { return pointer; }
};

std::wstring ResourceName(std::string_view fileName) {
  std::wstring name;
  // Upper-case letters, digits and any other character pass unchanged, so "Icon2.JPG" gives
  // ICON2_JPG.
  for (const char letter : fileName) {
    // A resource name is an identifier: the dot and the dash of a file name both become '_'.
    name.push_back(letter == '.' || letter == '-'
                       ? L'_'
                       : static_cast<wchar_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
  }
  return name;
}

}  // namespace

JpegPicture::JpegPicture(std::string_view fileName) {
  const std::wstring name = ResourceName(fileName);
  // Only the exact lower-case ending counts, so "LOGO.PNG" is decoded as opaque.
  const bool transparent = fileName.ends_with(".png");
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) return;
  const HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (bytes == nullptr || size == 0) return;

  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory)))) {
    return;
  }
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICBitmapSource> converted;
  // Each call runs only if the one before it succeeded. A PNG comes out with premultiplied alpha;
  // anything else comes out as 32 bits a pixel with no alpha.
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.pointer, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) ||
      FAILED(WICConvertBitmapSource(transparent ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGR,
                                    frame.pointer, &converted))) {
    return;
  }
  UINT width = 0;
  UINT height = 0;
  if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC hands out its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) return;
  // Four bytes a pixel and no row padding match the DIB section's 32-bit rows: a 100 by 50 picture
  // has a stride of 400 and needs 20000 bytes.
  const UINT stride = width * 4;
  if (FAILED(converted->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)))) {
    // bitmap_ is not set yet, so the destructor would not free this bitmap.
    DeleteObject(bitmap);
    return;
  }
  bitmap_ = bitmap;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  transparent_ = transparent;
}

JpegPicture::~JpegPicture() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void JpegPicture::Draw(HDC dc, const RECT& target) const {
  if (bitmap_ == nullptr) return;
  const HDC source = CreateCompatibleDC(dc);
  // The bitmap serves as a blit source only while selected into a memory DC; the old object goes
  // back in before the DC is deleted.
  const HGDIOBJ previous = SelectObject(source, bitmap_);
  if (transparent_) {
    // Premultiplied by WIC, as AlphaBlend wants it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               width_, height_, blend);
    SelectObject(source, previous);
    DeleteDC(source);
    return;
  }
  // HALFTONE averages source pixels when shrinking, and the brush origin has to be reset after
  // choosing it.
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0, width_,
             height_, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace quillmark
