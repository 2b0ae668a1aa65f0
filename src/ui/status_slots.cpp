/*
 * Maps each status and progress slot of the step host to the object names of its window and
 * control, which SlotWidgetIn then looks up. Several slots share one window, and two status slots
 * share one control.
 */
#include "ui/status_slots.h"

namespace radadovur::ui {
namespace {
// Window names used by more than one slot are kept once here; the others are written inline.
constexpr const char* kMainWindow = "VLTF1THISWEEKNAZ";
constexpr const char* kDownloadDialog = "VLTF2THISWEEKNAZ";
constexpr const char* kPredictWindow = "VELTRANEXPDTHISWEEKNAZ";
}  // namespace

SlotControl ControlOf(steps::StatusOf slot) {
  switch (slot) {
    case steps::StatusOf::kDownload: return {kMainWindow, "Text1"};
    // Both slots land in the same control, so whichever text is set last is the one that shows.
    case steps::StatusOf::kStartupReminder:
    case steps::StatusOf::kOddsMatrices: return {kMainWindow, "Text2"};
    case steps::StatusOf::kRealtimeOddsMatrices: return {kMainWindow, "Text3"};
    case steps::StatusOf::kStructure: return {kMainWindow, "Text4"};
    case steps::StatusOf::kResults: return {kMainWindow, "Text5"};
    case steps::StatusOf::kHistory: return {kMainWindow, "Text6"};
    case steps::StatusOf::kModelPackage: return {kMainWindow, "Label1"};
    case steps::StatusOf::kStructureAndCancellation: return {"KOUZOUTAIAZ", "Text1"};
    case steps::StatusOf::kCancellation: return {"CHUSIRIALTIME", "Text1"};
    case steps::StatusOf::kCancelledRaces: return {"CHUSIRIALTIME", "Text2"};
    case steps::StatusOf::kDownloadFile: return {kDownloadDialog, "Label1"};
    case steps::StatusOf::kWeekOdds: return {"VLTFOTHISWEEKNAZ", "Text1"};
    case steps::StatusOf::kRealtime: return {"VLTP2RIALTIME", "Text1"};
    case steps::StatusOf::kDayBefore: return {kPredictWindow, "Text1"};
    case steps::StatusOf::kPredict: return {kPredictWindow, "Text3"};
  }
  // Reached only for a value outside the listed enumerators; both names are then empty.
  return {"", ""};
}

SlotControl ControlOf(steps::ProgressOf slot) {
  switch (slot) {
    case steps::ProgressOf::kDownload: return {kDownloadDialog, "ProgressBar1"};
    case steps::ProgressOf::kDayBefore: return {kPredictWindow, "ProgressBar1"};
    case steps::ProgressOf::kPredict: return {kPredictWindow, "ProgressBar3"};
    case steps::ProgressOf::kPredictHorse: return {kPredictWindow, "ProgressBar4"};
  }
  return {"", ""};
}

}  // namespace radadovur::ui
