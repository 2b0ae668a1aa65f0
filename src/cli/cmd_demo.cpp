// radadovur-cli demo DIR [--state friday|monday] [--size small|normal|large] [--seed N] [--week N]:
// writes a program folder with a generated week (the JV-Link recordings, the code table and the
// model package) on which every workflow step can run. --week 2 (and on) writes the following
// week's recordings into the folder of the week before it, as a user's folder is a week later.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "common/env.h"
#include "common/run_state.h"
#include "common/status.h"
#include "demo/demo_folder.h"
#include "steps/gate.h"

namespace radadovur::cli {
namespace {

constexpr const char* kUsage = "demo DIR [--state friday|monday] [--size small|normal|large] [--seed N] [--week N]";

int RunDemo(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "demo", {}, {"--state", "--size", "--seed", "--week"});
  if (!parsed) return kUsageExit;
  if (parsed->operands.empty() || parsed->operands[0].empty()) return UsageError("demo", "フォルダを指定して下さい。");
  if (parsed->operands.size() > 1)
    return UsageError("demo", "「" + common::Shown(parsed->operands[1]) + "」は余分な引数です。");
  const std::string& dir = parsed->operands[0];
  demo::WeekOptions options;
  // A wrong value is named with the values the option takes.
  const auto wrong = [](const std::string& option, const std::string& value, const std::string& allowed) {
    return UsageError("demo", option + " の値「" + common::Shown(value) + "」は使えません。" + allowed);
  };
  const auto state_given = parsed->Value("--state");
  if (const auto& v = state_given) {
    if (*v != "friday" && *v != "monday") return wrong("--state", *v, "friday か monday を指定して下さい。");
    options.state = *v == "monday" ? demo::WeekState::Monday : demo::WeekState::Friday;
  }
  if (const auto v = parsed->Value("--size")) {
    if (*v != "small" && *v != "normal" && *v != "large")
      return wrong("--size", *v, "small、normal、large のどれかを指定して下さい。");
    options.size = *v == "small"   ? demo::WeekSize::Small
                   : *v == "large" ? demo::WeekSize::Large
                                   : demo::WeekSize::Normal;
  }
  if (const auto v = parsed->Value("--seed"); v && !demo::ParseSeed(*v, options.seed))
    return wrong("--seed", *v, "0 以上の整数（19 桁まで）を指定して下さい。");
  if (const auto v = parsed->Value("--week")) {
    if (v->size() != 1 || (*v)[0] < '1' || (*v)[0] > '0' + demo::kMaxWeek)
      return wrong("--week", *v, "1 から " + std::to_string(demo::kMaxWeek) + " までの数を指定して下さい。");
    options.week = (*v)[0] - '0';
  }
  // A week that does not fit the folder is refused before anything is made there, a lock file
  // included. Into a folder of its own (a later week, another state) or an empty one (its only
  // entry the lock file of a run that is not running counts as empty): not under a step that
  // runs there; a missing one no step can hold. A file in the folder's place is told as every
  // command tells it.
  common::RunState state = common::RunStateFor(dir);
  const common::Status folder = common::CheckProgramFolder(env, state);
  if (!folder.ok() && !folder.IsNotFound()) {
    std::fprintf(stderr, "radadovur-cli demo: %s\n", common::ProgramFolderText(dir, folder).c_str());
    return kFailedExit;
  }
  demo::DemoMark mark;
  if (const common::Status fits = demo::CheckDemoFits(env, dir, options, mark); !fits.ok()) {
    std::fprintf(stderr, "radadovur-cli demo: %s\n", fits.ToString().c_str());
    return kFailedExit;
  }
  // The folder's week written again keeps its state unless another is asked for: a Monday folder
  // stays a Monday one (its steps' files came from the final results).
  if (!state_given && mark.week == options.week && mark.state == "monday") options.state = demo::WeekState::Monday;
  std::optional<steps::FolderHold> hold;
  if (folder.ok()) {
    ConsoleHost host;
    hold.emplace(env, state, host, "デモの週の書き込み");
    if (!hold->held()) return ReportFailures(hold->failures(), &host);
  }
  demo::DemoSummary summary;
  if (const common::Status written = demo::WriteDemoFolder(env, dir, options, &summary); !written.ok()) {
    std::fprintf(stderr, "radadovur-cli demo: %s\n", written.ToString().c_str());
    return 1;
  }
  std::printf("デモの第 %d 週を %s に書きました（%s、%s、シード %llu）\n%s", options.week, dir.c_str(),
              options.state == demo::WeekState::Monday ? "月曜（結果確定）" : "金曜（出馬表のみ）",
              demo::SizeName(options.size), static_cast<unsigned long long>(options.seed), summary.Text().c_str());
  return 0;
}

}  // namespace

RADADOVUR_CLI_COMMAND(
    "demo", kUsage,
    "デモの週のプログラムのフォルダを DIR に作ります（JV-Link の記録、コード表、予想因子ウエイト）。\n"
    "DIR は新しいフォルダか空のフォルダ、またはデモが書いたフォルダ（DEMOWEEK.txt "
    "があり、そこに並ぶファイルだけを置き換えます）です。\n"
    "  --state friday|monday  金曜の状態（出馬表だけ）か月曜の状態（結果が確定）。既定は friday、\n"
    "                         デモが書いたフォルダにその週をもう一度書くときはそのフォルダの状態\n"
    "  --size small|normal|large\n"
    "                         週の大きさ。既定は normal（2 日、3 場、72 レース）。large は 3 日、\n"
    "                         small は 2 日、1 場、8 レース（どのステップも一通り動く小さな週）\n"
    "  --seed N               乱数の種。既定は 1\n"
    "  --week N               2 から 4: DIR（前の週のフォルダ）に次の週の記録を書きます。\n"
    "デモが書いたフォルダには、同じ週をもう一度書くときも次の週を書くときも、第 1 週と同じ --size と --seed を\n"
    "指定して下さい（ほかの値では何も書きません）。",
    RunDemo);

}  // namespace radadovur::cli
