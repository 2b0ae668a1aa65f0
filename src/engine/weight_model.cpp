/*
 * Loads one surface's weight model from the package's text files and maps a run's factor codes to
 * categories. ValueFile splits a file into values tagged with their line and hands them out in
 * order, so each reader takes exactly what its layout needs and Finish rejects leftovers.
 * TotalData is read first because its per-item category counts size every later table; ReadTable
 * then reads one value per category for items 1 to kFactorItems. The result is built in a local
 * model and moved out only when every requested file has passed.
 */
#include "engine/weight_model.h"

#include <charconv>

#include "common/convert.h"
#include "common/line_items.h"
#include "common/names.h"
#include "common/package_path.h"
#include "common/status.h"
#include "common/text_file.h"

namespace radadovur::engine {
namespace {

// One model file, checked line by line as it is opened (line ends, quotes, no control byte,
// no empty line; see common::ForEachLine) and then read value by value; every value knows its
// line, so a failure names the file and the line.
class ValueFile {
 public:
  ValueFile(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

  // values_ holds views into text_, which this object owns for as long as the values are read.
  common::Status Open() {
    return common::ForEachLine(
        name_, text_, common::LineRules{},
        [&](const common::TextLine& line, const std::vector<std::string_view>& items, const std::vector<bool>&) {
          for (std::string_view item : items) values_.push_back({item, line.number});
          return common::Status::OK();
        });
  }

  common::Status Text(std::string& value) {
    // Values come out strictly in order; running out fails for the whole file, giving the count
    // that was there.
    if (read_ < values_.size()) {
      value.assign(values_[read_++].text);
      return common::Status::OK();
    }
    return FailFile("値が " + std::to_string(values_.size()) + " 個しかありません（もっと必要です）");
  }
  // A category code no wider than the factor code it is compared with: a longer one can never
  // be found and is a damaged line.
  common::Status Code(int item, std::string& value) {
    if (common::Status s = Text(value); !s.ok()) return s;
    // For example, an item whose factor code is 2 wide rejects the code "123", which could never
    // equal a 2-character key.
    if (value.size() > static_cast<size_t>(FactorCodeWidth(item)))
      return Fail("項目 " + std::to_string(item) + " のコード「" + common::Shown(value) + "」が " +
                  std::to_string(FactorCodeWidth(item)) + " 文字より長くなっています");
    return common::Status::OK();
  }
  // An optional sign and digits.
  common::Status Whole(int64_t& value) {
    std::string text;
    if (common::Status s = Text(text); !s.ok()) return s;
    std::string_view t = text;
    // One leading '+' is dropped, because from_chars accepts only '-'.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Empty text, trailing characters, or any parse error other than overflow mean no integer;
    // overflow alone is reported as too large, so the two messages stay distinct.
    if (t.empty() || end != t.data() + t.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
      return Fail("値「" + common::Shown(text) + "」が整数ではありません");
    if (ec != std::errc()) return Fail("値「" + common::Shown(text) + "」が大きすぎます");
    return common::Status::OK();
  }
  // A decimal number straight to single precision, correctly rounded.
  common::Status Single(float& value) {
    std::string text;
    if (common::Status s = Text(text); !s.ok()) return s;
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // The format check sees the text with its sign; from_chars then parses it into a float, and a
    // value beyond single precision fails with its own message.
    if (!common::IsDecimalNumber(text)) return Fail("値「" + common::Shown(text) + "」が数値ではありません");
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size())
      return Fail("値「" + common::Shown(text) + "」が単精度の範囲を超えています");
    return common::Status::OK();
  }
  // Every value read: a file holding more than its layout asks for has values out of place.
  common::Status Finish() const {
    if (read_ == values_.size()) return common::Status::OK();
    // Surplus values are named by the line of the first one not read, values_[read_].
    return FailFile("値が " + std::to_string(values_.size()) + " 個あります（" + std::to_string(read_) +
                    " 個のはずです。" + std::to_string(values_[read_].line) + " 行目から余分です）");
  }
  // A failure of the value just read, at its line.
  common::Status Fail(const std::string& what) const {
    const size_t line = read_ == 0 ? 0 : values_[read_ - 1].line;
    return common::LineFailure(name_, line, what);
  }

 private:
  common::Status FailFile(const std::string& what) const {
    // A failure with no single line: only the file is named.
    return common::Status::Corruption(name_, name_ + ": " + what);
  }
  struct Value {
    std::string_view text;  // into text_
    size_t line;
  };
  std::string name_;
  std::string text_;
  std::vector<Value> values_;
  size_t read_ = 0;
};

common::Status OpenValues(const common::Env& env, const std::string& app_path, ModelSurface surface, ModelFile file,
                          std::optional<ValueFile>& out) {
  const std::string path = common::ResolvePackagePath(env, app_path, ModelFileName(surface, file));
  // Missing or unreadable, the package is incomplete: the model is not loaded either way, and
  // the message tells which (NotFound, or the system error of the read).
  auto text = common::ReadWholeFile(env, path);
  if (!text.ok()) {
    if (text.status().IsNotFound()) return text.status().WithDetail(common::Shown(path) + ": ファイルがありません");
    return text.status();
  }
  // Every model file holds at least one value: an empty one is a file cut short, not a model.
  if (text->empty()) return common::Status::Corruption(path, common::Shown(path) + ": ファイルが空です（0 バイト）");
  // Emplacing replaces any file the optional held before, so one `values` serves each file in
  // turn.
  out.emplace(path, std::move(*text));
  return out->Open();
}

// One value per category of every item, in item order.
template <typename T, typename ReadFn>
common::Status ReadTable(ValueFile& file, const SurfaceModel& m, std::array<std::vector<T>, kFactorItems + 1>& table,
                         ReadFn read) {
  for (int i = 1; i <= kFactorItems; ++i) {
    auto& v = table[static_cast<size_t>(i)];
    // Sized total+1: index 0 keeps T{} (empty code, weight 0, count 0), so category 0 stands for
    // none found. An item with total 0 consumes no values.
    v.assign(static_cast<size_t>(m.category_total[static_cast<size_t>(i)]) + 1, T{});
    for (size_t j = 1; j < v.size(); ++j)
      if (common::Status s = read(file, i, v[j]); !s.ok()) return s;
  }
  // The file must hold exactly the sum of all category totals, no more.
  return file.Finish();
}

common::Status ReadWeights(const common::Env& env, const std::string& app_path, ModelSurface surface, ModelFile file,
                           SurfaceModel& m, std::array<std::vector<float>, kFactorItems + 1>& table) {
  std::optional<ValueFile> values;
  if (common::Status s = OpenValues(env, app_path, surface, file, values); !s.ok()) return s;
  return ReadTable(*values, m, table, [](ValueFile& f, int, float& w) { return f.Single(w); });
}

}  // namespace

std::string_view SurfaceName(ModelSurface surface) {
  switch (surface) {
    case ModelSurface::kTurf: return "Siba";
    case ModelSurface::kDirt: return "Dirt";
    case ModelSurface::kHurdle: return "Shog";
  }
  // Reached only for a value outside the enum.
  return "";
}

std::string ModelFileName(ModelSurface surface, ModelFile file) {
  const std::string s(SurfaceName(surface));
  const std::string folder = std::string(common::names::kOptionFolder) + "/";
  // Hurdle has no Agari or Pace files: both names resolve to its Soha file, whose weights are then
  // read into all three tables.
  if (surface == ModelSurface::kHurdle && (file == ModelFile::kAgari || file == ModelFile::kPace))
    file = ModelFile::kSoha;
  switch (file) {
    case ModelFile::kTotal: return folder + "QA1" + s + "TotalData201801N2024.dat";
    case ModelFile::kCategory: return folder + s + "ItemCategory201801N2024.dat";
    case ModelFile::kAgari: return folder + "QA1" + s + "AgariWeightData201801N2024.dat";
    case ModelFile::kPace: return folder + "QA1" + s + "PaceWeightData201801N2024.dat";
    case ModelFile::kSoha: return folder + "QA1" + s + "SohaWeightData201801N2024.dat";
    case ModelFile::kSamples: return folder + s + "ItemCategoryCount201801N2024.dat";
  }
  return "";
}

std::optional<std::pair<ModelSurface, ModelFile>> ModelFileByName(std::string_view file_name) {
  for (ModelSurface s : kModelSurfaces)
    for (ModelFile f : kModelFiles) {
      // Skipped so that the hurdle Soha file name maps back to kSoha instead of kAgari, which
      // would match it first.
      if (s == ModelSurface::kHurdle && (f == ModelFile::kAgari || f == ModelFile::kPace)) continue;
      const std::string name = ModelFileName(s, f);
      // Compares only the part after the last '/', ignoring case.
      if (common::SameIgnoringCase(std::string_view(name).substr(name.rfind('/') + 1), file_name))
        return std::pair{s, f};
    }
  return std::nullopt;
}

std::optional<ModelSurface> SurfaceOfTrackCode(std::string_view t) {
  if (t.size() != 2) return std::nullopt;
  // Two-character strings compare character by character, which orders two-digit codes like their
  // numbers: "15" is turf, "30" is none.
  if (t >= "10" && t <= "22") return ModelSurface::kTurf;
  if (t >= "23" && t <= "29") return ModelSurface::kDirt;
  if (t >= "50" && t <= "59") return ModelSurface::kHurdle;
  return std::nullopt;
}

ModelSurface ReferenceSurfaceOf(int64_t v) {
  // Unlike SurfaceOfTrackCode, every value gets a surface: negatives and anything above 49 are
  // hurdle, and 30 is dirt here but none there.
  if (v >= 0 && v <= 22) return ModelSurface::kTurf;
  if (v >= 23 && v <= 49) return ModelSurface::kDirt;
  return ModelSurface::kHurdle;
}

std::string_view SurfaceModel::CategoryCode(int item, int category) const {
  if (item < 1 || item > kFactorItems || category < 0) return {};
  const auto& v = category_code[static_cast<size_t>(item)];
  return static_cast<size_t>(category) < v.size() ? std::string_view(v[static_cast<size_t>(category)])
                                                  : std::string_view();
}

common::Status LoadSurfaceModel(const common::Env& env, const std::string& app_path, ModelSurface surface,
                                unsigned parts, SurfaceModel& model) {
  SurfaceModel m;
  std::optional<ValueFile> values;
  if (common::Status s = OpenValues(env, app_path, surface, ModelFile::kTotal, values); !s.ok()) return s;
  for (int i = 1; i <= kFactorItems; ++i) {
    int64_t total = 0;
    if (common::Status s = values->Whole(total); !s.ok()) return s;
    // This count sizes every later table, so it is bounded to 0..kMaxFactorCategories before use.
    if (total < 0 || total > kMaxFactorCategories)
      return values->Fail("項目 " + std::to_string(i) + " の区分数 " + std::to_string(total) + " が 0〜" +
                          std::to_string(kMaxFactorCategories) + " の範囲にありません");
    m.category_total[static_cast<size_t>(i)] = static_cast<int>(total);
  }
  // TotalData must hold exactly kFactorItems values.
  if (common::Status s = values->Finish(); !s.ok()) return s;
  if (common::Status s = OpenValues(env, app_path, surface, ModelFile::kCategory, values); !s.ok()) return s;
  if (common::Status s = ReadTable(*values, m, m.category_code,
                                   [](ValueFile& f, int item, std::string& c) { return f.Code(item, c); });
      !s.ok())
    return s;
  // Categories are always read; the weight and sample files are read only for the bits set in
  // `parts`.
  if (parts & kModelAgariPace) {
    if (common::Status s = ReadWeights(env, app_path, surface, ModelFile::kAgari, m, m.agari_weight); !s.ok()) return s;
    if (common::Status s = ReadWeights(env, app_path, surface, ModelFile::kPace, m, m.pace_weight); !s.ok()) return s;
  }
  if (parts & kModelSoha) {
    if (common::Status s = ReadWeights(env, app_path, surface, ModelFile::kSoha, m, m.soha_weight); !s.ok()) return s;
  }
  if (parts & kModelSamples) {
    if (common::Status s = OpenValues(env, app_path, surface, ModelFile::kSamples, values); !s.ok()) return s;
    auto read = [](ValueFile& f, int, int32_t& n) {
      int64_t v = 0;
      if (common::Status s = f.Whole(v); !s.ok()) return s;
      // Read as 64-bit and stored only if it fits int32.
      if (v < INT32_MIN || v > INT32_MAX) return f.Fail("出走数 " + std::to_string(v) + " が範囲を超えています");
      n = static_cast<int32_t>(v);
      return common::Status::OK();
    };
    if (common::Status s = ReadTable(*values, m, m.category_samples, read); !s.ok()) return s;
  }
  // Only here is the caller's model replaced; every earlier return leaves it as it was.
  model = std::move(m);
  return common::Status::OK();
}

int FindCategory(const SurfaceModel& model, int item, std::string_view key) {
  if (item < 1 || item > kFactorItems) return 0;
  const int total = model.category_total[static_cast<size_t>(item)];
  // Exact match first, in category order, so the first of any duplicate codes wins.
  for (int j = 1; j <= total; ++j)
    if (model.CategoryCode(item, j) == key) return j;
  if (item == 2) {
    // Characters 2 to 5 of the key (blanks where the key is shorter) after a "6".
    std::string fallback = "6" + std::string(key.substr(std::min<size_t>(1, key.size()), 4));
    fallback.resize(5, ' ');
    for (int j = 1; j <= total; ++j)
      if (model.CategoryCode(item, j).substr(0, 5) == fallback) return j;
  }
  return 0;
}

std::array<std::string_view, kFactorItems + 1> FactorCodesOf(std::string_view block) {
  std::array<std::string_view, kFactorItems + 1> codes{};
  for (int i = 1; i <= kFactorItems; ++i) {
    const size_t at = static_cast<size_t>(FactorCodeOffset(i));
    // An offset past the end of a short block leaves that item's code empty; substr also clips a
    // code cut off at the block's end.
    if (at < block.size()) codes[static_cast<size_t>(i)] = block.substr(at, static_cast<size_t>(FactorCodeWidth(i)));
  }
  return codes;
}

std::array<int, kFactorItems + 1> CategoryIndices(const SurfaceModel& model,
                                                  const std::array<std::string_view, kFactorItems + 1>& codes) {
  std::array<int, kFactorItems + 1> indices{};
  for (int i = 1; i <= kFactorItems; ++i)
    indices[static_cast<size_t>(i)] = FindCategory(model, i, codes[static_cast<size_t>(i)]);
  return indices;
}

const SurfaceModel& ReferenceModel::Of(ModelSurface surface) const {
  switch (surface) {
    case ModelSurface::kTurf: return turf;
    case ModelSurface::kDirt: return dirt;
    // Hurdle falls through to the return below, as does any value outside the enum.
    case ModelSurface::kHurdle: break;
  }
  return hurdle;
}

common::Status LoadReferenceModel(const common::Env& env, const std::string& app_path, ReferenceModel& model) {
  ReferenceModel m;
  // Every file of the package is read and checked, not only the parts the reference sums use:
  // the calculation loads the others run by run, after step ⑤ has begun to write.
  for (const auto& [surface, into] : {std::pair{ModelSurface::kTurf, &m.turf}, std::pair{ModelSurface::kDirt, &m.dirt},
                                      std::pair{ModelSurface::kHurdle, &m.hurdle}})
    if (common::Status s = LoadSurfaceModel(env, app_path, surface, kModelAll, *into); !s.ok()) return s;
  model = std::move(m);
  return common::Status::OK();
}

}  // namespace radadovur::engine
