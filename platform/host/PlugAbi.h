#pragma once
// The binary contract between a host and the module: the exported entry point, the plug-in
// object, its descriptor, the twenty plug-in operations and the host operations the plug-in
// calls. Both sides include this file; only these types cross the boundary. Every operation uses
// the System V x86-64 convention with the object first; host operations take the instance tag
// second.

#include <cstddef>
#include <cstdint>

#include "platform/com/ComStream.h"

struct THostServices;
struct TPlugObject;

// ---- descriptor -------------------------------------------------------------------------------

#pragma pack(push, 1)
struct TPlugDescriptor {
  int32_t Version;        // 1
  const char* LongName;   // "Pelto Stervane"
  const char* ShortName;  // "Stervane"
  int32_t Flags;          // 0x400000
  int32_t ParamCount;     // 6
  uint8_t Zero[132];
};
#pragma pack(pop)
static_assert(sizeof(TPlugDescriptor) == 160);
static_assert(offsetof(TPlugDescriptor, LongName) == 4);
static_assert(offsetof(TPlugDescriptor, ShortName) == 12);
static_assert(offsetof(TPlugDescriptor, Flags) == 20);
static_assert(offsetof(TPlugDescriptor, ParamCount) == 24);

// ---- plug-in operations (slot order is the contract) ------------------------------------------

using TIStream = IStream;

struct TPlugOps {
  void (*ReleaseInstance)(TPlugObject* Plug);
  intptr_t (*HandleRequest)(TPlugObject* Plug, int32_t Id, intptr_t Index, intptr_t Value);
  void (*Reserved2)(TPlugObject* Plug);
  void (*ExchangeState)(TPlugObject* Plug, TIStream* Stream, int32_t Saving);
  void (*GetText)(TPlugObject* Plug, int32_t Kind, int32_t Index, int32_t Value, char* Buffer);
  int32_t (*HostValue)(TPlugObject* Plug, int32_t Kind, int32_t Value);
  int32_t (*ParamOp)(TPlugObject* Plug, int32_t Index, int32_t Value, int32_t Flags);
  void (*Render)(TPlugObject* Plug, const float* Source, float* Dest, int32_t Length);
  void (*Reserved[12])(TPlugObject* Plug);  // slots 8 to 19
};
static_assert(sizeof(TPlugOps) == 20 * 8);
static_assert(offsetof(TPlugOps, Render) == 7 * 8);

// ---- plug-in object as the host sees it ------------------------------------------------------

class TPeltoPlug;

struct TPlugObject {
  const TPlugOps* Ops;
  int64_t Tag;
  const TPlugDescriptor* Info;
  intptr_t EditorHandle;  // the editor panel's window once the host asked for it, else 0
  uint8_t Zero[136];      // never read or written by the plug-in
  TPeltoPlug* Self;       // first private field: the instance behind this object
};
static_assert(offsetof(TPlugObject, Tag) == 8);
static_assert(offsetof(TPlugObject, Info) == 16);
static_assert(offsetof(TPlugObject, EditorHandle) == 24);
static_assert(offsetof(TPlugObject, Zero) == 32);
static_assert(offsetof(TPlugObject, Self) == 168);

using TCreatePlugInstance = TPlugObject* (*)(THostServices* Host, int64_t Tag);
inline constexpr const char* CreatePlugInstanceName = "CreatePlugInstance";

// Plug-in operation flags of ParamOp.
enum : int32_t {
  PO_Set = 1,
  PO_Get = 2,
  PO_ShowHint = 4,
  PO_UpdateControl = 0x10,
  PO_Normalised = 0x20,
};

// Request codes of HandleRequest.
enum : int32_t {
  PR_Editor = 0,
  PR_JumpToTargets = 2,
  PR_SampleRate = 4,
  PR_EditorSize = 5,
  PR_MenuNavigation = 23,
  PR_SideIO = 25,
  PR_Snapshot = 35,
  PR_Alive = 50,
  PR_TextToValue = 51,
  PR_ParamKind = 52,
};

