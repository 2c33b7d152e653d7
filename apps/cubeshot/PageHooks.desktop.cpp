// The desktop has no page: the hooks do nothing.
#include "apps/cubeshot/PageHooks.h"

void PageHooks::Attach(Source, Source) {}
void PageHooks::FrameShown() {}
