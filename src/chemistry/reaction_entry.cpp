#include "chemistry/reaction_entry.h"

#include <charconv>
#include <string>

#include "chemistry/reaction_balance.h"
#include "chemistry/species_index.h"
#include "common/field_format.h"
#include "common/float_chars.h"

namespace tavirkon {
namespace {

constexpr int rxn_record_length = 132;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Digits, at most one point, a sign only in front, and at least one digit.
bool valid_coefficient_run(std::string_view run) {
  bool seen_point = false;
  bool seen_digit = false;
  for (std::size_t k = 0; k < run.size(); ++k) {
    const char ch = run[k];
    if (is_digit(ch)) {
      seen_digit = true;
    } else if (ch == '.') {
      if (seen_point) return false;
      seen_point = true;
    } else if (ch == '+' || ch == '-') {
      if (k != 0) return false;
    } else {
      return false;
    }
  }
  return seen_digit;
}

double decimal_value(std::string_view run) {
  if (run.front() == '+') run.remove_prefix(1);
  double value = 0;
  float_from_chars(run.data(), run.data() + run.size(), value);
  return value;
}

void warn(Console& console, std::initializer_list<std::string_view> lines) { console.prompt(lines); }

// ---- Reading the reactions ----

int ask_reaction_count(Console& console) {
  for (;;) {
    console.prompt({" specify number of reactions to be processed: "});
    int n = 0;
    if (!console.read_integer(n, "the number of reactions")) continue;
    if (n > max_reactions) {
      warn(console, {Line().a(" at most").i(max_reactions, 3).a(" reactions can be processed").str(),
                     " during one TAVIRKON execution"});
      continue;
    }
    if (n > 0) return n;
  }
}

void clear_species(ReactionRecord& reaction) {
  const Title80 title = reaction.title;
  reaction = ReactionRecord{};
  reaction.title = title;
}

std::string_view kind_of_record(const Database& db, int record) {
  if (record >= db.section_first_record[5]) return "aqueous species";
  if (record >= db.section_first_record[4]) return "gases";
  return "minerals";
}

void add_missing(Console& console, MissingNames& missing, const Name20& name) {
  if (missing.count < max_missing_names) {
    missing.names[static_cast<std::size_t>(missing.count++)] = name;
    return;
  }
  warn(console, {Line().a(" more than").i(max_missing_names, 3).a(" species were not found;").str(),
                 Line().a(" ").a(name.trimmed()).a(" is not kept: conclude with [0 done]").str(),
                 " to replace the names already listed"});
}

// One pair line with a nonzero coefficient.
void take_species(const ReactionEntry& entry, ReactionRecord& reaction, int i, double coefficient, const Name20& name,
                  MissingNames& missing) {
  if (name == water_name) {
    reaction.nw = 1;
    reaction.coefw = coefficient;
    return;
  }
  int record = 0;
  Formula30 formula;
  if (!find_species(entry.db, name, SpeciesScope::whole_database, record, formula)) {
    add_missing(entry.console, missing, name);
    return;
  }
  if (!store_species(entry.db, reaction, coefficient, name, formula, record)) {
    warn(entry.console, {Line().a(" reaction ").i(i, 2).a(" already has").i(max_species_per_kind, 3).a(" ")
                           .a(kind_of_record(entry.db, record)).a(";").str(),
                       Line().a(" ").a(name.trimmed()).a(" is not added").str()});
  }
}

// Reads pair lines until [0 done] with nothing left missing.
void read_species_list(const ReactionEntry& entry, ReactionRecord& reaction, int i) {
  Console& console = entry.console;
  MissingNames missing;
  for (;;) {
    const std::string answer = console.read_line("a [coeff species] pair");
    const std::string_view line = std::string_view(answer).substr(0, pair_line_length);
    double coefficient = 0;
    Name20 name;
    switch (read_pair(line, coefficient, name)) {
      case PairVerdict::ok:
        break;
      case PairVerdict::ill_defined:
        warn(console, {" ill-defined [coeff species] pair; try again"});
        continue;
      case PairVerdict::coefficient_too_long:
        warn(console, {Line().a(" coefficient longer than").i(max_coefficient_length, 3)
                           .a(" characters; try again").str()});
        continue;
      case PairVerdict::name_too_long:
        warn(console, {Line().a(" species name longer than").i(Name20::size(), 3)
                           .a(" characters; try again").str()});
        continue;
    }
    if (coefficient != 0 && name.blank()) {
      warn(console, {" a coefficient needs a species name; try again"});
      continue;
    }
    if (coefficient != 0) {
      take_species(entry, reaction, i, coefficient, name, missing);
      continue;
    }
    if (missing.count > 0) {
      report_missing_species(console, entry.db, entry.files.database_file_name, missing);
      continue;
    }
    if (reaction.nm + reaction.na + reaction.ng + reaction.nw == 0) {
      warn(console, {" a reaction needs at least one species; try again"});
      continue;
    }
    return;
  }
}

void enter_one_reaction(const ReactionEntry& entry, int i, int nreac) {
  Console& console = entry.console;
  ReactionRecord& reaction = entry.reactions.reaction[static_cast<std::size_t>(i - 1)];
  reaction = ReactionRecord{};
  console.prompt({Line().a(" input title for reaction ").i(i, 2).a(" of ").i(nreac, 2).a(":").str()});
  reaction.title.assign(console.read_line("a reaction title"));
  for (;;) {
    console.prompt({" enter [coeff  species] pairs, separated by",
                    Line().a(" blanks, one pair per line, for reaction ").i(i, 2).str(),
                    " (conclude with [0 done]) "});
    clear_species(reaction);
    read_species_list(entry, reaction, i);
    if (confirm_stoichiometry(console, reaction, i, reaction_record_balance_note(entry.db, reaction, i))) return;
  }
}

// ---- Showing and writing the reactions ----

std::string stoichiometry_line(double coefficient, std::string_view first, int first_width,
                               std::string_view second, int second_width) {
  return Line().x(6).f(coefficient, 7, 3).x(3).a(first, first_width).x(3).a(second, second_width).str();
}

// Minerals, gases, aqueous species, H2O, of one sign.
void list_species_of_sign(Console& console, const ReactionRecord& r, bool negative) {
  const auto wanted = [negative](double c) { return negative ? c < 0 : c > 0; };
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.nm); ++j)
    if (wanted(r.coefm[j])) console.line(stoichiometry_line(r.coefm[j], r.mname[j].view(), 20, r.mform[j].view(), 30));
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.ng); ++j)
    if (wanted(r.coefg[j])) console.line(stoichiometry_line(r.coefg[j], r.gform[j].view(), 20, r.gname[j].view(), 20));
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.na); ++j)
    if (wanted(r.coefa[j])) console.line(stoichiometry_line(r.coefa[j], r.aname[j].view(), 20, r.aform[j].view(), 30));
  if (r.nw == 1 && wanted(r.coefw)) console.line(stoichiometry_line(r.coefw, "H2O", 20, "H2O", 30));
}

