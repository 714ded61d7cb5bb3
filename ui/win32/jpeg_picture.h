#pragma once

#include "ui/win32/windows_api.h"

#include <string_view>

namespace quillmark {

// A JPEG or PNG picture from the executable's resources, decoded once by the Windows Imaging
// Component into a bitmap that can be drawn at any size; a PNG keeps its transparency. It does not own COM: the thread
// must have called CoInitializeEx before loading. A picture that cannot be found or decoded is empty and draws nothing.
class JpegPicture {
 public:
  JpegPicture() = default;
  // The RCDATA resource named after `fileName` ("background.jpg" is BACKGROUND_JPG, "folder-open.png" FOLDER_OPEN_PNG);
  // a name that ends in ".png" is a picture with transparency.
  explicit JpegPicture(std::string_view fileName);
  ~JpegPicture();
  JpegPicture(const JpegPicture&) = delete;
  JpegPicture& operator=(const JpegPicture&) = delete;

  bool empty() const { return bitmap_ == nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Stretched to fill `target` exactly, proportions not kept; a transparent picture is laid over
  // what is already there.
  void Draw(HDC dc, const RECT& target) const;

 private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = false;
};

}  // namespace quillmark
