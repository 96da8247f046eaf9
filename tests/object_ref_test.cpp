/*
 * Checks that an ObjectRef holds a counted reference of its own: storing another object or
 * resetting releases the old one, copies and a Variant each keep the object alive, and assigning
 * the only reference to itself keeps it. DestructionProbe sets its flag when destroyed, and
 * LiveAutomationObjects counts the objects still alive.
 */
#include "render/automation/object_ref.h"

#include <gtest/gtest.h>

#include "render/automation/call_arguments.h"
#include "render/automation/variant.h"
#include "tests/support/destruction_probe.h"

namespace {

TEST(ObjectRef, StoringANewReferenceReleasesTheOldOne) {
  const std::size_t before = LiveAutomationObjects();
  bool firstGone = false;
  bool secondGone = false;
  ObjectRef slot = MakeRef<DestructionProbe>(&firstGone);
  EXPECT_EQ(LiveAutomationObjects(), before + 1);
  slot = MakeRef<DestructionProbe>(&secondGone);
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(secondGone);
  slot.Reset();
  EXPECT_TRUE(secondGone);
  EXPECT_FALSE(slot);
  // Both probes are gone, so the count is back to where it started.
  EXPECT_EQ(LiveAutomationObjects(), before);
}

TEST(ObjectRef, EachCopyOwnsAReferenceOfItsOwn) {
  bool gone = false;
  ObjectRef first = MakeRef<DestructionProbe>(&gone);
  ObjectRef second = first;
  Variant held = Variant::Object(second);
  first.Reset();
  second = nullptr;
  EXPECT_FALSE(gone) << "the variant still holds a reference";
  held = Variant();
  EXPECT_TRUE(gone);
}

TEST(ObjectRef, AssigningTheOnlyReferenceToItselfKeepsTheObject) {
  bool gone = false;
  ObjectRef slot = MakeRef<DestructionProbe>(&gone);
  ObjectRef& alias = slot;
  // The object must survive this, since the slot's own reference is the only one left.
  slot = alias;
  EXPECT_FALSE(gone);
  EXPECT_TRUE(slot);
}

}  // namespace