std::string species_file_line(double coefficient, std::string_view name, std::string_view formula) {
  return Line().x(1).f(coefficient, 9, 3).x(2).a(name, 20).x(2).a(formula, 30).str();
}

constexpr std::array<std::string_view, 14> rxn_header_lines{
    " Line 1:  nreac, iwet            (free format)",
    " Line 2:  [blank]                (free format)",
    " Line 3:  descriptive title      (a80)",
    " Line 4:  nm, na, ng, nw         (free format)",
    " nm Lines:  coeff  mname  mform  (1x,f9.3,2x,a20,2x,a30)",
    " na Lines:  coeff  aname  aform  (1x,f9.3,2x,a20,2x,a30)",
    " ng Lines:  coeff  gname  gform  (1x,f9.3,2x,a20,2x,a30)",
    " [1 Line:   coeff  H2O    H2O]   (1x,f9.3,2x,a20,2x,a30)",
    "",
    "*** each of the nreac reaction blocks",
    "*** contains 3+nm+ng+na+nw lines",
    "",
    "*******************************************************",
    "",
};

void write_reaction_block(std::ostream& out, const ReactionRecord& r) {
  out << '\n' << Line().x(1).a(r.title.view(), 80).str() << '\n';
  out << Line().x(1).i(r.nm, 3).x(1).i(r.na, 3).x(1).i(r.ng, 3).x(1).i(r.nw, 3).str() << '\n';
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.nm); ++j)
    out << species_file_line(r.coefm[j], r.mname[j].view(), r.mform[j].view()) << '\n';
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.na); ++j)
    out << species_file_line(r.coefa[j], r.aname[j].view(), r.aform[j].view()) << '\n';
  for (std::size_t j = 0; j < static_cast<std::size_t>(r.ng); ++j)
    out << species_file_line(r.coefg[j], r.gname[j].view(), r.gform[j].view()) << '\n';
  if (r.nw == 1) out << species_file_line(r.coefw, "H2O", "H2O") << '\n';
}

}  // namespace

