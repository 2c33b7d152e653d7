// The include check: reads every source file of the tree and reports each #include that crosses a boundary
// of docs/architecture.md, as "file:line: includes X (rule: why)". Exit code 0 when there is none, 1 when
// there are, 2 on bad arguments. CTest runs it on the repository and on a small fixture tree that breaks
// every rule once (tests/architecture/fixture), so a rule that stops firing fails too.
//
//   include_check [--skip DIR]... [--rules] ROOT
//
// An include names a file of the tree when its path starts with one of the top folders (engine/, game/,
// ...), quoted or in angle brackets; a quoted one that does not is looked up next to the including file,
// "../" steps included (and those are a violation of their own: paths are written from the root). Anything
// else (the standard library, outside packages, a test folder's extra include path) is not ours to check.
// Lines inside block comments do not count.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 7> kTopFolders = {"engine", "game", "battle", "apps", "tests", "bench", "fuzz"};
constexpr std::array<std::string_view, 5> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};

// A rule forbids includes from files under one of `from` (and none of `fromExcept`) of files under one of
// `to` (and none of `toExcept`). Paths are relative to the root; "" matches every path.
struct Rule {
  std::string_view name;
  std::string_view why;
  std::vector<std::string_view> from, fromExcept, to, toExcept;
};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"engine-alone", "the engine knows nothing of the game, the battle service or the programs",
       {"engine/"}, {}, {""}, {"engine/"}},
      {"battle-alone", "the battle service sits on the engine only", {"battle/"}, {}, {""}, {"battle/", "engine/"}},
      {"protocol-shared", "the protocol is shared by both ends and includes neither", {"battle/protocol/"}, {},
       {"battle/client/", "battle/server/"}, {}},
      {"client-server-apart", "the battle client and server meet only in the protocol", {"battle/client/"}, {},
       {"battle/server/"}, {}},
      {"client-server-apart", "the battle client and server meet only in the protocol", {"battle/server/"}, {},
       {"battle/client/"}, {}},
      {"content-bottom", "game/content sits on the engine only", {"game/content/"}, {}, {""},
       {"engine/", "game/content/"}},
      {"meta-bottom", "game/meta sits on the engine and game/content only", {"game/meta/"}, {}, {""},
       {"engine/", "game/content/", "game/meta/"}},
      {"subsystems-apart", "props, level and net reach each other only through hooks in game/core",
       {"game/props/"}, {}, {"game/level/", "game/net/"}, {}},
      {"subsystems-apart", "props, level and net reach each other only through hooks in game/core",
       {"game/level/"}, {}, {"game/props/", "game/net/"}, {}},
      {"subsystems-apart", "props, level and net reach each other only through hooks in game/core",
       {"game/net/"}, {}, {"game/props/", "game/level/"}, {}},
      {"battle-through-net", "of the game, only game/net talks to the battle service", {"game/"}, {"game/net/"},
       {"battle/"}, {}},
      {"scene-top", "game/scene builds the scene; only programs, tests and benchmarks include it", {"game/"},
       {"game/scene/"}, {"game/scene/"}, {}},
  };
  return rules;
}

// Headers under engine/<folder>/internal/ belong to that folder: its own files, tests/<folder> and
// bench/<folder> include them, and the few friends below that are built on the folder's insides.
struct Friend {
  std::string_view from, internal, why;
};
constexpr std::array<Friend, 2> kInternalFriends = {{
    {"engine/ui/", "engine/render/internal/", "the UI draws through the sprite batch"},
    {"apps/render-demo/", "engine/render/internal/", "the renderer's own demo draws its 2D with the batch"},
}};
constexpr std::string_view kInternalRule = "internal-private";
constexpr std::string_view kInternalWhy = "an engine folder's internal/ headers are its own";
constexpr std::string_view kRootPathsRule = "root-paths";
constexpr std::string_view kRootPathsWhy = "includes are written from the repository root, without ../";

struct Include {
  int line = 0;
  std::string written;   // as written between the quotes or brackets
  std::string resolved;  // path from the root
};

struct Violation {
  std::string file;
  int line;
  std::string written;
  std::string_view rule, why;
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool UnderAny(std::string_view path, const std::vector<std::string_view>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return StartsWith(path, p); });
}

std::string FirstSegment(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

bool HasParentStep(std::string_view path) {
  const auto segments = fs::path(path);
  return std::any_of(segments.begin(), segments.end(), [](const fs::path& s) { return s == ".."; });
}

bool IsTopFolder(std::string_view segment) {
  return std::find(kTopFolders.begin(), kTopFolders.end(), segment) != kTopFolders.end();
}

// `fromDir/written` with "." and ".." folded, relative to the root ("../x" when it leaves the root).
std::string Join(const std::string& fromDir, const std::string& written) {
  return (fs::path(fromDir) / written).lexically_normal().generic_string();
}

std::optional<std::string> Resolve(const fs::path& root, const std::string& file, const std::string& written,
                                   bool angle) {
  const std::string top = FirstSegment(written);
  if (IsTopFolder(top)) {
    const std::string path = fs::path(written).lexically_normal().generic_string();
    if (!angle || fs::exists(root / path)) return path;
    return std::nullopt;
  }
  if (angle) return std::nullopt;
  const std::string dir = fs::path(file).parent_path().generic_string();
  const std::string path = Join(dir, written);
  if (HasParentStep(written) || fs::exists(root / path)) return path;
  return std::nullopt;
}

// The include on one line of source, if the line is an #include directive.
std::optional<std::pair<std::string, bool>> ParseInclude(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return std::nullopt;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return std::nullopt;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || (line[i] != '"' && line[i] != '<')) return std::nullopt;
  const bool angle = line[i] == '<';
  const std::size_t end = line.find(angle ? '>' : '"', i + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair(std::string(line.substr(i + 1, end - i - 1)), angle);
}

// Drops the parts of `line` inside block comments, carrying the state across lines.
std::string StripBlockComments(const std::string& line, bool& inComment) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (inComment) {
      if (line.compare(i, 2, "*/") == 0) {
        inComment = false;
        ++i;
      }
    } else if (line.compare(i, 2, "/*") == 0) {
      inComment = true;
      ++i;
    } else if (line.compare(i, 2, "//") == 0) {
      break;
    } else {
      out += line[i];
    }
  }
  return out;
}

