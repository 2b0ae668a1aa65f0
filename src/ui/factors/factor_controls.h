#pragma once
#include <string_view>

#include "factors/factor_items.h"

// The factor weight windows' own names (turf, dirt, hurdle): each window's name and caption, the
// names of its controls item by item, and the captions of its age item's inner tab.
namespace radadovur::ui {

struct FactorWindowControls {
  std::string_view window;  // "FactorTURFA"
  std::string_view caption;
  std::string_view legend_grid;
  std::string_view outer_tab;  // "SSTab1": one tab per item, captioned with the item's name
  std::string_view inner_tab;  // on the age item's tab: the male and female charts, then the grid
  std::string_view grid_page;  // the inner tab's caption of the grid's page
  std::string_view male_chart, female_chart;
  int first_tab;  // the item whose tab is in front when the window opens
};

const FactorWindowControls& FactorWindowControlsOf(factors::ModelSurface surface);

// The grid of item `item` (1..30) in the surface's window.
std::string_view FactorItemGrid(factors::ModelSurface surface, int item);

// The explanation box of item `item` in the surface's window; empty where its tab has none.
std::string_view FactorTextBox(factors::ModelSurface surface, int item);

}  // namespace radadovur::ui
