#include "api/writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "api/api_error.h"
#include "api/parallel.h"
#include "common/float_chars.h"

namespace tavirkon::api {
namespace {

// A line of output built in place; numbers by std::to_chars, never by
// iostream formatting per value.
class Text {
 public:
  Text& put(std::string_view s) {
    buf_.append(s);
    return *this;
  }
  Text& put(char c) {
    buf_.push_back(c);
    return *this;
  }
  // Shortest round-trip form; nothing for NaN (or an infinity, which is no
  // number either).
  Text& number(double v) {
    if (!std::isfinite(v)) return *this;
    char tmp[32];
    const auto r = float_to_chars(tmp, tmp + sizeof tmp, v);
    if (r.ec != std::errc{}) throw Error("a number cannot be written");  // 32 characters hold every double
    buf_.append(tmp, r.ptr);
    return *this;
  }
  // Fixed decimals right-justified in a field of `width` ("-" for NaN or an
  // infinity). A number whose fixed form does not fit the field is written in
  // its shortest form where that is shorter (exponent notation for a large
  // one).
  Text& fixed(double v, int width, int decimals) {
    char tmp[64];
    std::size_t n = 0;
    if (!std::isfinite(v)) {
      tmp[0] = '-';
      n = 1;
    } else {
      const auto r = float_to_chars_fixed(tmp, tmp + sizeof tmp, v, decimals);
      n = r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - tmp) : sizeof tmp;
      if (static_cast<int>(n) > width) {
        char shortest[32];
        const auto s = float_to_chars(shortest, shortest + sizeof shortest, v);
        if (s.ec != std::errc{}) throw Error("a number cannot be written");
        const auto m = static_cast<std::size_t>(s.ptr - shortest);
        if (m < n) {
          std::copy(shortest, s.ptr, tmp);
          n = m;
        }
      }
    }
    if (static_cast<int>(n) < width) buf_.append(static_cast<std::size_t>(width) - n, ' ');
    buf_.append(tmp, n);
    return *this;
  }
  Text& field(std::string_view s, int width) {
    if (static_cast<int>(s.size()) < width) buf_.append(static_cast<std::size_t>(width) - s.size(), ' ');
    buf_.append(s);
    return *this;
  }
  Text& json_string(std::string_view s) {
    buf_.push_back('"');
    for (char c : s) {
      if (c == '"' || c == '\\') buf_.push_back('\\');
      if (static_cast<unsigned char>(c) < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        buf_.append(esc);
        continue;
      }
      buf_.push_back(c);
    }
    buf_.push_back('"');
    return *this;
  }
  Text& json_number(double v) {
    if (std::isnan(v) || std::isinf(v)) return put("null");
    return number(v);
  }
  Text& csv_cell(std::string_view s) {
    if (s.find_first_of(",\"\n") == std::string_view::npos) return put(s);
    buf_.push_back('"');
    for (char c : s) {
      if (c == '"') buf_.push_back('"');
      buf_.push_back(c);
    }
    buf_.push_back('"');
    return *this;
  }
  std::string& buffer() { return buf_; }
  // Writes the buffer when it has grown, so output goes out in blocks.
  void flush_to(std::ostream& out, bool force = false) {
    if (!force && buf_.size() < (1u << 16)) return;
    out.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }

