// A linked GLSL ES 3.00 program with cached uniform locations. Sources live as raw string literals in
// ShaderSources.h, so the engine ships no loose shader files.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>

namespace eng {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure keeps no program and returns the driver's log in *error.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
  bool Valid() const { return program_ != 0; }
  void Use() const;

  int Location(const char* uniform);  // -1 when the uniform does not exist (or was optimised away)
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const glm::vec2& value);
  void Set(const char* uniform, const glm::vec3& value);
  void Set(const char* uniform, const glm::vec4& value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  std::uint32_t program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