// Request 52's answer for a parameter whose values are a list of words (position, inversion).
inline constexpr intptr_t ParamKindList = 9;

// Sample rates the module accepts with request 4; it ignores others.
inline constexpr int32_t SampleRateMin = 1;
inline constexpr int32_t SampleRateMax = 1536000;

// Request 35's record: the host's buffer of MaxWidth × MaxHeight bottom-up blue-green-red pixels;
// the module writes the picture's size into WidthOut and HeightOut (WidthOut must be 0 when asked).
struct TSnapshotRecord {
  uint8_t* Pixels;
  int32_t MaxWidth, MaxHeight, Unused, WidthOut, HeightOut;
};
static_assert(offsetof(TSnapshotRecord, MaxWidth) == 8 && offsetof(TSnapshotRecord, WidthOut) == 20 &&
              offsetof(TSnapshotRecord, HeightOut) == 24);

// Request 51's record: index at 0, text pointer at 4, result at 12.
#pragma pack(push, 1)
struct TTextToValueRecord {
  int32_t Index;
  const char* Text;  // NUL-terminated UTF-8
  double Result;     // normalised 0 … 1 on success
};
#pragma pack(pop)
static_assert(sizeof(TTextToValueRecord) == 20);
static_assert(offsetof(TTextToValueRecord, Text) == 4);
static_assert(offsetof(TTextToValueRecord, Result) == 12);

// ---- host services ---------------------------------------------------------------------------

struct THostOps {
  int64_t (*HostCall)(THostServices* Host, int64_t Tag, int32_t Op, int64_t Index, int64_t Value);
  void (*ParamEdited)(THostServices* Host, int64_t Tag, int32_t Index, int32_t Value);
  void (*ShowHintText)(THostServices* Host, int64_t Tag, const char* Text);
  void* Unused3To31[29];
  void (*LockProcessing)(THostServices* Host, int64_t Tag);
  void (*UnlockProcessing)(THostServices* Host, int64_t Tag);
};
static_assert(offsetof(THostOps, LockProcessing) == 32 * 8);
static_assert(offsetof(THostOps, UnlockProcessing) == 33 * 8);

struct THostServices {
  const THostOps* Ops;
  void* HostPrivate;     // the host's own; the plug-in never reads it
  intptr_t AppWindow;    // the host's application window
};
static_assert(offsetof(THostServices, AppWindow) == 16);

// HostCall operation codes.
enum : int32_t {
  HO_ParamMenuClick = 0,
  HO_Attach = 13,
  HO_GetParamMenuItem = 18,
  HO_GetInstanceText = 29,
  HO_Ready = 33,
  HO_GetMainWindow = 46,
  HO_Idle = 59,
  HO_GetPathService = 71,
  HO_AnnounceSideInput = 72,
  HO_AnnounceSideOutput = 73,
  HO_ReportException = 85,
  HO_GetTranslator = 86,
};

// Answer of HO_GetParamMenuItem.
struct TParamMenuItemRecord {
  const char* Caption;  // UTF-8
  int32_t Flags;        // bit 0 disabled, bit 1 checked
};

// ---- path service and translator handed out by the host --------------------------------------

struct TPathService;
struct TPathServiceOps {
  void* Unused0To5[6];
  // Writes a NUL-terminated UTF-8 path into Buffer (1024 bytes); non-zero on success.
  int32_t (*GetPathRaw)(TPathService* Self, int32_t Id, const char* Name, int32_t Arg,
                        int32_t Mode, char* Buffer);
};
static_assert(offsetof(TPathServiceOps, GetPathRaw) == 6 * 8);
struct TPathService {
  const TPathServiceOps* Ops;
};

inline constexpr int32_t PathIdLanguageFolder = 1039;

struct TTranslator;
struct TTranslatorOps {
  // Writes the translation of Source (or Source itself) into Dest, NUL-terminated, within Size.
  void (*Translate)(TTranslator* Self, const char* Source, char* Dest, int32_t Size);
};
struct TTranslator {
  const TTranslatorOps* Ops;
};
