// The progression managers' section of --report json ("meta"): the scene screen's flags and, per scene,
// its name, whether it is unlocked, its build points and target, and how many of its parts show in colour;
// the shop's selection and states; the wheel's spin and panels; the network day's flags. A session part
// for its report only (the managers live in a room below the session's and cannot be parts themselves).
#pragma once

#include "engine/runtime/Component.h"
#include "game/core/SessionPart.h"

namespace game {

class MetaReport : public eng::Component, public SessionPart {
 public:
  const char* ReportSection() const override { return "meta"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;
};

}  // namespace game
