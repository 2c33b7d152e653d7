/*
 * Reads and writes a run of cube records through the single-record functions. Reading stops at the
 * first failure, so a caller gets either the full count or an error.
 */
#include "game/net/CubeRecords.h"

#include <algorithm>

namespace game {

ReadResult<CubeRecords> CubeRecords::Read(std::string_view text, std::int32_t count, RecordForm form,
                                          const PositionBox& accepted, TextError countError) {
  // Checked up front because push_back silently ignores records beyond the capacity.
  if (count < 0 || count > static_cast<std::int32_t>(kCapacity)) return countError;
  CubeRecords out;
  std::size_t start = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    // Catches a count above the records present: after the last record, start is at the text's
    // end, or one past it when the final "=" is missing.
    if (start >= text.size()) return countError;
    const std::size_t at = text.find('=', start);
    const std::size_t end = at == std::string_view::npos ? text.size() : at;
    auto record = ReadCubeRecord(text.substr(start, end - start), form, accepted);
    if (!record) return record.error();
    const auto same = [&](const CubeRecord& r) { return r.onlyID == record->onlyID; };
    if (std::any_of(out.begin(), out.end(), same)) return TextError::kRepeatedId;
    out.push_back(*record);
    start = end + 1;
  }
  return out;
}

void CubeRecords::Write(RecordForm form, std::string& out) const {
  for (const CubeRecord& r : *this) WriteCubeRecord(r, form, out);
}

// Compares only the used slots; leftovers behind size_ after a clear do not count.
bool CubeRecords::operator==(const CubeRecords& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

}  // namespace game
