/*
 * Works out the pixel format of the screen's root visual from the connection setup and the visual
 * type. True and direct colour visuals take their masks as they stand. Grey and other indexed
 * visuals get a ramp or colour cube allocated read-only in the default colormap. The number of
 * levels is tried from the most downward until every cell fits. At two levels or fewer, a cell the
 * colormap has no room for takes the nearest colour it already holds.
 */
#include "platform/win/x11/X11Visual.h"

#include <cstdlib>
#include <limits>
#include <vector>

namespace winsys {
namespace {

// Looks for the visual whose id is root_visual across every allowed depth. It returns nullptr when
// none is listed, and the caller then treats the screen as true colour with the default masks of
// its facts.
const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == screen.root_visual) return visuals.data;
  return nullptr;
}

// 16-bit colour channels of an 8-bit 0x00RRGGBB.
uint16_t Wide(uint32_t colour, int shift) { return uint16_t((colour >> shift & 0xFF) * 257); }

// The pixel of the colormap entry nearest each colour, for cells it had no room for.
void TakeNearest(xcb_connection_t* connection, xcb_colormap_t colormap, uint8_t depth, const TPixelFormat& format,
                 const std::vector<bool>& missing, std::vector<uint32_t>& pixels) {
  // Queries every possible pixel of the colormap, capped at 256: depth 4 gives 16 entries, and
  // depth 8 or more gives 256.
  const uint32_t entries = depth >= 8 ? 256u : 1u << depth;
  std::vector<uint32_t> asked(entries);
  for (uint32_t index = 0; index < entries; ++index) asked[index] = index;
  xcb_query_colors_reply_t* reply = xcb_query_colors_reply(
      connection, xcb_query_colors(connection, colormap, entries, asked.data()), nullptr);
  if (!reply) return;
  const xcb_rgb_t* held = xcb_query_colors_colors(reply);
  const int count = xcb_query_colors_colors_length(reply);
  for (uint32_t cell = 0; cell < missing.size(); ++cell) {
    if (!missing[cell]) continue;
    const uint32_t colour = format.CellColour(cell);
    int64_t best = std::numeric_limits<int64_t>::max();
    for (int index = 0; index < count; ++index) {
      // Compares in 8 bits, taking the top byte of each held 16-bit channel, by squared distance.
      // On a tie the first, lowest pixel is kept.
      const int64_t red = int64_t(held[index].red >> 8) - (colour >> 16 & 0xFF);
      const int64_t green = int64_t(held[index].green >> 8) - (colour >> 8 & 0xFF);
      const int64_t blue = int64_t(held[index].blue >> 8) - (colour & 0xFF);
      const int64_t distance = red * red + green * green + blue * blue;
      if (distance < best) {
        best = distance;
        // The pixel asked for at each position equals that position, so the index is the pixel.
        pixels[cell] = uint32_t(index);
      }
    }
  }
  // Without a reply, the missing cells keep pixel 0.
  std::free(reply);
}

// Allocates every cell read-only; false (with nothing kept) when the colormap had no room for one.
// With `takeNearest`, a cell without room takes the nearest colour the colormap holds instead.
bool AllocateCells(xcb_connection_t* connection, const xcb_screen_t& screen, TPixelFormat& format, bool takeNearest) {
  const uint32_t cells = format.Cells();
  // Every request is sent before any reply is awaited, so the allocations cost one round trip
  // rather than one each.
  std::vector<xcb_alloc_color_cookie_t> cookies(cells);
  for (uint32_t cell = 0; cell < cells; ++cell) {
    const uint32_t colour = format.CellColour(cell);
    cookies[cell] = xcb_alloc_color(connection, screen.default_colormap, Wide(colour, 16), Wide(colour, 8), Wide(colour, 0));
  }
  std::vector<uint32_t> pixels(cells, 0), allocated;
  std::vector<bool> missing(cells, false);
  bool anyMissing = false;
  for (uint32_t cell = 0; cell < cells; ++cell) {
    xcb_generic_error_t* error = nullptr;
    if (xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(connection, cookies[cell], &error)) {
      pixels[cell] = reply->pixel;
      allocated.push_back(reply->pixel);
      std::free(reply);
    } else {
      // A failed allocation counts as no room for that cell.
      missing[cell] = anyMissing = true;
    }
    std::free(error);
  }
  if (anyMissing && !takeNearest) {
    // Returns the cells already allocated, so a retry with fewer levels starts from the same
    // colormap.
    xcb_free_colors(connection, screen.default_colormap, 0, uint32_t(allocated.size()), allocated.data());
    return false;
  }
  if (anyMissing) TakeNearest(connection, screen.default_colormap, screen.root_depth, format, missing, pixels);
  format.SetCellPixels(std::move(pixels));
  return true;
}

}  // namespace

TPixelFormat ReadPixelFormat(xcb_connection_t* connection, const xcb_screen_t& screen) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  TVisualFacts facts;
  facts.Depth = screen.root_depth;
  facts.MostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  // The pixmap format for the root depth supplies the bits per pixel and the scanline pad.
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
    if (formats.data->depth == screen.root_depth) {
      facts.BitsPerPixel = formats.data->bits_per_pixel;
      facts.ScanlinePad = formats.data->scanline_pad;
    }
  const xcb_visualtype_t* visual = RootVisual(screen);
  // A root visual not found among the listed visuals is treated as true colour.
  const uint8_t visualClass = visual ? visual->_class : uint8_t(XCB_VISUAL_CLASS_TRUE_COLOR);
  if (visualClass == XCB_VISUAL_CLASS_TRUE_COLOR || visualClass == XCB_VISUAL_CLASS_DIRECT_COLOR) {
    if (visual) {
      facts.RedMask = visual->red_mask;
      facts.GreenMask = visual->green_mask;
      facts.BlueMask = visual->blue_mask;
    }
    return TPixelFormat(facts);
  }
  const bool grey = visualClass == XCB_VISUAL_CLASS_STATIC_GRAY || visualClass == XCB_VISUAL_CLASS_GRAY_SCALE;
  facts.Kind = grey ? TVisualFacts::TKind::Grey : TVisualFacts::TKind::Cube;
  // Others may hold cells already (RENDER keeps a small cube of its own on such a screen): the
  // finest cube or ramp that fits whole, else the coarsest with the nearest colours held.
  for (uint32_t levels = TPixelFormat::MostLevels(facts);; --levels) {
    TPixelFormat format = TPixelFormat::Indexed(facts, levels);
    if (AllocateCells(connection, screen, format, levels <= 2)) return format;
  }
}

}  // namespace winsys