 private:
  std::string buf_;
};

// The rows of an output go out chunk by chunk: each chunk is formatted into
// its slot on the thread that computed it (on the workers, for results
// held) and the slots are written in order, so the text is the same for any
// number of threads and no more than a few chunks of it are held.
struct StreamFailed {};

// Results held, handed over as a stream of chunks.
template <class Point>
void stream_held(std::span<const Point> points, unsigned threads, const ResultStream<Point>& s) {
  ordered_chunks(
      points.size(), worker_count(threads, points.size()),
      [&](unsigned, std::size_t slot, std::size_t begin, std::size_t end) {
        s.computed(slot, begin, points.subspan(begin, end - begin));
      },
      [&](std::size_t slot, std::size_t, std::size_t) { s.in_order(slot); });
}

std::size_t held_slots(unsigned threads, std::size_t points) { return ordered_slots(worker_count(threads, points)); }

// An output of `tables` tables: the layout's head, then for each table its
// head, its rows as rows(k, stream) hands them over and its tail, then the
// layout's tail. A stream that fails stops the computing; its state tells
// the caller.
template <class Point, class Layout, class Rows>
void write_output(std::ostream& out, const Layout& layout, std::size_t tables, std::size_t slots, const Rows& rows) {
  Text t;
  layout.begin(t);
  std::vector<Text> texts(slots);
  const auto in_order = [&](std::size_t slot) {
    texts[slot].flush_to(out, true);
    if (!out) throw StreamFailed{};
  };
  try {
    for (std::size_t k = 0; k < tables; ++k) {
      layout.table_begin(t, k);
      t.flush_to(out, true);
      const auto computed = [&, k](std::size_t slot, std::size_t first, std::span<const Point> chunk) {
        Text& x = texts[slot];
        x.buffer().clear();
        for (std::size_t j = 0; j < chunk.size(); ++j) layout.row(x, k, first + j, chunk[j]);
      };
      rows(k, ResultStream<Point>{computed, in_order});
      layout.table_end(t);
    }
  } catch (const StreamFailed&) {
    return;
  }
  layout.end(t);
  t.flush_to(out, true);
}

// Column units under the interface's unit choice.
struct ColumnUnits {
  std::string T, P, energy, entropy, per_pressure;
};

// Entropy stays per K even when temperatures are shown in degC, since a step of one degree is the
// same in both. With J and MPa the results are "J/mol", "J/(mol K)" and "1/MPa".
ColumnUnits column_units(const Units& u) {
  const std::string e(unit_name(u.energy));
  return {std::string(unit_name(u.temperature)), std::string(unit_name(u.pressure)), e + "/mol", e + "/(mol K)",
          "1/" + std::string(unit_name(u.pressure))};
}

std::string model_text(const WaterModel& m) {
  return "H2O: " + std::string(water_model_label(m)) + ", dielectric constant: " + std::string(model_name(m.dielectric));
}

bool dew(const WaterModel& m) { return m.equation == WaterEquation::dew; }

double T_out(const PointState& s, const Units& u) { return temperature_out(s.T, u.temperature); }
double P_out(const PointState& s, const Units& u) { return pressure_out(s.P, u.pressure); }
double E_out(double v, const Units& u) { return energy_out(v, u.energy); }

// The flag columns of a reaction or species point, in order; the last two
// only under the DEW model, which alone sets them.
constexpr std::array<std::string_view, 6> flag_names{"dG_only",        "near_transition",         "beyond_T_limit",
                                                     "beyond_P_limit", "mineral_volume_constant", "h2o_extrapolated"};

std::array<bool, 6> flag_values(const ValidityFlags& f) {
  return {f.dG_only, f.near_transition, f.beyond_T_limit, f.beyond_P_limit, f.mineral_volume_constant,
          f.h2o_extrapolated};
}

std::size_t flag_count(const WaterModel& m) { return dew(m) ? 6 : 4; }

// Caution words for the table format.
std::string caution_text(Rejection r, const ValidityFlags& f) {
  if (r != Rejection::none) return std::string(rejection_text(r));
  std::string s;
  const auto add = [&s](std::string_view w) {
    if (!s.empty()) s += "; ";
    s += w;
  };
  if (f.dG_only) add("log K and dG only (charged aqueous species)");
  if (f.near_transition) add("within 25 K of a phase transition");
  if (f.beyond_T_limit) add("beyond the T limit of Cp coefficients");
  if (f.beyond_P_limit) add("beyond the P limit of minerals and gases");
  if (f.mineral_volume_constant) add("mineral volumes held constant above 5 kbar");
  if (f.h2o_extrapolated) add("H2O extrapolated beyond the fits of its model");
  return s;
}

// ---- Reactions and species share their layout: five or six values ----

struct ValueColumn {
  std::string_view name;
  enum { energy, entropy, volume, none } unit;
  int decimals;
};

// Entry k describes element k of values_of(ReactionPoint). Both sides are plain arrays of the same
// length, so the compiler would not notice if the order of one changed. The decimals apply to the
// table format; CSV and JSON write the shortest form.
constexpr std::array<ValueColumn, 6> reaction_columns{{{"logK", ValueColumn::none, 4},
                                                       {"dG", ValueColumn::energy, 1},
                                                       {"dH", ValueColumn::energy, 1},
                                                       {"dS", ValueColumn::entropy, 3},
                                                       {"dV", ValueColumn::volume, 3},
                                                       {"dCp", ValueColumn::entropy, 3}}};
constexpr std::array<ValueColumn, 5> species_columns{{{"G", ValueColumn::energy, 1},
                                                      {"H", ValueColumn::energy, 1},
                                                      {"S", ValueColumn::entropy, 3},
                                                      {"V", ValueColumn::volume, 3},
                                                      {"Cp", ValueColumn::entropy, 3}}};

std::string column_unit(const ValueColumn& c, const ColumnUnits& cu) {
  switch (c.unit) {
    case ValueColumn::energy: return cu.energy;
    case ValueColumn::entropy: return cu.entropy;
    case ValueColumn::volume: return "cm3/mol";
    case ValueColumn::none: break;
  }
  return "";
}

// Entropy and heat capacity take the same factor as energy because their "per K" part does not
// change. Volume and logK pass through.
double column_value(const ValueColumn& c, double v, const Units& u) {
  return c.unit == ValueColumn::energy || c.unit == ValueColumn::entropy ? E_out(v, u) : v;
}

template <std::size_t N>
std::string csv_header(std::string_view first, const std::array<ValueColumn, N>& cols, const ColumnUnits& cu,
                       std::size_t flags) {
  std::string h(first);
  h += ",T_" + cu.T + ",P_" + cu.P + ",rho_g/cm3";
  for (const ValueColumn& c : cols) {
    h += ",";
    h += c.name;
    const std::string unit = column_unit(c, cu);
    if (!unit.empty()) h += "_" + unit;
  }
  h += ",rejected";
  for (std::size_t k = 0; k < flags; ++k) h += "," + std::string(flag_names[k]);
  return h;
}

template <std::size_t N>
void write_csv_row(Text& t, std::string_view label, const PointState& s, Rejection rejection,
                   const ValidityFlags& flags, const std::array<ValueColumn, N>& cols,
                   const std::array<double, N>& values, const OutputOptions& o) {
  const Units& u = o.units;
  t.csv_cell(label).put(',').number(T_out(s, u)).put(',').number(P_out(s, u)).put(',').number(s.rho);
  for (std::size_t k = 0; k < N; ++k) t.put(',').number(column_value(cols[k], values[k], u));
  t.put(',').csv_cell(rejection_text(rejection));
  const auto fv = flag_values(flags);
  for (std::size_t k = 0; k < flag_count(o.water); ++k) t.put(',').put(fv[k] ? '1' : '0');
  t.put(',').put(water_model_label(o.water)).put(',').put(model_name(o.water.dielectric)).put('\n');
}

template <std::size_t N>
void write_json_point(Text& t, const PointState& s, Rejection rejection, const ValidityFlags& flags,
                      const std::array<ValueColumn, N>& cols, const std::array<double, N>& values, const Units& u,
                      std::size_t flag_columns) {
  t.put("{\"T\": ").json_number(T_out(s, u)).put(", \"P\": ").json_number(P_out(s, u)).put(", \"rho\": ").json_number(s.rho);
  for (std::size_t k = 0; k < N; ++k) {
    t.put(", \"").put(cols[k].name).put("\": ").json_number(column_value(cols[k], values[k], u));
  }
  t.put(", \"rejected\": ");
  if (rejection == Rejection::none) t.put("null");
  else t.json_string(rejection_text(rejection));
  t.put(", \"flags\": {");
  const auto fv = flag_values(flags);
  for (std::size_t k = 0; k < flag_columns; ++k) t.put(k ? ", \"" : "\"").put(flag_names[k]).put("\": ").put(fv[k] ? "true" : "false");
  t.put("}}");
}

template <std::size_t N>
void json_units(Text& t, const std::array<ValueColumn, N>& cols, const ColumnUnits& cu) {
  t.put("\"units\": {\"T\": ").json_string(cu.T).put(", \"P\": ").json_string(cu.P).put(", \"rho\": \"g/cm3\"");
  // logK is listed too, with an empty string as its unit, so the keys match those of the points.
  for (const ValueColumn& c : cols) t.put(", \"").put(c.name).put("\": ").json_string(column_unit(c, cu));
  t.put("}");
}

std::string table_heading(const ValueColumn& c, const ColumnUnits& cu) {
  const std::string unit = column_unit(c, cu);
  return unit.empty() ? std::string(c.name) : std::string(c.name) + "(" + unit + ")";
}
int table_width(const ValueColumn& c, const ColumnUnits& cu) {
  // At least 14 characters, or the heading plus two spaces: "dG(cal/mol)" has 11 and gets 14,
  // while "dCp(cal/(mol K))" has 16 and gets 18.
  return std::max(14, static_cast<int>(table_heading(c, cu).size()) + 2);
}

template <std::size_t N>
void table_head(Text& t, std::string_view title, const std::array<ValueColumn, N>& cols, const ColumnUnits& cu) {
  t.put(title).put('\n');
  // The widths 11, 12 and 11 are repeated in table_row, and the two must change together or the
  // headings no longer stand over their numbers.
  t.field("T(" + cu.T + ")", 11).field("P(" + cu.P + ")", 12).field("rho(g/cm3)", 11);
  for (const ValueColumn& c : cols) {
    t.field(table_heading(c, cu), table_width(c, cu));
  }
  t.put("  caution\n");
}

template <std::size_t N>
void table_row(Text& t, const PointState& s, Rejection rejection, const ValidityFlags& flags,
               const std::array<ValueColumn, N>& cols, const std::array<double, N>& values, const Units& u,
               const std::array<int, N>& widths) {
  t.fixed(T_out(s, u), 11, 3).fixed(P_out(s, u), 12, 3).fixed(s.rho, 11, 5);
  for (std::size_t k = 0; k < N; ++k) t.fixed(column_value(cols[k], values[k], u), widths[k], cols[k].decimals);
  const std::string caution = caution_text(rejection, flags);
  if (!caution.empty()) t.put("  ").put(caution);
  t.put('\n');
}

// These arrays follow the order of reaction_columns and species_columns, and their lengths fix the
// N of the templates above.
std::array<double, 6> values_of(const ReactionPoint& p) { return {p.logK, p.dG, p.dH, p.dS, p.dV, p.dCp}; }
std::array<double, 5> values_of(const SpeciesPoint& p) { return {p.G, p.H, p.S, p.V, p.Cp}; }

// Reactions or species: one table each, labelled by its equation or name.
template <std::size_t N>
class TablesLayout {
 public:
  TablesLayout(const OutputOptions& o, const std::array<ValueColumn, N>& cols, std::string_view label_column,
               std::string_view json_key, std::vector<std::string> labels)
      : o_(o), cols_(cols), cu_(column_units(o.units)), label_column_(label_column), json_key_(json_key),
        labels_(std::move(labels)) {
    for (std::size_t k = 0; k < N; ++k) widths_[k] = table_width(cols_[k], cu_);
  }

