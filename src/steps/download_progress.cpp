#include "steps/download_progress.h"

#include <thread>

#include "common/run_state.h"

namespace radadovur::steps {

DownloadTick TickDownload(jvlink::JvLink& link, int64_t download_count) {
  DownloadTick tick;
  tick.status = link.JVStatus();
  if (tick.status < 0) {
    tick.outcome = DownloadTick::Outcome::kFailed;
    tick.message = jvlink::ErrorMessage(link, "ダウンロード失敗。RC=" + std::to_string(tick.status), tick.status);
    return tick;
  }
  tick.label = std::to_string(tick.status) + " / " + std::to_string(download_count);
  // A status past the count also ends the wait; waiting for equality would never end.
  if (tick.status >= download_count) tick.outcome = DownloadTick::Outcome::kDone;
  return tick;
}

int WaitForDownload(jvlink::JvLink& link, int64_t download_count, const StepContext& ctx,
                    std::chrono::milliseconds poll_interval) {
  constexpr ProgressOf kBar = ProgressOf::kDownload;
  ctx.events.BeginProgress(kBar, download_count);
  int result = common::kDownloadDone;
  for (;;) {
    const DownloadTick tick = TickDownload(link, download_count);
    if (tick.outcome == DownloadTick::Outcome::kFailed) {
      // No poll while the message is up. The result stays "done", so the step goes on to read.
      ctx.events.Message(tick.message);
      break;
    }
    if (tick.status <= download_count) ctx.events.SetProgress(kBar, tick.status);
    ctx.events.SetStatus(StatusOf::kDownloadFile, tick.label);
    if (tick.outcome == DownloadTick::Outcome::kDone) break;
    if (ctx.StopRequested()) {
      link.JVCancel();
      result = common::kDownloadStopped;
      break;
    }
    if (poll_interval.count() > 0) std::this_thread::sleep_for(poll_interval);
  }
  ctx.events.EndProgress(kBar);
  return result;
}

}  // namespace radadovur::steps
