#pragma once

#include <memory>
#include <string>

namespace eng {

// The files of one font family. SDL_ttf has no fallback between files, so every family names a
// face for Hangul and one for Latin (and everything else), each in regular and bold.
struct FontFaces {
  std::string latin;
  std::string latinBold;
  std::string hangul;
  std::string hangulBold;
};

// A font asset: a name and its faces. Sizes are chosen when text is drawn.
class Font {
 public:
  Font(std::string name, FontFaces faces) : _name(std::move(name)), _faces(std::move(faces)) {}

  // DejaVu Sans for Latin, NanumGothic for Hangul (Debian's fonts-dejavu-core and fonts-nanum).
  static const std::shared_ptr<const Font>& Default();

  const std::string& Name() const { return _name; }
  const FontFaces& Faces() const { return _faces; }

 private:
  std::string _name;
  FontFaces _faces;
};

}  // namespace eng
