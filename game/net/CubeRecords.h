// The cube records of one pack or opening layout: at most 14, held in place so that reading a text
// allocates nothing.
#pragma once

#include "game/net/CubeRecord.h"

#include <array>
#include <cstddef>

namespace game {

// Most cube records in one pack (the packer's `partMaxCount`), and in one opening layout.
inline constexpr int kPartMaxCount = 14;

class CubeRecords {
 public:
  static constexpr std::size_t kCapacity = kPartMaxCount;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kCapacity; }
  void clear() { size_ = 0; }
  // Ignored when full.
  void push_back(const CubeRecord& r) {
    if (size_ < kCapacity) items_[size_++] = r;
  }
  const CubeRecord& operator[](std::size_t i) const { return items_[i]; }
  CubeRecord& operator[](std::size_t i) { return items_[i]; }
  const CubeRecord* begin() const { return items_.data(); }
  const CubeRecord* end() const { return items_.data() + size_; }

  // Reads the first `count` "="-terminated records of `text` (the last "=" may be missing); records after
  // them are not looked at. `countError` is the reason given when `count` is out of range or above the
  // records present. Identifiers must not repeat.
  static ReadResult<CubeRecords> Read(std::string_view text, std::int32_t count, RecordForm form,
                                      const PositionBox& accepted, TextError countError);
  // Appends every record with its "=".
  void Write(RecordForm form, std::string& out) const;

  bool operator==(const CubeRecords& o) const;

 private:
  std::array<CubeRecord, kCapacity> items_;
  std::size_t size_ = 0;
};

}  // namespace game
