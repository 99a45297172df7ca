// Writes two PNG sheets for a person to look at: every glyph of our glyph fonts (menu marks at
// 16 and 32 pixels, cursors drawn as the cursor code draws them, hot spots in red), and every
// filter and the preset looks of the text faces at 1× and 2×.
//
//   fontcache_sheets OUTPUT_FOLDER

#include <algorithm>
#include <iostream>
#include <string>

#include "GlyphFonts.h"

namespace {

// An ARGB canvas without a guard band. Text draws over the full canvas with its stride equal to
// its width.
struct TCanvas {
  int Width, Height;
  std::vector<uint32_t> Pixels;
  TCanvas(int Width, int Height, uint32_t Background)
      : Width(Width), Height(Height), Pixels(size_t(Width) * Height, Background) {}
  // The half-open rectangle is clamped to the canvas, so parts outside it are simply dropped.
  void Fill(int Left, int Top, int Right, int Bottom, uint32_t Colour) {
    for (int Y = std::max(0, Top); Y < std::min(Height, Bottom); ++Y)
      for (int X = std::max(0, Left); X < std::min(Width, Right); ++X) Pixels[size_t(Y) * Width + X] = Colour;
  }
  // XSpacing is set after the helper because TextOperation leaves it at zero.
  void Text(IFontObject* Font, const std::u16string& Text, TBox Rect, int32_t Flags, uint32_t Colour,
            int32_t Opacity = 256, double XSpacing = 0) {
    TTextOperation Operation =
        TextOperation(Pixels.data(), Width, Width, Height, Text.c_str(), Rect, Flags, Colour, Opacity);
    Operation.XSpacing = XSpacing;
    Font->RenderText(&Operation);
  }
};

// Turns an origin and a size into the left, top, right, bottom box that text operations take.
TBox Cell(int X, int Y, int Width, int Height) { return {double(X), double(Y), double(X + Width), double(Y + Height)}; }

// Marks go in two rows, at heights 16 and 32, in square cells of Height + 16 pixels with 4-pixel
// gaps; at height 16, cell 3 starts at x = 8 + 3*36 = 116. A lighter band below holds the cursors,
// whose rows wrap when a cell would pass the right edge.
void GlyphSheet(const std::string& Path) {
  TCanvas Canvas(760, 540, 0xFF2B2F36);
  TFont Label(ShippedFont("LiberationSans-Regular.ttf"), Descriptor(11));
  int Y = 8;
  for (float Height : {16.0f, 32.0f}) {
    TFont Font(Marks, GlyphShape(Height));
    const int Size = static_cast<int>(Height) + 16;
    for (size_t Index = 0; Index < MarkCharacters.size(); ++Index) {
      const int X = 8 + static_cast<int>(Index) * (Size + 4);
      Canvas.Fill(X, Y, X + Size, Y + Size, 0xFF3A404A);
      // The radio dot is shown over its faint ring, as a checked radio item shows it.
      if (MarkCharacters[Index] == u'l')
        Canvas.Text(Font.Get(), u"j", Cell(X, Y, Size, Size), QTF_Center | QTF_VCenter, 0xFFDDDDDD, 72);
      Canvas.Text(Font.Get(), std::u16string(1, MarkCharacters[Index]), Cell(X, Y, Size, Size),
                  QTF_Center | QTF_VCenter, 0xFFDDDDDD);
    }
    Y += Size + 6;
  }
  Canvas.Fill(0, Y, Canvas.Width, Canvas.Height, 0xFF8C949E);
  Y += 8;
  for (float Height : {16.0f, 32.0f}) {
    // The cursor code's two passes: a black emboldened outline, then the white fill.
    TFont Outline(Cursors, GlyphShape(Height, 1.25f, QFF_None)), Fill(Cursors, GlyphShape(Height, 0, QFF_Sharper));
    // Cursor cells are 2.2 times the height, truncated: 35 pixels at 16 and 70 at 32.
    const int Size = static_cast<int>(Height * 2.2f);
    int X = 8;
    for (char16_t Character : CursorCharacters) {
      if (X + Size > Canvas.Width) {
        X = 8;
        Y += Size + 16;
      }
      Canvas.Fill(X, Y, X + Size, Y + Size, 0xFF9CA4AE);
      // Hot spots: pointers at their top left tip, the pencil at its bottom left tip, the rest
      // in the middle.
      const bool Pointer = std::u16string(u"ZPUQRqns").find(Character) != std::u16string::npos;
      const bool Pencil = Character == u'V';
      // In a 70-pixel cell the hot spot sits at (14, 8) from the corner for pointers, (14, 56) for
      // the pencil and (35, 35) otherwise.
      const int HotX = X + (Pointer || Pencil ? Size / 5 : Size / 2);
      const int HotY = Y + (Pointer ? Size / 8 : Pencil ? Size * 4 / 5 : Size / 2);
      const std::u16string Glyph(1, Character);
      // Both passes use a 1000-pixel box whose corner is the hot spot, with no alignment flags, so
      // only the font decides where the glyph lies around that point. The red pixel is drawn last
      // so it shows on top.
      Canvas.Text(Outline.Get(), Glyph, Cell(HotX, HotY, 1000, 1000), 0, 0xFF000000);
      Canvas.Text(Fill.Get(), Glyph, Cell(HotX, HotY, 1000, 1000), 0, 0xFFFFFFFF);
      Canvas.Fill(HotX, HotY, HotX + 1, HotY + 1, 0xFFFF0000);
      // The character is written below its cell as a label.
      Canvas.Text(Label.Get(), Glyph, Cell(X, Y + Size, Size, 14), QTF_Center | QTF_NoPrefix, 0xFF20242A);
      X += Size + 6;
    }
    Y += Size + 18;
  }
  WritePng(Path, Canvas.Pixels, Canvas.Width, Canvas.Height);
}

// The left half is dark and the right half light, so each filter is seen as white on dark and dark
// on light.
void TextSheet(const std::string& Path) {
  TCanvas Canvas(760, 540, 0xFF23272E);
  Canvas.Fill(380, 0, 760, 540, 0xFFE8E8E8);
  const char* FilterNames[] = {"None",  "Default",     "Sharper",      "Smoother", "Greyscale",
                               "Blur",  "LightShadow", "StrongShadow", "Glow",     "OutGlow"};
  // FilterNames and the row position are both indexed by the filter value, 24 pixels a row; the
  // filter with value 3 sits at top 78.
  for (uint16_t Filter = QFF_None; Filter <= QFF_OutGlow; ++Filter) {
    TFont Font(ShippedFont("OpenSans-Regular.ttf"), Descriptor(15, Filter));
    const int Top = 6 + Filter * 24;
    const std::string Name = FilterNames[Filter];
    const std::u16string Text = std::u16string(Name.begin(), Name.end()) + u": Stereo separation 12.5 dB";
    Canvas.Text(Font.Get(), Text, Cell(8, Top, 364, 22), QTF_VCenter | QTF_EndEllipsis, 0xFFFFFFFF, 272);
    Canvas.Text(Font.Get(), Text, Cell(388, Top, 364, 22), QTF_VCenter | QTF_EndEllipsis, 0xFF202020, 272);
  }
  // The preset looks without the platform's own faces.
  struct TSample {
    const char* Face;
    float Height, Aspect, Weight, Spacing;
    const char16_t* Text;
  };
  const TSample Samples[] = {
      {"OpenSans-Regular.ttf", 9, 1, 0.1f, 0.3f, u"Small: Phase offset 250 ms"},
      {"OpenSans-Regular.ttf", 9, 1, 0.65f, 0.65f, u"SmallBold: PHASE OFFSET"},
      {"OpenSans-Regular.ttf", 11, 0.92f, -0.075f, 0, u"Normal: Panning  Volume  Separation"},
      {"OpenSans-Regular.ttf", 11, 0.92f, -0.2f, -0.2f, u"NormalLight: Panning  Volume"},
      {"OpenSans-Regular.ttf", 11, 0.96f, 0.5f, 0.5f, u"NormalBold: Phase inversion"},
      {"OpenSans-Regular.ttf", 13, 0.92f, -0.075f, 0, u"Large: the quick brown fox"},
      {"OpenSans-CondLight.ttf", 18, 1, 0.2f, 0.2f, u"DigitWheel 0123456789"},
      {"LiberationSans-Regular.ttf", 11, 1, 0, 0, u"arial: &File  Edit  (accelerator)"},
  };
  int Top = 250;
  for (const TSample& Sample : Samples) {
    // Each sample starts from the plain descriptor and overrides Aspect and Weight. The right
    // column doubles the height and passes doubled letter spacing.
    TFontDescriptor Shape = Descriptor(Sample.Height);
    Shape.Aspect = Sample.Aspect;
    Shape.Weight = Sample.Weight;
    TFontDescriptor Double = Shape;
    Double.Height *= 2;
    TFont Font(ShippedFont(Sample.Face), Shape), Twice(ShippedFont(Sample.Face), Double);
    Canvas.Text(Font.Get(), Sample.Text, Cell(8, Top, 364, 40), 0, 0xFFFFFFFF, 272, Sample.Spacing);
    Canvas.Text(Twice.Get(), Sample.Text, Cell(388, Top - 4, 364, 44), QTF_EndEllipsis, 0xFF202020, 272,
                Sample.Spacing * 2);
    // Rows advance by twice the height plus 6, at least 27 pixels: height 9 gives 27, 13 gives 32
    // and 18 gives 42.
    Top += std::max(27, static_cast<int>(Sample.Height * 2) + 6);
  }
  WritePng(Path, Canvas.Pixels, Canvas.Width, Canvas.Height);
}

}  // namespace

// Returns 2 with a usage line unless exactly one argument is given; both sheets are written into
// that folder under fixed names.
int main(int Count, char** Arguments) {
  if (Count != 2) {
    std::cerr << "usage: fontcache_sheets OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string Folder = Arguments[1];
  GlyphSheet(Folder + "/fontcache_glyph_sheet.png");
  TextSheet(Folder + "/fontcache_text_sheet.png");
  std::cout << "wrote " << Folder << "/fontcache_glyph_sheet.png and fontcache_text_sheet.png\n";
  return 0;
}
