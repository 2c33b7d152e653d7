// What happened in the current session, in order: every cube loaded on the launcher (the value, the pool
// it came from and the position drawn in it) and every cube made by a merge or an obstacle (the value and
// where). Reports and bug reports read it; the rules never do. It is emptied at each session start and
// keeps at most kMaxEntries of each kind (later ones are counted, not kept), so a day-long headless run
// stays small.
#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class SessionLog {
 public:
  static constexpr std::size_t kMaxEntries = 10000;

  struct Load {
    double time;        // game seconds since the world started
    int value;
    std::string pool;   // the pool's field name: "strList", "strListLow", "strListMid", "strListHigh"
    int position;       // the position drawn in that pool
  };
  struct Merge {
    double time;
    int value;
    glm::vec3 position;  // world position of the cube made
  };

  void Clear();
  void AddLoad(double time, int value, std::string pool, int position);
  void AddMerge(double time, int value, const glm::vec3& position);

  const std::vector<Load>& loads() const { return loads_; }
  const std::vector<Merge>& merges() const { return merges_; }
  // Entries beyond kMaxEntries, counted but not kept.
  std::size_t droppedLoads() const { return droppedLoads_; }
  std::size_t droppedMerges() const { return droppedMerges_; }

 private:
  std::vector<Load> loads_;
  std::vector<Merge> merges_;
  std::size_t droppedLoads_ = 0;
  std::size_t droppedMerges_ = 0;
};

}  // namespace game