PairVerdict read_pair(std::string_view line, double& coefficient, Name20& name) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return PairVerdict::ill_defined;
  std::size_t end = line.find(' ', start);
  if (end == std::string_view::npos) end = line.size();
  const std::string_view run = line.substr(start, end - start);
  if (!valid_coefficient_run(run)) return PairVerdict::ill_defined;
  if (run.size() > static_cast<std::size_t>(max_coefficient_length)) return PairVerdict::coefficient_too_long;

  std::string_view name_run;
  const std::size_t name_start = line.find_first_not_of(' ', end);
  if (name_start != std::string_view::npos) {
    const std::size_t name_end = line.find(' ', name_start);
    name_run = line.substr(name_start, name_end == std::string_view::npos ? std::string_view::npos
                                                                           : name_end - name_start);
  }
  if (name_run.size() > Name20::size()) return PairVerdict::name_too_long;

  coefficient = decimal_value(run);
  name.assign(name_run);
  return PairVerdict::ok;
}

bool parse_pair(std::string_view line, double& coefficient, Name20& name) {
  return read_pair(line, coefficient, name) == PairVerdict::ok;
}

bool store_species(const Database& db, ReactionRecord& r, double coefficient, const Name20& name,
                   const Formula30& formula, int record) {
  const auto append = [&](int& n, auto& coef, auto& rec, auto& names, auto& forms) {
    if (n >= max_species_per_kind) return false;
    const auto j = static_cast<std::size_t>(n++);
    coef[j] = coefficient;
    rec[j] = record;
    names[j] = name;
    forms[j] = formula;
    return true;
  };
  if (record >= db.section_first_record[5]) return append(r.na, r.coefa, r.reca, r.aname, r.aform);
  if (record >= db.section_first_record[4]) return append(r.ng, r.coefg, r.recg, r.gname, r.gform);
  if (!append(r.nm, r.coefm, r.recm, r.mname, r.mform)) return false;
  if (record >= db.section_first_record[1]) r.has_phase_transitions = true;
  return true;
}

void report_missing_species(Console& console, const Database& db, const FileName20& database_file_name,
                            MissingNames& missing) {
  console.prompt({" the following species were not", Line().a(" found in database ").a(database_file_name.view()).str()});
  for (int k = 0; k < missing.count; ++k) {
    const Name20& name = missing.names[static_cast<std::size_t>(k)];
    console.line(Line().x(5).a(name.view()).str());
    if (const std::string close = close_names_line(db, name, 7); !close.empty()) console.line(close);
  }
  console.prompt({" input new [coeff  species] pairs", " to replace these incorrect entries", " (conclude with [0 done]) "});
  missing.count = 0;
}

bool confirm_stoichiometry(Console& console, const ReactionRecord& reaction, int i, std::string_view note) {
  console.prompt({Line().a(" reaction ").i(i, 2).a(" stoichiometry:").str()});
  list_species_of_sign(console, reaction, true);
  list_species_of_sign(console, reaction, false);
  if (!note.empty()) {
    console.empty_line();
    console.line(note);
  }
  return console.ask_yes_no({" is this correct? (y/n)"}, "the answer to \"is this correct?\"");
}

bool reactions_need_h2o(const RunOptions& options, const Reactions& reactions) {
  if (options.isat == 1 || options.iopt == 1) return true;
  for (int i = 0; i < reactions.nreac; ++i) {
    const ReactionRecord& r = reactions.reaction[static_cast<std::size_t>(i)];
    if (r.nw == 1 || r.na > 0) return true;
  }
  return false;
}

void write_reaction_file(const ReactionEntry& entry) {
  Console& console = entry.console;
  for (;;) {
    entry.files.rxn_file_name.assign(console.ask_file_name({" specify file name:"}, "the reaction file name"));
    if (open_file(entry.rxn_file, entry.files.rxn_file_name, status_new, access_sequential, form_formatted,
                  rxn_record_length, console.out()))
      break;
  }
  std::ostream& out = entry.rxn_file.stream;
  for (std::string_view header : rxn_header_lines) out << header << '\n';
  const Reactions& reactions = entry.reactions;
  out << Line().x(1).i(reactions.nreac, 2).x(1).i(reactions.wet ? 1 : 0, 2).str() << '\n';
  for (int i = 0; i < reactions.nreac; ++i) write_reaction_block(out, reactions.reaction[static_cast<std::size_t>(i)]);
  ensure_written(entry.rxn_file);
}

bool enter_reactions(const ReactionEntry& entry) {
  Reactions& reactions = entry.reactions;
  reactions.nreac = ask_reaction_count(entry.console);
  for (int i = 1; i <= reactions.nreac; ++i) enter_one_reaction(entry, i, reactions.nreac);
  reactions.wet = reactions_need_h2o(entry.options, reactions);
  entry.flags.rxn_file_named =
      entry.console.ask_yes_no({" would you like to save these reactions to a file (y/n)"}, "the answer to save the reactions");
  if (entry.flags.rxn_file_named) write_reaction_file(entry);
  return true;
}

}  // namespace tavirkon