  void begin(Text& t) const {
    switch (o_.format) {
      case Format::csv:
        t.put(csv_header(label_column_, cols_, cu_, flag_count(o_.water))).put(",water_model,dielectric\n");
        break;
      case Format::json:
        t.put("{\"water_model\": ").json_string(water_model_label(o_.water));
        t.put(", \"dielectric\": ").json_string(model_name(o_.water.dielectric)).put(", ");
        json_units(t, cols_, cu_);
        t.put(", \"").put(json_key_).put("\": [");
        break;
      case Format::table: break;
    }
  }
  void table_begin(Text& t, std::size_t k) const {
    switch (o_.format) {
      case Format::csv: break;
      case Format::json:
        t.put(k ? ",\n  {\"" : "\n  {\"").put(label_column_).put("\": ").json_string(labels_[k]).put(", \"points\": [");
        break;
      case Format::table:
        if (k) t.put('\n');
        table_head(t, labels_[k] + "   (" + model_text(o_.water) + ")", cols_, cu_);
        break;
    }
  }
  template <class Point>
  void row(Text& t, std::size_t k, std::size_t i, const Point& p) const {
    switch (o_.format) {
      case Format::csv: write_csv_row(t, labels_[k], p.state, p.rejection, p.flags, cols_, values_of(p), o_); break;
      case Format::json:
        t.put(i ? ",\n    " : "\n    ");
        write_json_point(t, p.state, p.rejection, p.flags, cols_, values_of(p), o_.units, flag_count(o_.water));
        break;
      case Format::table: table_row(t, p.state, p.rejection, p.flags, cols_, values_of(p), o_.units, widths_); break;
    }
  }
  void table_end(Text& t) const {
    if (o_.format == Format::json) t.put("]}");
  }
  void end(Text& t) const {
    if (o_.format == Format::json) t.put("]}\n");
  }

