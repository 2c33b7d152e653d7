// The request on the desktop: libcurl (TLS through the system's OpenSSL and CA store), headers only.
#include "engine/services/WebDate.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/services/internal/HttpText.h"

namespace eng {

namespace {

using http::EqualsNoCase;
using http::Trim;

// Collects the headers of the last response (a 1xx interim response is replaced by the final one).
struct Response {
  bool statusSeen = false;
  bool headersDone = false;
  std::optional<std::string> date;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* response = static_cast<Response*>(user);
  const std::string_view line(data, size * count);
  const std::string_view content = Trim(line);
  if (line.rfind("HTTP/", 0) == 0) {
    *response = Response{};
    response->statusSeen = true;
  } else if (content.empty()) {
    if (response->statusSeen) response->headersDone = true;
  } else if (auto colon = content.find(':'); colon != std::string_view::npos) {
    // Header names are case-insensitive: HTTP/2 servers send "date".
    if (EqualsNoCase(Trim(content.substr(0, colon)), "Date"))
      response->date = std::string(Trim(content.substr(colon + 1)));
  }
  return size * count;
}

// The body is not needed: refusing it ends the transfer early (reported as a write error).
size_t OnBody(char*, size_t, size_t, void*) { return 0; }

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebDateResult WebDate::Fetch() const {
  WebDateResult result;
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "the HTTP client could not start";
    return result;
  }
  Response response;
  char errorText[CURL_ERROR_SIZE] = {};
  const long timeoutMs = static_cast<long>(timeout_.count());
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe off the main thread
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's CONNECT reply is not the server's
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "cubeshot");
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  const bool answered = response.headersDone && (rc == CURLE_OK || rc == CURLE_WRITE_ERROR);
  if (!answered) {
    result.error = rc == CURLE_OPERATION_TIMEDOUT
                       ? "no answer within " + std::to_string(timeoutMs) + " ms"
                       : std::string(errorText[0] ? errorText : curl_easy_strerror(rc));
    return result;
  }
  if (!response.date) {
    result.status = WebDateResult::Status::kNoDateHeader;
    result.error = "the response has no Date header";
    return result;
  }
  if (auto time = ParseHttpDate(*response.date)) {
    result.status = WebDateResult::Status::kOk;
    result.time = *time;
  } else {
    result.error = "unreadable Date header \"" + response.date->substr(0, 64) + "\"";
  }
  return result;
}

}  // namespace eng
