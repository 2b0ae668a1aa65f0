#include "ui/status_slots.h"

namespace radadovur::ui {
namespace {
constexpr const char* kMainWindow = "VLTF1THISWEEKNAZ";
constexpr const char* kDownloadDialog = "VLTF2THISWEEKNAZ";
constexpr const char* kPredictWindow = "VELTRANEXPDTHISWEEKNAZ";
}  // namespace

SlotControl ControlOf(steps::StatusSlot slot) {
  using steps::StatusSlot;
  switch (slot) {
    case steps::StatusSlot::kMainText1: return {kMainWindow, "Text1"};
    case steps::StatusSlot::kMainText2: return {kMainWindow, "Text2"};
    case steps::StatusSlot::kMainText3: return {kMainWindow, "Text3"};
    case steps::StatusSlot::kMainText4: return {kMainWindow, "Text4"};
    case steps::StatusSlot::kMainText5: return {kMainWindow, "Text5"};
    case steps::StatusSlot::kMainText6: return {kMainWindow, "Text6"};
    case steps::StatusSlot::kMainLabel1: return {kMainWindow, "Label1"};
    case steps::StatusSlot::kKouzoutaiText1: return {"KOUZOUTAIAZ", "Text1"};
    case steps::StatusSlot::kChusiText1: return {"CHUSIRIALTIME", "Text1"};
    case steps::StatusSlot::kChusiText2: return {"CHUSIRIALTIME", "Text2"};
    case steps::StatusSlot::kDownloadLabel1: return {kDownloadDialog, "Label1"};
    case steps::StatusSlot::kOddsText1: return {"VLTFOTHISWEEKNAZ", "Text1"};
    case steps::StatusSlot::kRealtimeText1: return {"VLTP2RIALTIME", "Text1"};
    case steps::StatusSlot::kPredictText1: return {kPredictWindow, "Text1"};
    case steps::StatusSlot::kPredictText3: return {kPredictWindow, "Text3"};
  }
  return {"", ""};
}

SlotControl ControlOf(steps::ProgressSlot slot) {
  switch (slot) {
    case steps::ProgressSlot::kDownloadProgressBar1: return {kDownloadDialog, "ProgressBar1"};
    case steps::ProgressSlot::kPredictProgressBar1: return {kPredictWindow, "ProgressBar1"};
    case steps::ProgressSlot::kPredictProgressBar3: return {kPredictWindow, "ProgressBar3"};
    case steps::ProgressSlot::kPredictProgressBar4: return {kPredictWindow, "ProgressBar4"};
  }
  return {"", ""};
}

}  // namespace radadovur::ui
