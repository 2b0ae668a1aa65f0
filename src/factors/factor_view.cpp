/*
 * Turns a loaded surface model into everything its window shows. It loads the model first, so a
 * failed read leaves the caller's view untouched.
 */
#include "factors/factor_view.h"

#include <algorithm>

namespace radadovur::factors {

FactorView ViewOf(ModelSurface surface, const engine::SurfaceModel& model) {
  FactorView view;
  view.surface = surface;
  view.legend = LegendGrid(surface);
  // Slot 0 stays a default, empty grid.
  for (int k = 1; k <= kFactorItems; ++k) view.items[static_cast<size_t>(k)] = ItemGrid(surface, model, k);
  view.male = AgeChartOf(surface, model, Sex::kMale);
  view.female = AgeChartOf(surface, model, Sex::kFemale);
  return view;
}

common::Status LoadFactorView(const common::Env& env, const std::string& app_path, ModelSurface surface,
                              FactorView& view) {
  engine::SurfaceModel model;
  // The model is read into a local. On failure the status is rewrapped as an I/O error that names
  // the same path and keeps its remedy, before view is touched.
  if (const common::Status loaded = engine::LoadSurfaceModel(env, app_path, surface, engine::kModelAll, model);
      !loaded.ok())
    return common::Status::IoError(loaded.path(), loaded.ToString()).WithRemedyOf(loaded);
  view = ViewOf(surface, model);
  return common::Status::OK();
}

}  // namespace radadovur::factors
