// The factor items' names and explanatory texts, surface by surface.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/cp932.h"
#include "factors/factor_items.h"

namespace radadovur::factors {
namespace {

// Collects the items in 1..kFactorItems whose explanation is empty for the surface.
std::set<int> ItemsWithoutText(ModelSurface surface) {
  std::set<int> items;
  for (int k = 1; k <= kFactorItems; ++k)
    if (ExplanationText(surface, k).empty()) items.insert(k);
  return items;
}

TEST(FactorItemsTest, WhichItemsHaveNoExplanation) {
  EXPECT_EQ(ItemsWithoutText(ModelSurface::kTurf), (std::set<int>{22}));
  EXPECT_EQ(ItemsWithoutText(ModelSurface::kDirt), (std::set<int>{22}));
  // Hurdle leaves ten items without text, while turf and dirt lack only item 22.
  EXPECT_EQ(ItemsWithoutText(ModelSurface::kHurdle), (std::set<int>{3, 11, 13, 15, 21, 22, 24, 25, 26, 27}));
  // Items 0 and kFactorItems + 1 are out of range and give an empty text instead of failing.
  EXPECT_EQ(ExplanationText(ModelSurface::kTurf, 0), "");
  EXPECT_EQ(ExplanationText(ModelSurface::kTurf, kFactorItems + 1), "");
}

TEST(FactorItemsTest, SharedTextsAndTheirExceptions) {
  const std::string_view ability = ExplanationText(ModelSurface::kTurf, 6);
  const std::string_view influence = ExplanationText(ModelSurface::kTurf, 11);
  // These lengths count characters, not bytes, since the texts are UTF-8.
  EXPECT_EQ(common::Utf8Length(ability), 53u);
  EXPECT_EQ(common::Utf8Length(influence), 50u);
  // Many dirt items reuse turf item 6's or item 11's text unchanged. Item 2's text is shared by
  // dirt and hurdle, while turf has its own.
  for (int k : {6, 15, 17, 18, 19, 20, 21, 23, 27}) EXPECT_EQ(ExplanationText(ModelSurface::kDirt, k), ability) << k;
  for (int k : {11, 25, 26}) EXPECT_EQ(ExplanationText(ModelSurface::kDirt, k), influence) << k;
  EXPECT_EQ(ExplanationText(ModelSurface::kDirt, 2), ExplanationText(ModelSurface::kHurdle, 2));
  EXPECT_NE(ExplanationText(ModelSurface::kDirt, 2), ExplanationText(ModelSurface::kTurf, 2));
  EXPECT_NE(ExplanationText(ModelSurface::kTurf, 2).find("新潟直線1000ｍ"), std::string_view::npos);
  EXPECT_EQ(ExplanationText(ModelSurface::kHurdle, kAgeItem), kAgeChartText);
  EXPECT_EQ(kAgeChartText,
            "縦軸の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど影響度が強いと考えて下さい。"
            "なお、単位は月齢です。27は満2歳3ヶ月を意味します。43以上は3ヶ月を単位としています。");
}

TEST(FactorItemsTest, NamesKeepTheirBlanksAndIdeographicSpaces) {
  // Some names separate number and title with an ideographic space, others with an ASCII blank,
  // and both are kept as written. Item 0 has no name.
  EXPECT_EQ(ItemName(ModelSurface::kTurf, 24), "F24\u3000馬番土日");
  EXPECT_EQ(ItemName(ModelSurface::kDirt, 12), "F12 馬齢(月齢）");
  EXPECT_EQ(ItemName(ModelSurface::kDirt, 10), "F10 負担重量%");
  EXPECT_EQ(ItemName(ModelSurface::kHurdle, 28), "F28\u3000登録頭数");
  EXPECT_EQ(ItemName(ModelSurface::kHurdle, 0), "");
  EXPECT_EQ(SexName(Sex::kMale), "牡馬");
  EXPECT_EQ(SexName(Sex::kFemale), "牝馬");
}

}  // namespace
}  // namespace radadovur::factors
