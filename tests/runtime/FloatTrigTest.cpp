// Every program of the game takes the same single-precision trigonometry, the double functions rounded once
// (engine/runtime/FloatTrig.cpp), in place of its C library's. The arguments below are ones where glibc's
// own float functions round the other way, so the test fails if a program got the C library's.
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
  const char* name;
  float (*function)(float, float);
  float y, x;  // one-argument functions take x
  float expected;
};

// Called through pointers to the C functions, so no compiler folds them at build time.
float Sin(float, float x) { return ::sinf(x); }
float Cos(float, float x) { return ::cosf(x); }
float Tan(float, float x) { return ::tanf(x); }
float Asin(float, float x) { return ::asinf(x); }
float Acos(float, float x) { return ::acosf(x); }
float Atan(float, float x) { return ::atanf(x); }
float Atan2(float y, float x) { return ::atan2f(y, x); }
float SinOfSincos(float, float x) {
  float s = 0.0f, c = 0.0f;
  ::sincosf(x, &s, &c);
  return s;
}

TEST(FloatTrig, IsTheDoubleFunctionRoundedOnce) {
  const Case cases[] = {
      {"sinf", Sin, 0.0f, -0x1.5debfap+9f, -0x1.560b98p-1f},
      {"sinf", Sin, 0.0f, -0x1.5deaf2p+9f, -0x1.591a86p-1f},
      {"cosf", Cos, 0.0f, -0x1.5dde8p+9f, -0x1.56edbap-1f},
      {"tanf", Tan, 0.0f, -0x1.5dffe8p+9f, 0x1.4c7322p-1f},
      {"asinf", Asin, 0.0f, 0x1.1528fp-1f, 0x1.24df3ep-1f},
      {"acosf", Acos, 0.0f, 0x1.58ba4p-4f, 0x1.7c8d8ap+0f},
      {"atanf", Atan, 0.0f, -0x1.5d6f1p+9f, -0x1.91c1eep+0f},
      {"atan2f", Atan2, 0x1.5220bcp-1f, -0x1.5cd8fap+9f, 0x1.9200b2p+1f},
      {"sincosf", SinOfSincos, 0.0f, -0x1.5debfap+9f, -0x1.560b98p-1f},
  };
  for (const Case& c : cases) {
    volatile float y = c.y, x = c.x;  // read at run time
    EXPECT_EQ(c.function(y, x), c.expected) << c.name << "(" << c.x << ")";
  }
}

}  // namespace
