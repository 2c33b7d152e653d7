// CUBESHOT_ASSERT(condition, message): a check for programmer errors in the engine (a call out of order,
// a handle read while empty, a parenting cycle), not for bad input. Active in debug builds and in every
// sanitizer build, where a failed check logs the condition, the message and the place, then aborts, so the
// test that ran into it fails right there. Compiled out elsewhere (the condition is not evaluated); the
// code after it keeps guarding as before, so a release build carries on as it always did.
//
// Outside input (files, network, command line) and the game's components never assert: they check,
// log and do nothing, as the rest of the code does.
#pragma once

#include <string_view>

#if !defined(NDEBUG) || defined(CUBESHOT_ASSERTS)
#define CUBESHOT_ASSERTS_ON 1
#define CUBESHOT_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::eng::AssertFailed(#condition, (message), __FILE__, __LINE__))
#else
#define CUBESHOT_ASSERTS_ON 0
#define CUBESHOT_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace eng {

inline constexpr bool kAssertsOn = CUBESHOT_ASSERTS_ON != 0;

[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace eng
