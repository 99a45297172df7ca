// Menu levels against the 16.7 ms frame. BM_PaintLevel: a level of 20 items (a header, a
// separator, checks, radios, shortcuts) painted whole at 2×, as it first shows.
// BM_HotItemChange: the hot item moves down one item and the two item rectangles repaint, as a
// pointer move over the level does. BM_LayOutLevel: measuring and placing 60 items in columns.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ShownRoot.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"

namespace {

// The framework at 2× (popups too), the look reset to it; 1× again afterwards.
struct TAtTwiceTheSize {
  TAtTwiceTheSize() {
    RunHeadlessFramework();
    ApplyDisplaySettings(192, 192, 0, 0, 0);
    QuickMenuProp().Reset();
  }
  ~TAtTwiceTheSize() {
    ApplyDisplaySettings(96, 96, 0, 0, 0);
    QuickMenuProp().Reset();
  }
};

struct TBenchMenu {
  explicit TBenchMenu(int32_t Items) {
    for (int32_t index = 0; index < Items; ++index) {
      auto* item = new TQuickMenuItem(&Menu);
      const std::string caption = index == 0 ? "-Header" : index == 5 ? "-" : "&Item " + std::to_string(index);
      item->SetCaption(std::u16string(caption.begin(), caption.end()));
      item->SetChecked(index % 3 == 0);
      item->SetRadioItem(index % 7 == 0);
      if (index % 4 == 0) item->SetShortCut(scCtrl | static_cast<TShortCut>('A' + index % 26));
      Menu.Items()->Add(item);
    }
    Window.LayOut(Opening());
    Surface.SetDimensions(Window.Width(), Window.Height(), 32);
    Window.QuickCanvas()->Target = &Surface;
  }
  static TLevelOpening Opening() {
    TLevelOpening opening;
    opening.Point = {100, 100};
    opening.WorkArea = {0, 0, 3840, 2160};
    return opening;
  }
  // Paints as the paint list does: the clip, then Paint.
  void Paint(const TRect& Clip) {
    Surface.SetClip(Clip);
    Window.Paint();
  }

  TAtTwiceTheSize Scale;
  TQuickPopupMenu Menu{nullptr};
  TQuickPopupMenuWindow Window{&Menu, Menu.Items(), 0, QuickMenuProp()};
  TDIB Surface;
};

void BM_PaintLevel(benchmark::State& State) {
  TBenchMenu menu(20);
  const TRect all{0, 0, menu.Window.Width(), menu.Window.Height()};
  for (auto _ : State) menu.Paint(all);
}
BENCHMARK(BM_PaintLevel)->Unit(benchmark::kMicrosecond);

void BM_HotItemChange(benchmark::State& State) {
  TBenchMenu menu(20);
  int32_t hot = 1;
  menu.Window.SetHot(hot, false);
  for (auto _ : State) {
    const int32_t next = hot == 19 ? 1 : hot + 1 == 5 ? 6 : hot + 1;
    const TRect before = menu.Window.ItemRect(hot);
    menu.Window.SetHot(next, false);
    menu.Paint(before);
    menu.Paint(menu.Window.ItemRect(next));
    hot = next;
  }
}
BENCHMARK(BM_HotItemChange)->Unit(benchmark::kMicrosecond);

void BM_LayOutLevel(benchmark::State& State) {
  TBenchMenu menu(60);
  for (auto _ : State) benchmark::DoNotOptimize(menu.Window.LayOut(TBenchMenu::Opening()));
}
BENCHMARK(BM_LayOutLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