 private:
  const OutputOptions& o_;
  const std::array<ValueColumn, N>& cols_;
  ColumnUnits cu_;
  std::string_view label_column_, json_key_;
  std::vector<std::string> labels_;
  std::array<int, N> widths_{};
};

template <class Table, std::size_t N>
void write_tables(std::ostream& out, std::span<const Table> tables, const OutputOptions& o,
                  const std::array<ValueColumn, N>& cols, std::string_view label_column,
                  std::string_view (*label)(const Table&), std::string_view json_key) {
  using Point = typename decltype(Table::points)::value_type;
  std::vector<std::string> labels;
  std::size_t slots = 1;
  for (const Table& table : tables) {
    labels.emplace_back(label(table));
    slots = std::max(slots, held_slots(o.threads, table.points.size()));
  }
  const TablesLayout<N> layout(o, cols, label_column, json_key, std::move(labels));
  write_output<Point>(out, layout, tables.size(), slots, [&](std::size_t k, const ResultStream<Point>& s) {
    stream_held<Point>(tables[k].points, o.threads, s);
  });
}

std::string_view equation_of(const ReactionTable& t) { return t.equation; }
std::string_view name_of(const SpeciesTable& t) { return t.name; }

// Per-kelvin units ignore the chosen temperature unit, as a difference of one K equals one degC.
// Per-pressure units do follow the choice.
std::string water_unit(WaterProperty::Unit unit, const ColumnUnits& cu) {
  switch (unit) {
    case WaterProperty::Unit::energy: return cu.energy;
    case WaterProperty::Unit::entropy: return cu.entropy;
    case WaterProperty::Unit::per_kelvin: return "1/K";
    case WaterProperty::Unit::per_kelvin2: return "1/K2";
    case WaterProperty::Unit::per_pressure: return cu.per_pressure;
    case WaterProperty::Unit::none: break;
  }
  return "";
}

// Must convert the same kinds that water_unit names by the user's choice. A new unit kind that
// falls to the default is written unconverted.
double water_value(const WaterProperty& w, double v, const Units& u) {
  switch (w.unit) {
    case WaterProperty::Unit::energy:
    case WaterProperty::Unit::entropy: return energy_out(v, u.energy);
    case WaterProperty::Unit::per_pressure: return per_pressure_out(v, u.pressure);
    default: return v;
  }
}

// H2O: one table of every reported property.
class WaterLayout {
 public:
  explicit WaterLayout(const OutputOptions& o) : o_(o), cu_(column_units(o.units)) {}

