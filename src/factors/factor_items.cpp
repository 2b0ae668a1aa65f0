/*
 * Holds one fixed row per factor item, indexed by item number. Each row gives the item's name in
 * each surface's view, which views explain it, and the explanation texts; the functions here
 * answer lookups by item and surface. Every lookup checks that the item lies in 1..kFactorItems
 * and returns an empty view outside that range, so row 0 is never read. The texts are literals
 * joined at compile time from shared macros, which are undefined right after the table.
 */
#include "factors/factor_items.h"

namespace radadovur::factors {
namespace {

// The two texts that most items share.
#define kAbilityText \
  "数値の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど、能力、技量が高いと考えて下さい。"
// Most item texts begin with this sentence. As a macro it can join an item's own literal by
// adjacent-literal concatenation, which a constant variable could not do.
#define kInfluenceText "縦軸の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど影響度が強いと考えて下さい。"
// Built on kInfluenceText, so editing that sentence changes the age item's text too.
#define kAgeText kInfluenceText "なお、単位は月齢です。27は満2歳3ヶ月を意味します。43以上は3ヶ月を単位としています。"

// Which surfaces' views explain an item.
enum class ExplainedIn { kAllSurfaces, kTurfAndDirt, kNoSurface };
// Short aliases that keep the table rows compact.
constexpr ExplainedIn kAllSurfaces = ExplainedIn::kAllSurfaces;
constexpr ExplainedIn kTurfAndDirt = ExplainedIn::kTurfAndDirt;
constexpr ExplainedIn kNoSurface = ExplainedIn::kNoSurface;
// Captures the age text while the macros still exist. It points at a literal of static storage, so
// kAgeChartText below can copy it.
constexpr std::string_view kAgeChartTab = kAgeText;

// One factor item: its names (turf, dirt, hurdle), which surfaces explain it, the dirt and hurdle
// text where it differs from the turf one, the text.
struct ItemTexts {
  // Indexed by SurfaceIndex: turf, dirt, hurdle.
  std::array<std::string_view, 3> name;
  ExplainedIn explained_in;
  // Empty in every row except item 2's. When set, the dirt and hurdle views show it instead of
  // text.
  std::string_view other_text;
  // Empty only for item 22, whose row is kNoSurface, so this empty text is never returned.
  std::string_view text;
};

// Item k is kItems[k]; index 0 is unused.
const std::array<ItemTexts, kFactorItems + 1> kItems = {{
    {},
    {{"F1 開催年", "F1 開催年", "F1 開催年度"},
     kAllSurfaces,
     {},
     "数値の単位は時速(Km/hr)です。所謂定数です。時速55Kmから58Km辺りの数字を示します。"},
    {{"F2 場所TC距離仮柵回次", "F2 場所TC距離回次", "F2 場所距離TC"},
     kAllSurfaces,
     kInfluenceText "なお、中山ダート1200ｍが非常に特異なコースである事が分かると思います。",
     kInfluenceText "なお、X軸は馬番です。新潟直線1000ｍについてはトラックコードの代わりに馬番を使用しています。"},
    {{"F3 前走距離長短・格", "F3 前走距離長短・格", "F3 前走距離乖離・格"},
     kTurfAndDirt,
     {},
     "数値の単位は時速(Km/hr)です。"},
    {{"F4 負担重量", "F4 負担重量", "F4　負担重量"},
     kAllSurfaces,
     {},
     kInfluenceText "なお、X軸はハンデキャップ(kg)です。"},
    {{"F5 累計本賞金", "F5 累計本賞金", "F5 本賞金"},
     kAllSurfaces,
     {},
     kInfluenceText "X軸は平均本賞金の対数("
                    "常用対数）です。なお、00は初出走から連続2回勝てなかった馬、03は3回、04は4回、05は5回連続で本賞金が"
                    "無かった馬となります。"},
    {{"F6 馬競走記号", "F6 馬競走記号", "F6　馬競走記号"}, kAllSurfaces, {}, kAbilityText},
    {{"F7 騎手複勝率", "F7 騎手複勝率", "F7　騎手複勝率"},
     kAllSurfaces,
     {},
     kInfluenceText
     "全体としては前走のコーナー順位を表します。一桁目は3コーナー先行したか後方に控えたかを表し、2桁目は4コーナー（最終"
     "）を先行したか後方にいたかを表します。3桁目は入線順位が上位か中位か下位かを表します。"},
    {{"F8 競走馬複勝率", "F8 競走馬複勝率", "F8 競走馬複勝率"},
     kAllSurfaces,
     {},
     kInfluenceText
     "なお、雨が重複していますが、右端の雨は小雨を意味します。また雪なども有りますが例数が少ないため省略しました。"},
    {{"F9 経験レース数", "F9 経験レース数", "F9 経験レース数"},
     kAllSurfaces,
     {},
     kInfluenceText "X軸はレース経験数（累積レース数）です。"},
    {{"F10 負担重量％", "F10 負担重量%", "F10 負担重量％"},
     kAllSurfaces,
     {},
     kInfluenceText "なお、X軸は馬体重と負担重量の合計に対して負担重量の占める割合(%)です。"},
    {{"F11 馬体重", "F11 馬体重", "F11 馬体重"}, kTurfAndDirt, {}, kInfluenceText},
    {{"F12 馬齢（月齢）", "F12 馬齢(月齢）", "F12 馬齢（月齢）"}, kAllSurfaces, {}, kAgeChartTab},
    {{"F13 騎手アーニング", "F13 騎手アーニング", "F13 騎手アーニング"},
     kTurfAndDirt,
     {},
     kInfluenceText "上位2桁が実日数、下位二桁は季節です"},
    {{"F14 移動競走間隔", "F14 移動競走間隔", "F14 移動競走間隔"},
     kAllSurfaces,
     {},
     kInfluenceText "なお、連は連闘を意味します。02は中2週を、03は中3週を以下同様、27は中27週以上も含みます。スケールは"
                    "天候馬場状態に合わせて有ります。また長期休養明けなども有りますが、例数が少ないため省略しました。"},
    {{"F15 前前走オッズ", "F15 前前走オッズ", "F15 前前走オッズ"}, kTurfAndDirt, {}, kAbilityText},
    {{"F16 天候馬場状態", "F16 天候馬場状態", "F16 天候馬場状態"},
     kAllSurfaces,
     {},
     kInfluenceText
     "なお、ポイントは前走からの経過日数（レース間隔）で馬体重増減（Kg)を除したもので１日辺り333ｇが相当します。"},
    {{"F17 調教師アーニング", "F17　調教師アーニング", "F17 調教師アーニング"}, kAllSurfaces, {}, kAbilityText},
    {{"F18 騎手年齢", "F18 騎手年齢", "F18 騎手年齢"}, kAllSurfaces, {}, kAbilityText},
    {{"F19 調教師複勝率", "F19 調教師複勝率", "F19 調教師複勝率"}, kAllSurfaces, {}, kAbilityText},
    {{"F20 種牡馬アーニング", "F20 種牡馬アーニング", "F20　種牡馬アーニング"}, kAllSurfaces, {}, kAbilityText},
    {{"F21 レース番号", "F21 レース番号", "F21 レース番号"}, kTurfAndDirt, {}, kAbilityText},
    {{"F22 前前走着差", "F22 前前走着差", "F22 前前走着差"}, kNoSurface, {}, ""},
    {{"F23 父馬(種牡馬・距離）", "F23 種牡馬複勝率", "F23　種牡馬複勝率"}, kAllSurfaces, {}, kAbilityText},
    {{"F24　馬番土日", "F24　馬番土日", "F24 馬番"},
     kTurfAndDirt,
     {},
     kInfluenceText "なお、98はサンプルが一頭の為値の振れが大きくなっています。なお意味は９歳で第8子となります。"},
    {{"F25 馬記号誕生月", "F25 馬記号誕生月", "F25 馬記号誕生月"}, kTurfAndDirt, {}, kInfluenceText},
    {{"F26 前走タイム差", "F26 前走タイム差", "F26 前走タイム差"}, kTurfAndDirt, {}, kInfluenceText},
    {{"F27 日次", "F27 日次", "F27 回次日次"}, kTurfAndDirt, {}, kAbilityText},
    {{"F28 出走頭数", "F28 出走頭数", "F28　登録頭数"},
     kAllSurfaces,
     {},
     kInfluenceText "なお、X軸は出走頭数xブリンカーです。頭数が多くなれば全体としては速度が速くなりますが、ペース速度と"
                    "上がり速度は逆になります。"},
    {{"F29 前走3Fラップ比", "F29 前走3Fタイム比", "F29 前走Fタイム比"},
     kAllSurfaces,
     {},
     kInfluenceText "X軸は前走1着馬とのタイム差ですが、-（マイナス）の場合は2着馬とのタイム差となります。"},
    {{"F30 馬主アーニング", "F30 馬主アーニング", "F30 馬主アーニング"},
     kAllSurfaces,
     {},
     kInfluenceText "X軸は生まれた月です。"},
}};

#undef kAgeText
#undef kInfluenceText
#undef kAbilityText

}  // namespace

const std::string_view kAgeChartText = kAgeChartTab;

// Any value other than kMale gives the female name.
std::string_view SexName(Sex sex) { return sex == Sex::kMale ? "牡馬" : "牝馬"; }

std::string_view ItemName(ModelSurface surface, int item) {
  if (item < 1 || item > kFactorItems) return {};
  // Both the row and the surface index fixed arrays; the range check above keeps the row in
  // bounds.
  return kItems[static_cast<size_t>(item)].name[SurfaceIndex(surface)];
}

std::string_view ExplanationText(ModelSurface surface, int item) {
  if (item < 1 || item > kFactorItems) return {};
  const ItemTexts& texts = kItems[static_cast<size_t>(item)];
  // For example, item 3 (kTurfAndDirt) gives its text on turf and dirt but empty on hurdle, and
  // item 22 gives empty on every surface.
  switch (texts.explained_in) {
    case ExplainedIn::kNoSurface: return {};
    case ExplainedIn::kTurfAndDirt:
      if (surface == ModelSurface::kHurdle) return {};
      break;
    case ExplainedIn::kAllSurfaces: break;
  }
  // Item 2 is the only row that reaches other_text: its dirt and hurdle views both get it, while
  // its turf view gets text.
  return surface != ModelSurface::kTurf && !texts.other_text.empty() ? texts.other_text : texts.text;
}

std::optional<ModelSurface> SurfaceByWord(std::string_view word) {
  // The match is exact and case-sensitive, so "Turf" or " turf" yields nullopt.
  if (word == "turf") return ModelSurface::kTurf;
  if (word == "dirt") return ModelSurface::kDirt;
  if (word == "hurdle") return ModelSurface::kHurdle;
  return std::nullopt;
}

}  // namespace radadovur::factors
