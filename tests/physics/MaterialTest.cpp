/*
 * Checks how two materials' friction and bounciness merge into one contact value when their
 * combine modes differ.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <gtest/gtest.h>

namespace {

using eng::PhysicsCombine;
using eng::PhysicsMaterial;

TEST(PhysicsMaterial, TheStricterCombineModeWins) {
  // The rows pin the precedence Average, Minimum, Multiply, Maximum, the later winning: Multiply
  // with Minimum gives 0.2 * 0.8 = 0.16, not 0.2.
  struct Case {
    PhysicsCombine a, b;
    float expected;
  };
  // friction 0.2 against 0.8
  for (const Case& c : {Case{PhysicsCombine::Average, PhysicsCombine::Average, 0.5f},
                        Case{PhysicsCombine::Average, PhysicsCombine::Minimum, 0.2f},
                        Case{PhysicsCombine::Multiply, PhysicsCombine::Minimum, 0.16f},
                        Case{PhysicsCombine::Multiply, PhysicsCombine::Maximum, 0.8f},
                        Case{PhysicsCombine::Maximum, PhysicsCombine::Average, 0.8f}}) {
    PhysicsMaterial a{.friction = 0.2f, .frictionCombine = c.a};
    PhysicsMaterial b{.friction = 0.8f, .frictionCombine = c.b};
    EXPECT_FLOAT_EQ(PhysicsMaterial::CombineFriction(a, b), c.expected);
    // Swapped arguments must give the same result, so contact order cannot matter.
    EXPECT_FLOAT_EQ(PhysicsMaterial::CombineFriction(b, a), c.expected);
  }
  // Maximum keeps at least 1.5 here, so a result of 1.0 shows the cap.
  PhysicsMaterial bouncy{.bounciness = 1.5f, .bounceCombine = PhysicsCombine::Maximum};
  EXPECT_FLOAT_EQ(PhysicsMaterial::CombineBounciness(bouncy, {}), 1.0f);  // never gains energy
}

}  // namespace