  void begin(Text& t) const {
    const auto& props = water_properties_reported;
    switch (o_.format) {
      case Format::csv:
        t.put("T_").put(cu_.T).put(",P_").put(cu_.P).put(",rho_g/cm3");
        for (const WaterProperty& w : props) {
          t.put(',').put(w.name);
          const std::string unit = water_unit(w.unit, cu_);
          if (!unit.empty()) t.put('_').put(unit);
        }
        t.put(",rejected,in_critical_region").put(dew(o_.water) ? ",h2o_extrapolated" : "");
        t.put(",water_model,dielectric\n");
        break;
      case Format::json:
        t.put("{\"water_model\": ").json_string(water_model_label(o_.water));
        t.put(", \"dielectric\": ").json_string(model_name(o_.water.dielectric));
        t.put(", \"units\": {\"T\": ").json_string(cu_.T).put(", \"P\": ").json_string(cu_.P).put(", \"rho\": \"g/cm3\"");
        for (const WaterProperty& w : props) t.put(", \"").put(w.name).put("\": ").json_string(water_unit(w.unit, cu_));
        t.put("}, \"points\": [");
        break;
      case Format::table:
        t.put("H2O   (").put(model_text(o_.water)).put(")\n");
        t.field("T(" + cu_.T + ")", 11).field("P(" + cu_.P + ")", 12).field("rho(g/cm3)", 12);
        for (const WaterProperty& w : props) {
          const std::string unit = water_unit(w.unit, cu_);
          t.field(unit.empty() ? std::string(w.name) : std::string(w.name) + "(" + unit + ")", 20);
        }
        t.put("  caution\n");
        break;
    }
  }
  void table_begin(Text&, std::size_t) const {}
  void row(Text& t, std::size_t, std::size_t i, const WaterPoint& p) const {
    const auto& props = water_properties_reported;
    const Units& u = o_.units;
    switch (o_.format) {
      case Format::csv:
        t.number(T_out(p.state, u)).put(',').number(P_out(p.state, u)).put(',').number(p.state.rho);
        for (const WaterProperty& w : props)
          t.put(',').number(water_value(w, p.props[static_cast<std::size_t>(w.slot)], u));
        t.put(',').csv_cell(rejection_text(p.rejection)).put(',').put(p.in_critical_region ? '1' : '0');
        if (dew(o_.water)) t.put(',').put(p.extrapolated ? '1' : '0');
        t.put(',').put(water_model_label(o_.water)).put(',').put(model_name(o_.water.dielectric)).put('\n');
        break;
      case Format::json:
        t.put(i ? ",\n  " : "\n  ").put("{\"T\": ").json_number(T_out(p.state, u));
        t.put(", \"P\": ").json_number(P_out(p.state, u)).put(", \"rho\": ").json_number(p.state.rho);
        for (const WaterProperty& w : props)
          t.put(", \"").put(w.name).put("\": ").json_number(water_value(w, p.props[static_cast<std::size_t>(w.slot)], u));
        t.put(", \"rejected\": ");
        if (p.rejection == Rejection::none) t.put("null");
        else t.json_string(rejection_text(p.rejection));
        t.put(", \"in_critical_region\": ").put(p.in_critical_region ? "true" : "false");
        if (dew(o_.water)) t.put(", \"h2o_extrapolated\": ").put(p.extrapolated ? "true" : "false");
        t.put('}');
        break;
      case Format::table:
        t.fixed(T_out(p.state, u), 11, 3).fixed(P_out(p.state, u), 12, 4).fixed(p.state.rho, 12, 6);
        for (const WaterProperty& w : props) {
          const double v = water_value(w, p.props[static_cast<std::size_t>(w.slot)], u);
          char tmp[40];
          const int n = std::isfinite(v) ? std::snprintf(tmp, sizeof tmp, "%.10g", v) : std::snprintf(tmp, sizeof tmp, "-");
          if (n < 0 || n >= static_cast<int>(sizeof tmp)) throw Error("a number cannot be written");
          t.field(std::string_view(tmp, static_cast<std::size_t>(n)), 20);
        }
        if (p.rejection != Rejection::none) t.put("  ").put(rejection_text(p.rejection));
        else if (p.in_critical_region) t.put("  critical-region equation");
        else if (p.extrapolated) t.put("  H2O extrapolated beyond the fits of its model");
        t.put('\n');
        break;
    }
  }
  void table_end(Text&) const {}
  void end(Text& t) const {
    if (o_.format == Format::json) t.put("]}\n");
  }

