#pragma once
// Light lists for the framework's small, hot collections: TQuickList holds pointers, TBufList
// owns fixed-size blocks that stay allocated and are recycled when entries are removed.

#include <cstdint>

class TCustomQuickList {
 public:
  explicit TCustomQuickList(bool Ordered) : FOrdered(Ordered) {}
  TCustomQuickList(const TCustomQuickList&) = delete;
  TCustomQuickList& operator=(const TCustomQuickList&) = delete;

  // The virtual operations, in slot order.
  virtual void SetCapacity(int32_t NewCapacity) = 0;
  virtual void SetCount(int32_t NewCount) = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual ~TCustomQuickList();

  // Capacity grows by 16 up to 64 entries, then by a quarter.
  void Grow();
  void Clear();
  int32_t IndexOf(const void* Item) const;

  void** Items() const { return FItems; }
  void* Item(int32_t Index) const { return FItems[Index]; }
  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  bool Ordered() const { return FOrdered; }

 protected:
  // Reallocates the pointer array to NewCapacity entries (raises std::bad_alloc).
  void ResizeItems(int32_t NewCapacity);

  void** FItems = nullptr;
  int32_t FCount = 0;
  int32_t FCapacity = 0;
  bool FOrdered;
};

class TQuickList : public TCustomQuickList {
 public:
  explicit TQuickList(bool Ordered = false) : TCustomQuickList(Ordered) {}
  ~TQuickList() override;

  void SetCapacity(int32_t NewCapacity) override;
  void SetCount(int32_t NewCount) override;
  void Delete(int32_t Index) override;
  void Add(void* Item);
};

class TBufList : public TCustomQuickList {
 public:
  TBufList(int32_t BlockSize, bool Ordered = false) : TCustomQuickList(Ordered), FBlockSize(BlockSize) {}
  ~TBufList() override;

  void SetCapacity(int32_t NewCapacity) override;
  void SetCount(int32_t NewCount) override;
  void Delete(int32_t Index) override;
  // The block of the new last entry; its previous content is kept.
  void* Add();
  void* Insert(int32_t Index);
  int32_t BlockSize() const { return FBlockSize; }

 private:
  void* NewBlock() const;
  int32_t FBlockSize;
};
