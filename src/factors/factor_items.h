#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/weight_model.h"

// The factor items as the factor weight viewer shows them, surface by surface (turf, dirt,
// hurdle): each item's name and its explanation. Where a window puts them, and the names of its
// controls, are the window's own (ui/factors/factor_controls.h).
namespace radadovur::factors {

using engine::ModelSurface;

inline constexpr int kFactorItems = engine::kFactorItems;
// The item of the month-ages, whose view adds an age curve chart per sex.
inline constexpr int kAgeItem = 12;

enum class Sex { kMale, kFemale };

// "牡馬", "牝馬".
std::string_view SexName(Sex sex);

// Index of a surface into tables by surface (turf, dirt, hurdle).
constexpr size_t SurfaceIndex(ModelSurface surface) { return static_cast<size_t>(surface); }

// Item `item`'s name (1..30) in the surface's view ("F1 開催年"): the window's tab and the command
// line give it as it stands; empty outside 1..30.
std::string_view ItemName(ModelSurface surface, int item);

// The item's explanatory text in the surface's view; empty where that view explains it not.
std::string_view ExplanationText(ModelSurface surface, int item);

// The explanation of the age item, which comes with its age curves.
extern const std::string_view kAgeChartText;

// The surface of "turf", "dirt" or "hurdle" (the command line's words).
std::optional<ModelSurface> SurfaceByWord(std::string_view word);

}  // namespace radadovur::factors
