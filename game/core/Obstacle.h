// What a numbered cube's contact does to an obstacle, and what the hit does to the cube. The cube's contact
// rule (CellBox) looks the obstacle up once and acts on its rule; the obstacle itself (game/props) only
// says when a touch counts and what happens to the hitter, and runs its own reaction in OnGetHitted. A new
// obstacle is a new subclass; the contact rule does not change.
//
// The cube checks, in this order (the order is part of the game's rules):
//   first contact   an object labelled "Ice" is hit by any cube, in any state           (Touch::FirstContact)
//   contact stay    only while the cube may act (not during the merge cooldown, not dying, `canCheck`,
//                   not the universal cube):
//                   the obstacle's label is the cube's value                              (Touch::SameValue)
//                   otherwise, its label is another one                                   (Touch::OtherValue)
//                   then, whatever the label                                              (Touch::AnyValue)
#pragma once

#include "engine/runtime/Component.h"
#include "game/core/LevelPiece.h"

namespace game {

class Obstacle : public eng::Component, public LevelPiece {
 public:
  enum class Touch {
    FirstContact,  // the cube's trigger first meets the obstacle (the ice cube)
    SameValue,     // contact stay, the obstacle carries the label of the cube's value (add-steps cube)
    OtherValue,    // contact stay, the obstacle carries another label (question-mark and vortex cubes)
    AnyValue,      // contact stay, whatever the label (sealed cube)
  };
  enum class Effect {
    Nothing,          // the cube stays as it is
    MergeIntoDouble,  // a cube of double the value is made at the cube's place and the cube is removed
    DestroyHitter,    // the cube is removed
    Seal,             // the cube stops acting at once, then is removed
  };
  struct Rule {
    Touch touch;
    Effect effect;
  };

  virtual Rule rule() const = 0;
  // The reaction to one counted touch; the obstacle ignores touches during its own hit cool-down.
  virtual void OnGetHitted() = 0;

  // What the level builder sets on an obstacle it places: the value a sealed cube shows, and a binding of
  // kind `type` (ice and sealed cubes carry one, released as a loose binding). Obstacles that have neither
  // ignore them.
  virtual void InitBox(int /*value*/) {}
  virtual void InitKunBang(int /*type*/) {}
};

}  // namespace game