std::vector<Include> ReadIncludes(const fs::path& root, const std::string& file) {
  std::ifstream in(root / file);
  std::vector<Include> out;
  std::string raw;
  bool inComment = false;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string line = StripBlockComments(raw, inComment);
    auto include = ParseInclude(line);
    if (!include) continue;
    auto resolved = Resolve(root, file, include->first, include->second);
    if (resolved) out.push_back({number, include->first, *resolved});
  }
  return out;
}

bool InternalAllowed(const std::string& file, const std::string& target) {
  // target: engine/<folder>/internal/...
  const std::size_t folderEnd = target.find('/', 7);
  const std::string folder = target.substr(7, folderEnd - 7);
  if (StartsWith(file, "engine/" + folder + "/") || StartsWith(file, "tests/" + folder + "/") ||
      StartsWith(file, "bench/" + folder + "/")) {
    return true;
  }
  return std::any_of(kInternalFriends.begin(), kInternalFriends.end(), [&](const Friend& f) {
    return StartsWith(file, f.from) && StartsWith(target, f.internal);
  });
}

bool IsInternal(const std::string& target) {
  if (!StartsWith(target, "engine/")) return false;
  const std::size_t folderEnd = target.find('/', 7);
  return folderEnd != std::string::npos && StartsWith(std::string_view(target).substr(folderEnd), "/internal/");
}

void CheckInclude(const std::string& file, const Include& inc, std::vector<Violation>& out) {
  for (const Rule& r : Rules()) {
    if (UnderAny(file, r.from) && !UnderAny(file, r.fromExcept) && UnderAny(inc.resolved, r.to) &&
        !UnderAny(inc.resolved, r.toExcept)) {
      out.push_back({file, inc.line, inc.written, r.name, r.why});
    }
  }
  if (IsInternal(inc.resolved) && !InternalAllowed(file, inc.resolved)) {
    out.push_back({file, inc.line, inc.written, kInternalRule, kInternalWhy});
  }
  if (HasParentStep(inc.written)) {
    out.push_back({file, inc.line, inc.written, kRootPathsRule, kRootPathsWhy});
  }
}

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return std::find(kSourceExtensions.begin(), kSourceExtensions.end(), ext) != kSourceExtensions.end();
}

std::vector<std::string> SourceFiles(const fs::path& root, const std::vector<std::string>& skip) {
  std::vector<std::string> files;
  for (std::string_view top : kTopFolders) {
    const fs::path dir = root / top;
    if (!fs::is_directory(dir)) continue;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
      const std::string rel = fs::relative(it->path(), root).generic_string();
      if (it->is_directory() && std::find(skip.begin(), skip.end(), rel) != skip.end()) {
        it.disable_recursion_pending();
      } else if (it->is_regular_file() && IsSource(it->path())) {
        files.push_back(rel);
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void PrintRules() {
  for (const Rule& r : Rules()) std::cout << r.name << ": " << r.why << '\n';
  std::cout << kInternalRule << ": " << kInternalWhy << " (friends:";
  for (const Friend& f : kInternalFriends) std::cout << ' ' << f.from << " -> " << f.internal;
  std::cout << ")\n" << kRootPathsRule << ": " << kRootPathsWhy << '\n';
}

int Usage() {
  std::cerr << "usage: include_check [--skip DIR]... [--rules] ROOT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> skip;
  std::optional<fs::path> root;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rules") {
      PrintRules();
      return 0;
    }
    if (arg == "--skip" && i + 1 < argc) {
      skip.emplace_back(argv[++i]);
    } else if (!StartsWith(arg, "--") && !root) {
      root = fs::path(arg);
    } else {
      return Usage();
    }
  }
  if (!root || !fs::is_directory(*root)) return Usage();

  const std::vector<std::string> files = SourceFiles(*root, skip);
  std::vector<Violation> violations;
  for (const std::string& file : files) {
    for (const Include& inc : ReadIncludes(*root, file)) CheckInclude(file, inc, violations);
  }
  for (const Violation& v : violations) {
    std::cout << v.file << ':' << v.line << ": includes " << v.written << " (" << v.rule << ": " << v.why << ")\n";
  }
  std::cerr << "include check: " << files.size() << " files, " << violations.size() << " violations\n";
  return violations.empty() ? 0 : 1;
}
