// The request in a browser: the page asked its own server while it loaded (pre.js) and left the answer on
// the module: `networkDate` = {date: the Date header or null, at: performance.now() when it came} or
// {error: why}. Fetch() reads it; nothing blocks.
#include "engine/services/WebDate.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace eng {

namespace {

// 0: no answer (the text is why); 1: an answer without a Date header; 2: the header (the text), with the
// milliseconds since it came in *ageMs. The text is malloc'ed.
// clang-format off
EM_JS(char*, ReadPageDate, (int* status, double* ageMs), {
  const d = Module['networkDate'];
  let text = "";
  let code = 0;
  if (!d) {
    text = 'the page did not ask for the date';
  } else if (d.error) {
    text = String(d.error);
  } else if (d.date == null) {
    code = 1;
  } else {
    code = 2;
    text = String(d.date);
    HEAPF64[ageMs >> 3] = performance.now() - d.at;
  }
  HEAP32[status >> 2] = code;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

}  // namespace

WebDateResult WebDate::Fetch() const {
  WebDateResult result;
  int status = 0;
  double ageMs = 0.0;
  const std::unique_ptr<char, decltype(&std::free)> text(ReadPageDate(&status, &ageMs), &std::free);
  if (status == 0) {
    result.error = text.get();
    return result;
  }
  if (status == 1) {
    result.status = WebDateResult::Status::kNoDateHeader;
    result.error = "the response has no Date header";
    return result;
  }
  if (auto time = ParseHttpDate(text.get())) {
    result.status = WebDateResult::Status::kOk;
    result.time = *time + std::chrono::seconds(static_cast<long long>(std::floor(std::max(ageMs, 0.0) / 1000.0)));
  } else {
    result.error = "unreadable Date header \"" + std::string(text.get()).substr(0, 64) + "\"";
  }
  return result;
}

}  // namespace eng
