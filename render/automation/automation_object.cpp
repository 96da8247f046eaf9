#include "render/automation/automation_object.h"

namespace {
// Objects live and die on the thread that made them, as in a single-threaded apartment:
// each thread counts its own, so several threads may each run a spreadsheet application
// of their own without sharing anything.
thread_local std::size_t liveObjects = 0;
}  // namespace

AutomationObject::AutomationObject() noexcept { ++liveObjects; }

AutomationObject::~AutomationObject() { --liveObjects; }

// Out of line: the compiler cannot follow the count, and inlined deletes make it warn about
// uses after free that never happen.
void AutomationObject::DeleteThis() noexcept { delete this; }

std::size_t LiveAutomationObjects() { return liveObjects; }
