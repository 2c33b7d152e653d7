// The desktop's file system lasts: the mirror has nothing to do (see StoreMirror.h).
#include "engine/store/internal/StoreMirror.h"

namespace eng {

const char* StoreMirror::JournalMode() { return "wal"; }
void StoreMirror::Opened(SettingsStore&) {}
void StoreMirror::Wrote(const SettingsStore&, std::string_view, std::int32_t) {}
void StoreMirror::Wrote(const SettingsStore&, std::string_view, std::string_view) {}

}  // namespace eng
