/*
 * Implements the pointer list and the block list over one malloc'd pointer array. The base class
 * grows and frees the array. Each subclass decides what its slots beyond Count hold when capacity
 * or count changes. TBufList keeps blocks allocated past Count so that a later Add or Insert
 * reuses them.
 */
#include "graphics/QuickLists.h"

#include <cstdlib>
#include <cstring>
#include <new>

TCustomQuickList::~TCustomQuickList() { std::free(FItems); }

void TCustomQuickList::Grow() {
  // Example: capacity goes 0, 16, 32, 48, 64, then 80, 100, 125.
  SetCapacity(FCapacity <= 64 ? FCapacity + 16 : FCapacity + FCapacity / 4);
}

void TCustomQuickList::Clear() {
  // Both calls are virtual, so a TBufList frees its blocks here through its own SetCapacity.
  SetCount(0);
  SetCapacity(0);
}

int32_t TCustomQuickList::IndexOf(const void* Item) const {
  for (int32_t i = 0; i < FCount; ++i)
    if (FItems[i] == Item) return i;
  return -1;
}

void TCustomQuickList::ResizeItems(int32_t NewCapacity) {
  // On a failed realloc the old array and FCapacity stay as they were when bad_alloc is thrown.
  if (NewCapacity <= 0) {
    std::free(FItems);
    FItems = nullptr;
  } else {
    void* items = std::realloc(FItems, sizeof(void*) * static_cast<size_t>(NewCapacity));
    if (items == nullptr) throw std::bad_alloc();
    FItems = static_cast<void**>(items);
  }
  FCapacity = NewCapacity < 0 ? 0 : NewCapacity;
}

TQuickList::~TQuickList() { Clear(); }

void TQuickList::SetCapacity(int32_t NewCapacity) {
  if (NewCapacity == FCapacity) return;
  ResizeItems(NewCapacity);
  if (FCount > FCapacity) FCount = FCapacity;
}

void TQuickList::SetCount(int32_t NewCount) {
  // Slots between the old and the new count are left uninitialised.
  if (NewCount > FCapacity) SetCapacity(NewCount);
  FCount = NewCount;
}

void TQuickList::Delete(int32_t Index) {
  // Index must be below Count, since nothing checks it. An ordered list shifts the tail down. An
  // unordered one moves the last entry into the gap, which reorders entries.
  --FCount;
  if (Index >= FCount) return;
  if (FOrdered)
    std::memmove(FItems + Index, FItems + Index + 1, sizeof(void*) * static_cast<size_t>(FCount - Index));
  else
    FItems[Index] = FItems[FCount];
}

void TQuickList::Add(void* Item) {
  if (FCount == FCapacity) Grow();
  FItems[FCount++] = Item;
}

TBufList::~TBufList() { Clear(); }

void* TBufList::NewBlock() const {
  void* block = std::malloc(static_cast<size_t>(FBlockSize > 0 ? FBlockSize : 1));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void TBufList::SetCapacity(int32_t NewCapacity) {
  if (NewCapacity == FCapacity) return;
  // Blocks in the slots being dropped are freed before the array shrinks.
  for (int32_t i = NewCapacity < 0 ? 0 : NewCapacity; i < FCapacity; ++i) std::free(FItems[i]);
  int32_t oldCapacity = FCapacity;
  ResizeItems(NewCapacity);
  // New slots start null, so that SetCount, Add and Insert know to allocate a block.
  for (int32_t i = oldCapacity; i < FCapacity; ++i) FItems[i] = nullptr;
  if (FCount > FCapacity) FCount = FCapacity;
}

void TBufList::SetCount(int32_t NewCount) {
  if (NewCount > FCapacity) SetCapacity(NewCount);
  for (int32_t i = FCount; i < NewCount; ++i)
    if (FItems[i] == nullptr) FItems[i] = NewBlock();
  FCount = NewCount;
}

void TBufList::Delete(int32_t Index) {
  --FCount;
  if (Index >= FCount) return;
  void* removed = FItems[Index];
  if (FOrdered) {
    std::memmove(FItems + Index, FItems + Index + 1, sizeof(void*) * static_cast<size_t>(FCount - Index));
  } else {
    FItems[Index] = FItems[FCount];
  }
  // The removed block is parked in the slot just past the new Count, to be reused by the next Add.
  FItems[FCount] = removed;
}

void* TBufList::Add() {
  if (FCount == FCapacity) Grow();
  if (FItems[FCount] == nullptr) FItems[FCount] = NewBlock();
  return FItems[FCount++];
}

void* TBufList::Insert(int32_t Index) {
  if (FCount == FCapacity) Grow();
  if (Index < FCount) {
    // The spare slot at Count, null or a parked block, is moved to Index after the shift. The
    // returned block may still hold old content.
    void* parked = FItems[FCount];
    std::memmove(FItems + Index + 1, FItems + Index, sizeof(void*) * static_cast<size_t>(FCount - Index));
    FItems[Index] = parked;
  }
  if (FItems[Index] == nullptr) FItems[Index] = NewBlock();
  ++FCount;
  return FItems[Index];
}
