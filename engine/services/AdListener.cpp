/*
 * Turns an ad kind into a constant lower-case word.
 */
#include "engine/services/AdListener.h"

namespace eng {

const char* AdKindName(AdKind kind) { return kind == AdKind::kRewarded ? "rewarded" : "interstitial"; }

}  // namespace eng
