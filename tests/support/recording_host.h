#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/progress.h"
#include "steps/step_context.h"
#include "steps/step_progress.h"

namespace radadovur::testing {

// A step host that records what a step showed, in order. Questions are answered from
// `answers` (No once they run out); StopRequested returns `stop`. It is also the progress of a
// core pass run on its own, recorded as the step that runs the pass shows it (steps::StepProgress).
class RecordingHost : public steps::StepHost, public common::Progress {
 public:
  using StatusOf = steps::StatusOf;
  using ProgressOf = steps::ProgressOf;

  RecordingHost() = default;
  // A copy records on: what it shows of a pass is its own.
  RecordingHost(const RecordingHost& other) : events(other.events), answers(other.answers), stop(other.stop) {}
  RecordingHost& operator=(const RecordingHost& other) {
    events = other.events;
    answers = other.answers;
    stop = other.stop;
    shown_.reset();
    return *this;
  }

  struct Event {
    std::string kind;  // "text", "colour", "message", "ask", "begin", "progress", "end"
    StatusOf slot{};
    std::string text;  // the text, the colour or the progress value as text
    ProgressOf bar{};  // for "begin", "progress" and "end"
  };
  void SetStatus(StatusOf slot, const std::string& text) override { events.push_back({"text", slot, text}); }
  void SetBackColour(StatusOf slot, uint32_t bgr) override { events.push_back({"colour", slot, std::to_string(bgr)}); }
  void Message(const std::string& text) override { events.push_back({"message", {}, text}); }
  bool Ask(const std::string& text) override {
    events.push_back({"ask", {}, text});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void BeginProgress(ProgressOf bar, int64_t total) override {
    events.push_back({"begin", {}, std::to_string(total), bar});
  }
  void SetProgress(ProgressOf bar, int64_t value) override {
    events.push_back({"progress", {}, std::to_string(value), bar});
  }
  void EndProgress(ProgressOf bar) override { events.push_back({"end", {}, "", bar}); }
  bool StopRequested() const override { return stop; }
  // The core's progress asks through the same stop as the steps: a test host overrides the const one.
  bool StopRequested() final { return std::as_const(*this).StopRequested(); }
  void Report(common::Phase phase, int64_t done, int64_t total, std::string_view at) override {
    if (!shown_) shown_.emplace(steps::StepContext(common::RunState(), *this, common::SystemEnv()));
    shown_->Report(phase, done, total, at);
  }

  std::vector<std::string> Messages() const { return Of("message"); }
  std::vector<std::string> TextsOf(StatusOf slot) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.kind == "text" && e.slot == slot) out.push_back(e.text);
    return out;
  }
  std::string LastText(StatusOf slot) const {
    auto all = TextsOf(slot);
    return all.empty() ? std::string() : all.back();
  }
  // The totals progress was begun with.
  std::vector<std::string> ProgressTotals() const { return Of("begin"); }
  // The values one bar was set to, in order.
  std::vector<int64_t> ValuesOf(ProgressOf bar) const {
    std::vector<int64_t> out;
    for (const auto& e : events)
      if (e.kind == "progress" && e.bar == bar) out.push_back(std::stoll(e.text));
    return out;
  }
  // The total one bar was last begun with; -1 when it never was.
  int64_t TotalOf(ProgressOf bar) const {
    int64_t total = -1;
    for (const auto& e : events)
      if (e.kind == "begin" && e.bar == bar) total = std::stoll(e.text);
    return total;
  }

  std::vector<Event> events;
  std::vector<bool> answers;
  bool stop = false;

 private:
  std::optional<steps::StepProgress> shown_;  // made on the first report, showing on this host

  std::vector<std::string> Of(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }
};

}  // namespace radadovur::testing
