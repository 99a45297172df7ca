/*
 * Creates a plug-in instance for a host and keeps every failure on this side of the boundary. The
 * host's service table is checked first. Translation is then pointed at the host's language folder
 * and translator, and a TTestPlug is built. The answer is its contract object. Any exception
 * becomes a line on stderr and, when the host can take calls, an HO_ReportException call with an
 * empty trace; the answer is then null.
 */
#include "plugin/PeltoPlugEntry.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationLanguage.h"
#include "platform/toolkit/Utf.h"
#include "plugin/QP_PathManager.h"
#include "plugin/TestPlug.h"

namespace {

// Swallows any error of its own, since it runs inside the catch handlers of a noexcept function.
// The stderr line is written even when the host cannot be reached.
void ReportCreationError(THostServices* Host, int64_t Tag, const char* Message) noexcept {
  try {
    std::fprintf(stderr, "PeltoPlug: %s\n", Message);
    if (!Host || !Host->Ops || !Host->Ops->HostCall) return;
    const std::u16string message = Utf8ToUtf16(Message);
    const std::u16string trace;
    Host->Ops->HostCall(Host, Tag, HO_ReportException, reinterpret_cast<int64_t>(message.c_str()),
                        reinterpret_cast<int64_t>(trace.c_str()));
  } catch (...) {
  }
}

// The module follows the host's language: its catalogue folder, the shared "Program Language"
// setting and its translator. Every instance created sets this up again for the whole process.
void SetUpTranslationFor(THostServices* Host, int64_t Tag) {
  const auto hostCall = [&](int32_t Op) { return Host->Ops->HostCall(Host, Tag, Op, 0, 0); };
  TTranslationSetup setup;
  setup.CatalogueFolder =
      TPathManagerWrapper(reinterpret_cast<TPathService*>(hostCall(HO_GetPathService)))
          .GetFolder(PathIdLanguageFolder);
  setup.Language = ProgramLanguage();
  if (auto* translator = reinterpret_cast<TTranslator*>(hostCall(HO_GetTranslator));
      translator && translator->Ops && translator->Ops->Translate)
    setup.Translator = [translator](const char* Source, char* Dest, int32_t Size) {
      translator->Ops->Translate(translator, Source, Dest, Size);
    };
  SetUpTranslation(std::move(setup));
}

}  // namespace

TPlugObject* CreatePeltoPlug(THostServices* Host, int64_t Tag) noexcept {
  try {
    if (!Host || !Host->Ops || !Host->Ops->HostCall) throw std::invalid_argument("No host services");
    SetUpTranslationFor(Host, Tag);
    // Made on the heap; the host ends it later through slot 0 of the operation table, which
    // deletes it.
    return (new TTestPlug(Tag, Host))->PlugObject();
  } catch (const std::exception& error) {
    ReportCreationError(Host, Tag, error.what());
  } catch (...) {
    ReportCreationError(Host, Tag, "Unknown error");
  }
  return nullptr;
}