 private:
  const OutputOptions& o_;
  ColumnUnits cu_;
};

}  // namespace

std::string shortest_text(double v) {
  char tmp[32];
  const auto r = float_to_chars(tmp, tmp + sizeof tmp, v);
  if (r.ec != std::errc{}) throw Error("a number cannot be written");
  return std::string(tmp, r.ptr);
}

// The match is exact and case-sensitive, unlike the unit parsers: "CSV" throws.
Format parse_format(std::string_view text) {
  if (text == "table") return Format::table;
  if (text == "csv") return Format::csv;
  if (text == "json") return Format::json;
  throw Error("unknown format \"" + std::string(text) + "\" (table, csv or json)");
}

// The names given here become output text: "reaction" is the first CSV column and the JSON key of
// a label, "reactions" the key of the JSON list.
void write_reactions(std::ostream& out, std::span<const ReactionTable> tables, const OutputOptions& options) {
  write_tables(out, tables, options, reaction_columns, "reaction", equation_of, "reactions");
}

void write_species(std::ostream& out, std::span<const SpeciesTable> tables, const OutputOptions& options) {
  write_tables(out, tables, options, species_columns, "species", name_of, "species");
}

void write_water(std::ostream& out, std::span<const WaterPoint> points, const OutputOptions& o) {
  write_output<WaterPoint>(out, WaterLayout(o), 1, held_slots(o.threads, points.size()),
                           [&](std::size_t, const ResultStream<WaterPoint>& s) { stream_held(points, o.threads, s); });
}

