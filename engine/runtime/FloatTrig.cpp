// The single-precision trigonometry of the whole program, the same on every platform.
//
// The C libraries round these functions' last bit differently: glibc and musl (emscripten's) disagree on
// about 1 argument in 70 for sinf, cosf, tanf, atanf, atan2f, asinf and acosf. Bullet turns every spinning
// body with sinf and cosf, and a pile of boxes amplifies a last bit within a second, so a seeded game on
// the desktop and the same game in a page would part at the first spinning cube. Defined here, these
// replace the C library's for the program and for the libraries it loads (Bullet on the desktop is a
// shared library; its calls bind to the executable's definitions). Each is the double function rounded
// once to float: glibc's and musl's double functions are within an ulp of the true value, so their
// float roundings agree except where the true value lies within an ulp of double of a midpoint between
// two floats, which no argument of a game comes near. Linked in by engine_runtime (see its CMakeLists).
//
// No <cmath>: its declarations differ between the C libraries (glibc's are noexcept); the compiler's
// built-ins name the double functions.

extern "C" {

float sinf(float x) { return static_cast<float>(__builtin_sin(x)); }
float cosf(float x) { return static_cast<float>(__builtin_cos(x)); }
float tanf(float x) { return static_cast<float>(__builtin_tan(x)); }
float asinf(float x) { return static_cast<float>(__builtin_asin(x)); }
float acosf(float x) { return static_cast<float>(__builtin_acos(x)); }
float atanf(float x) { return static_cast<float>(__builtin_atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(__builtin_atan2(y, x)); }

// A compiler may join a sinf and a cosf of one argument into one call of this.
void sincosf(float x, float* s, float* c) {
  *s = sinf(x);
  *c = cosf(x);
}

}  // extern "C"
