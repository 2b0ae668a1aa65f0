// Button ② as one step of both front ends: ② and, with the cancellation option, the cancellation
// after a ② that finished, under one hold of the folder.
#include "steps/structure_and_cancellation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "steps/gate.h"
#include "steps/structure.h"
#include "support/recording_host.h"
#include "support/scripted_jv_link.h"
#include "support/store_fixture.h"

namespace radadovur::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StructureAndCancellation : public StoreFolder {
 protected:
  // The button pressed once: what the front end saw, in order ("window" when the structure window
  // opened, "note" for the structure window's text, "cancellation" when the cancellation ran).
  std::vector<std::string> Press(bool option) {
    common::RunState state = common::RunStateFor(app_);
    state.CancellationOption = option;
    std::vector<std::string> seen;
    steps::StructureFront front;
    front.structure_finished = [&] { seen.push_back("window"); };
    front.cancellation = [&](const steps::StepContext& held) {
      seen.push_back("cancellation");
      // The hold is the step's own: the front end's run state is left as it was.
      EXPECT_NE(held.run.HeldLock, nullptr);
      EXPECT_EQ(state.HeldLock, nullptr);
      return common::StepFailures();
    };
    // The note is a text of the host: recorded where the front end's own calls are.
    struct NoteHost : RecordingHost {
      std::vector<std::string>* seen = nullptr;
      void SetStatus(StatusOf slot, const std::string& text) override {
        if (slot == StatusOf::kStructureAndCancellation && text == steps::kStructureWindowText) seen->push_back("note");
        RecordingHost::SetStatus(slot, text);
      }
    } note;
    note.seen = &seen;
    note.stop = stop_;
    const auto make_link = [] { return std::unique_ptr<jvlink::JvLink>(std::make_unique<ScriptedJvLink>()); };
    failures_ = steps::RunStructureAndCancellation(make_link, {state, note, common::SystemEnv()}, front);
    structure_ran_ = !note.TextsOf(steps::StatusOf::kStructure).empty();
    return seen;
  }
  bool stop_ = false;
  bool structure_ran_ = false;
  common::StepFailures failures_;
};

TEST_F(StructureAndCancellation, TheCancellationFollowsOnlyAFinishedStructureProcessingWithTheOption) {
  EXPECT_THAT(Press(false), ElementsAre("window"));
  EXPECT_TRUE(failures_.empty());
  EXPECT_THAT(Press(true), ElementsAre("window", "note", "cancellation"));

  // A failed ②: neither window, no cancellation (it stays due).
  std::filesystem::remove_all(Path("SETHISWEEKNNEW.dat"));
  std::filesystem::create_directories(Path("SETHISWEEKNNEW.dat"));  // no runner file can be written
  EXPECT_THAT(Press(true), IsEmpty());
  EXPECT_FALSE(failures_.empty());
}

TEST_F(StructureAndCancellation, AStopDuringTheStructureProcessingOpensNothingAfterIt) {
  stop_ = true;
  EXPECT_THAT(Press(true), IsEmpty());
  EXPECT_TRUE(structure_ran_);
}

TEST_F(StructureAndCancellation, AFolderHeldByAnotherStepOfThisRunIsRefusedBeforeAnything) {
  common::RunState other = common::RunStateFor(app_);
  RecordingHost other_host;
  steps::FolderHold held(common::SystemEnv(), other, other_host, "中止処理");
  ASSERT_TRUE(held.held());
  EXPECT_THAT(Press(true), IsEmpty());
  EXPECT_TRUE(failures_.refused);
  EXPECT_FALSE(structure_ran_);
}

}  // namespace
}  // namespace radadovur::testing