void write_reactions(std::ostream& out, std::span<const Reaction> reactions, const PointGrid& grid,
                     const ComputeOptions& compute, const OutputOptions& options) {
  std::vector<std::string> labels;
  for (const Reaction& r : reactions) labels.push_back(r.equation());
  const TablesLayout<6> layout(options, reaction_columns, "reaction", "reactions", std::move(labels));
  write_output<ReactionPoint>(out, layout, reactions.size(), stream_slots(compute, grid.size()),
                              [&](std::size_t k, const ResultStream<ReactionPoint>& s) {
                                compute_reaction(reactions[k], grid, compute, s);
                              });
}

void write_species(std::ostream& out, const Database& db, std::span<const std::string> names, const PointGrid& grid,
                   const ComputeOptions& compute, const OutputOptions& options) {
  const TablesLayout<5> layout(options, species_columns, "species", "species", {names.begin(), names.end()});
  write_output<SpeciesPoint>(out, layout, names.size(), stream_slots(compute, grid.size()),
                             [&](std::size_t k, const ResultStream<SpeciesPoint>& s) {
                               compute_species(db, names[k], grid, compute, s);
                             });
}

void write_water(std::ostream& out, const PointGrid& grid, const ComputeOptions& compute,
                 const OutputOptions& options) {
  write_output<WaterPoint>(out, WaterLayout(options), 1, stream_slots(compute, grid.size()),
                           [&](std::size_t, const ResultStream<WaterPoint>& s) { compute_water(grid, compute, s); });
}

// ---- Log K searches ----

namespace {

// Why an isopleth has no point, with the state the H2O equations refused in
// the output's units.
std::string not_found_reason(const LogKFound& f, const Units& u) {
  std::string s(search_failure_text(f.failure));
  if (f.failure == SearchFailure::h2o_out_of_range)
    s += " (T = " + shortest_text(T_out(f.stopped_at, u)) + " " + std::string(unit_name(u.temperature)) +
         ", P = " + shortest_text(P_out(f.stopped_at, u)) + " " + std::string(unit_name(u.pressure)) + ")";
  return s;
}

std::string search_title(const LogKSearch& s, const Units& u) {
  const bool by_T = s.searched == SearchedVariable::temperature;
  const std::string unit(by_T ? unit_name(u.temperature) : unit_name(u.pressure));
  const auto bound = [&](double v) {
    return shortest_text(by_T ? temperature_out(v, u.temperature) : pressure_out(v, u.pressure));
  };
  return std::string(by_T ? "T" : "P") + " at which log K = " + shortest_text(s.logK) + " on each " +
         (by_T ? "isobar" : "isotherm") + ", searched from " + bound(s.min) + " to " + bound(s.max) + " " + unit;
}

}  // namespace

