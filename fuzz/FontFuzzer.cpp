// Font files and texts through the font cache; FONT_INPUT picks what the input is (one binary
// each). 'F': the bytes are a font file, drawn with a fixed text. 'T': the first bytes choose the
// flags, the shape and the rectangle, the rest is a UTF-16 text drawn with a shipped face. The
// text must stay inside the clip area and the reported box must be finite.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/fontcache/FontCacheLibrary.h"

namespace {

struct TShape {
  int32_t Flags;
  uint8_t Height, Filter, Hinting, Weight;
  int8_t Left, Top, Right, Bottom;
};

void Draw(const std::string& File, const TFontDescriptor& Shape, const std::u16string& Text, TBox Rect,
          int32_t Flags) {
  TFont font(File, Shape);
  if (font.Get() == nullptr) return;
  TFontMetrics metrics{};
  font->GetMetrics(&metrics);
  TGuardedSurface surface(64, 32, 0xFF202020);
  TTextOperation operation = surface.Operation(Text, Rect, Flags & ~QTF_MeasureOnly, 0xFFFFFFFF);
  font->RenderText(&operation);
  if (!surface.GuardIntact()) std::abort();
  if ((Flags & (QTF_ReportBox | QTF_ReportInkBox)) &&
      !(std::isfinite(operation.Left) && std::isfinite(operation.Top) && std::isfinite(operation.Right) &&
        std::isfinite(operation.Bottom)))
    std::abort();
  Measure(font.Get(), Text, Rect, Flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (FONT_INPUT == 'F') {
    static const std::string file = "/tmp/stervane-fuzz-font-" + std::to_string(getpid()) + ".ttf";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data),
                                                                  static_cast<std::streamsize>(Size));
    Draw(file, Descriptor(14), u"Ag &Menu fi\u00e9\u0301 \u05e9\u05dc", {0, 0, 64, 32},
         QTF_WordWrap | QTF_EndEllipsis | QTF_ReportBox);
    Draw(file, Descriptor(20, QFF_Glow, FontFlag_GlyphFont), u"AB", {0, 0, 64, 32}, QTF_ReportInkBox);
  } else {
    TShape shape;
    if (Size < sizeof shape) return 0;
    std::memcpy(&shape, Data, sizeof shape);
    std::u16string text((Size - sizeof shape) / 2, u'\0');
    std::memcpy(text.data(), Data + sizeof shape, text.size() * 2);
    TFontDescriptor descriptor = Descriptor(1 + shape.Height % 96, shape.Filter % 12, 0);
    descriptor.Hinting = shape.Hinting % 6;
    descriptor.Weight = shape.Weight / 64.0f;
    Draw(ShippedFont("LiberationSans-Regular.ttf"), descriptor, text,
         {double(shape.Left), double(shape.Top), 64.0 + shape.Right, 32.0 + shape.Bottom}, shape.Flags);
  }
  // Nothing is kept between inputs: the next file of the same name is read afresh.
  FontCache().CleanUp();
  return 0;
}
