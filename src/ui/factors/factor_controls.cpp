/*
 * Holds the fixed object names of the factor weight windows: for each item and surface, the names
 * of its grid and explanation box, and for each surface, its window's name, caption, tab and chart
 * names. kItems is indexed by item number and leaves entry 0 empty. FactorItemGrid and
 * FactorTextBox pick an item's entry through ItemOf and then the column through SurfaceIndex. An
 * item number outside 1..kFactorItems falls to entry 0, so it yields empty names instead of
 * reading past the table.
 */
#include "ui/factors/factor_controls.h"

#include <array>

namespace radadovur::ui {
namespace {

// One item's controls in the three windows (turf, dirt, hurdle).
struct ItemControls {
  // Columns follow the same surface order as kWindows; both are indexed by factors::SurfaceIndex.
  std::array<std::string_view, 3> grid;
  // Names repeat across columns because each surface has its own window; item 1, for example, is
  // "Text11" on turf and dirt but "Text1" on hurdle. Items 15, 21 and 27 have no hurdle box.
  std::array<std::string_view, 3> text_box;  // empty: the tab has none
};

// Item k is kItems[k]; index 0 is unused.
const std::array<ItemControls, factors::kFactorItems + 1> kItems = {{
    {},
    {{"YearTurfFG", "YearDirtFG", "YearHurdFG"}, {"Text11", "Text11", "Text1"}},
    {{"KijunSpeedFG", "KijunSpeedDFG", "KijunSpeedHFG"}, {"Text5", "Text5", "Text6"}},
    {{"ZensoKyoriCornerTurfFG", "ZensoKyoriCornerDirtFG", "ZensoKyoriCornerHurdFG"}, {"Text28", "Text28", "Text7"}},
    {{"FutanjuryouTurfFG", "FutanjuryouDirtFG", "FutanjuryouHurdFG"}, {"Text13", "Text13", "Text11"}},
    {{"RuikeiHonshokinTurfFG", "RuikeiHonshokinDirtFG", "RuikeiHonshokinHurdFG"}, {"Text12", "Text12", "Text3"}},
    {{"KyosokigoTurfFG", "KyosokigoDirtFG", "KyosokigoHurdFG"}, {"Text1", "Text1", "Text12"}},
    {{"KishuFukushoTurfFG", "KishuFukushoDirtFG", "KishuFukushoHurdFG"}, {"Text24", "Text24", "Text13"}},
    {{"KyosobaFukushorituTurfFG", "KyosobaFukushorituDirtFG", "KyosobaFukushorituHurdFG"}, {"Text2", "Text2", "Text2"}},
    {{"RaceSuuTurfFG", "RaceSuuDirtFG", "RaceSuuHurdFG"}, {"Text15", "Text15", "Text14"}},
    {{"FutanJuuryorituTurfFG", "FutanjuuryorituDirtFG", "FutanjuuryorituHurdFG"}, {"Text14", "Text14", "Text15"}},
    {{"BataijuuTurfFG", "BataijuuDirtFG", "BataijuuHurdFG"}, {"Text29", "Text29", "Text17"}},
    {{"BareiTurfFG", "BareiDirtFG", "BareiHurdFG"}, {"Text6", "Text6", "Text16"}},
    {{"KishuArningTurfFG", "KishuArningDirtFG", "KishuArningHurdFG"}, {"Text30", "Text30", "Text18"}},
    {{"RaceKankakuTurfFG", "RaceKankakuDirtFG", "RaceKankakuHurdFG"}, {"Text3", "Text3", "Text19"}},
    {{"ZenzenOzzTurfFG", "ZenzenOzzDirtFG", "ZenzenOzzHurdFG"}, {"Text18", "Text18", ""}},
    {{"TenkoBabaTurfFG", "TenkoBabaDirtFG", "TenkoBabaHurdFG"}, {"Text19", "Text19", "Text20"}},
    {{"ChoArningTurfFG", "ChoArningDirtFG", "ChoArningHurdFG"}, {"Text21", "Text21", "Text21"}},
    {{"KishuNenreiTurfFG", "KishuNenreiDirtFG", "KishuNenreiHurdFG"}, {"Text7", "Text7", "Text22"}},
    {{"TrainerTurfFG", "TrainerDirtFG", "TrainerHurdFG"}, {"Text8", "Text8", "Text23"}},
    {{"FatherTurfFG", "FatherArningDirtFG", "FatherArningHurdFG"}, {"Text9", "Text9", "Text10"}},
    {{"RaceNoTurfFG", "RaceNoDirtFG", "RaceNoHurdFG"}, {"Text10", "Text10", ""}},
    {{"ZenzensoChakusaTurfFG", "ZenzensoChakusaDirtFG", "ZenzensoChakusaHurdFG"}, {"Text23", "Text23", "Text24"}},
    {{"FFatherTurfFG", "FatherFukushorituDirtFG", "FatherFukushorituHurdFG"}, {"Text22", "Text22", "Text9"}},
    {{"UmabanTurfFG", "UmabanDirtFG", "UmabanHurdFG"}, {"Text31", "Text31", "Text5"}},
    {{"UmakigoTukiTurfFG", "UmakigoTukiDirtFG", "UmakigoTukiHurdFG"}, {"Text32", "Text32", "Text4"}},
    {{"ZensoTimediffTurfFG", "ZensoTimediffDirtFG", "ZensoTimediffHurdFG"}, {"Text33", "Text33", "Text25"}},
    {{"NichijiTurfFG", "NichijiDirtFG", "NichijiHurdFG"}, {"Text4", "Text4", ""}},
    {{"ShussoTosuTurfFG", "ShussoTosuDirtFG", "ShussoTosuHurdFG"}, {"Text25", "Text27", "Text26"}},
    {{"LapTurfFG", "LapDirtFG", "LapHurdFG"}, {"Text26", "Text26", "Text27"}},
    {{"BanusiArningTurfFG", "BanusiArningDirtFG", "BanusiArningHurdFG"}, {"Text27", "Text25", "Text8"}},
}};

// Fields in order: window, caption, legend grid, outer tab, inner tab, grid page caption, male
// chart, female chart, first tab. All three windows open on item 2. Only the hurdle window differs
// in its inner tab, grid page caption and chart names.
const std::array<FactorWindowControls, 3> kWindows = {{
    {"FactorTURFA", "芝予想因子 Ver.2020.7.21  202001-202407", "TurfBonreiFG", "SSTab1", "SSTab3", "馬齢（月齢）数値",
     "MaleAgeChart", "FemaleAgeChart", 2},
    {"FactorDIRTA", "ダート予想因子　Ver.2020.7.21 202001-202407", "DirtBonreiFG", "SSTab1", "SSTab3",
     "馬齢（月齢）数値", "MaleAgeChart", "FemaleAgeChart", 2},
    {"FactorHURDA", "障害予想因子　Ver.2020.7.21 202001-202407", "shogBonreiFG", "SSTab1", "SSTab5",
     "F12　馬齢（月齢）数値", "MaleAgeShogChart", "FemaleAgeShogChart", 2},
}};

// A number out of range maps to the empty entry 0; ItemOf(0) and ItemOf(31) both give empty grid
// and box names.
const ItemControls& ItemOf(int item) {
  return kItems[item >= 1 && item <= factors::kFactorItems ? static_cast<size_t>(item) : 0];
}

}  // namespace

// Relies on SurfaceIndex giving 0, 1 or 2; the index is not checked here.
const FactorWindowControls& FactorWindowControlsOf(factors::ModelSurface surface) {
  return kWindows[factors::SurfaceIndex(surface)];
}

std::string_view FactorItemGrid(factors::ModelSurface surface, int item) {
  return ItemOf(item).grid[factors::SurfaceIndex(surface)];
}

// Empty where the column holds ""; FactorTextBox of the hurdle surface for item 15 gives an empty
// view.
std::string_view FactorTextBox(factors::ModelSurface surface, int item) {
  return ItemOf(item).text_box[factors::SurfaceIndex(surface)];
}

}  // namespace radadovur::ui