void write_search(std::ostream& out, const LogKSearch& search, std::span<const SearchTable> tables,
                  const OutputOptions& o) {
  const ColumnUnits cu = column_units(o.units);
  const auto& cols = reaction_columns;
  Text t;
  switch (o.format) {
    case Format::csv:
      t.put(csv_header("reaction", cols, cu, flag_count(o.water)))
          .put(",water_model,dielectric,logK_sought,found,not_found_reason\n");
      for (const SearchTable& table : tables) {
        for (const LogKFound& f : table.isopleths) {
          const ReactionPoint& p = f.point;
          write_csv_row(t, table.equation, p.state, p.rejection, p.flags, cols, values_of(p), o);
          t.buffer().pop_back();  // the row's line end: the search's columns follow
          t.put(',').number(search.logK).put(',').put(f.found() ? '1' : '0').put(',');
          t.csv_cell(not_found_reason(f, o.units)).put('\n');
        }
      }
      break;
    case Format::json:
      t.put("{\"water_model\": ").json_string(water_model_label(o.water));
      t.put(", \"dielectric\": ").json_string(model_name(o.water.dielectric)).put(", ");
      json_units(t, cols, cu);
      t.put(", \"search\": {\"logK\": ").json_number(search.logK).put(", \"variable\": ");
      if (search.searched == SearchedVariable::temperature) {
        t.put("\"T\", \"min\": ").json_number(temperature_out(search.min, o.units.temperature));
        t.put(", \"max\": ").json_number(temperature_out(search.max, o.units.temperature));
      } else {
        t.put("\"P\", \"min\": ").json_number(pressure_out(search.min, o.units.pressure));
        t.put(", \"max\": ").json_number(pressure_out(search.max, o.units.pressure));
      }
      t.put("}, \"reactions\": [");
      for (std::size_t k = 0; k < tables.size(); ++k) {
        t.put(k ? ",\n  {\"reaction\": " : "\n  {\"reaction\": ").json_string(tables[k].equation).put(", \"points\": [");
        for (std::size_t i = 0; i < tables[k].isopleths.size(); ++i) {
          const LogKFound& f = tables[k].isopleths[i];
          const ReactionPoint& p = f.point;
          t.put(i ? ",\n    " : "\n    ");
          write_json_point(t, p.state, p.rejection, p.flags, cols, values_of(p), o.units, flag_count(o.water));
          t.buffer().pop_back();  // the point's closing brace: the search's fields follow
          t.put(", \"found\": ").put(f.found() ? "true" : "false").put(", \"not_found_reason\": ");
          if (f.found()) t.put("null");
          else t.json_string(not_found_reason(f, o.units));
          t.put('}');
        }
        t.put("]}");
      }
      t.put("]}\n");
      break;
    case Format::table: {
      std::array<int, 6> widths{};
      for (std::size_t k = 0; k < widths.size(); ++k) widths[k] = table_width(cols[k], cu);
      for (std::size_t k = 0; k < tables.size(); ++k) {
        if (k) t.put('\n');
        table_head(t, tables[k].equation + "   (" + model_text(o.water) + ")\n" + search_title(search, o.units), cols,
                   cu);
        std::array<int, reaction_columns.size()> widths{};
        for (std::size_t c = 0; c < cols.size(); ++c) widths[c] = table_width(cols[c], cu);
        for (const LogKFound& f : tables[k].isopleths) {
          const ReactionPoint& p = f.point;
          Text row;
          table_row(row, p.state, p.rejection, p.flags, cols, values_of(p), o.units, widths);
          if (!f.found()) {
            row.buffer().pop_back();
            row.put("  ").put(not_found_reason(f, o.units)).put('\n');
          }
          t.put(row.buffer());
          t.flush_to(out);
        }
      }
      break;
    }
  }
  t.flush_to(out, true);
}

// Gives other callers the same quoting as the CSV writer by running a temporary Text. The buffer
// is returned as a copy, because t ends with the call.
std::string csv_cell(std::string_view s) {
  Text t;
  t.csv_cell(s);
  return t.buffer();
}

std::string json_string(std::string_view s) {
  Text t;
  t.json_string(s);
  return t.buffer();
}

}  // namespace tavirkon::api
