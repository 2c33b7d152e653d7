// Runs the cubeshot executable (CUBESHOT_BIN) as a test drives it from outside: its output, with the error
// stream when asked, and its exit code; and files for its flags in the temporary folder.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace game::test {

struct GameRun {
  int code = -1;
  std::string out;
};

// Runs `program` with `args`; `withErrors`: the error stream comes with the output (for the messages of bad
// input).
inline GameRun RunProgram(const std::string& program, const std::string& args, bool withErrors = false) {
  const std::string cmd = program + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

#ifdef CUBESHOT_BIN
inline GameRun RunGame(const std::string& args, bool withErrors = false) {
  return RunProgram(CUBESHOT_BIN, args, withErrors);
}
#endif

// A file holding `text` in the temporary folder, named for this test process.
inline std::string TempFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("cubeshot-test-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace game::test
